/*
 * Shows the due alarms it is given as a read-only grid with a release tick on each row, plus two
 * boxes: one sets or clears every tick, and the other writes the day's suppression to KELM.INI at
 * once. Rows keep the vector's order, so grid row r stands for m_alarms[r], which BtnCloseClick
 * relies on when it collects the ticked rows. The releases are written in one guarded transaction,
 * and only from the close button. m_readOnly, derived from the user's grade, makes the ticks
 * uncheckable, disables both boxes and turns the button into a plain close.
 */
#include "shell/FmAlarmShow.h"

#include "data/fleet/AlarmRules.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "app/VehicleManagement.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using qz::ui::MessageBox;

namespace {

// A column's header text and starting width in pixels. The entries follow the Column enum, so
// there must be ColumnCount of them for the width loops.
struct Title {
    const char16_t *text;
    int width;
};
const Title kTitles[] = {
    {u"차량번호", 99},   {u"알람 명칭", 136},           {u"방식", 34},          {u"기준값", 75},
    {u"발생일자/일수/마일리지", 101}, {u"현재일/현재마일", 117}, {u"알람 발생 해제", 108},
};

} // namespace

TFmAlarmShow::TFmAlarmShow(const std::vector<DueAlarm> &alarms, const QDate &today, QWidget *parent)
    : QDialog(parent), m_alarms(alarms), m_today(today) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmAlarmShow"));
    setWindowTitle(QStringLiteral("알람 경보"));
    // No buttons in the title bar: the window ends by its own button or keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(qz::ui::Fonts::gulim(12));

    // One row per alarm and ColumnCount columns. No rows are added or removed later, which keeps
    // the row-to-alarm mapping fixed.
    GridAlarm = new QTableWidget(int(m_alarms.size()), ColumnCount, this);
    GridAlarm->setObjectName(QStringLiteral("GridAlarm"));
    QStringList titles;
    for (const Title &t : kTitles) titles << QString::fromUtf16(t.text);
    GridAlarm->setHorizontalHeaderLabels(titles);
    QFont titleFont = qz::ui::Fonts::gulim(13);
    titleFont.setBold(true);
    GridAlarm->horizontalHeader()->setFont(titleFont);
    GridAlarm->horizontalHeader()->setSectionsMovable(true);
    for (int c = 0; c < ColumnCount; ++c) GridAlarm->setColumnWidth(c, kTitles[c].width);
    GridAlarm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAlarm->setSelectionMode(QAbstractItemView::SingleSelection);

    // Grades B and C may only look. This flag is read again in BtnCloseClick.
    m_readOnly = CurrentUserGrade == GradeB() || CurrentUserGrade == GradeC();
    for (int r = 0; r < int(m_alarms.size()); ++r) {
        const DueAlarm &a = m_alarms[size_t(r)];
        // Six texts for the six columns before ColRelease, in the enum's order. ColRelease is the
        // tick column, which is filled separately below.
        const QString texts[] = {a.carNo, a.alarmName, a.way, a.giJunValue, a.realValue, a.nowValue};
        for (int c = 0; c < ColRelease; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Columns from ColWay onward are centred; the car number and alarm name stay
            // left-aligned.
            if (c >= ColWay) item->setTextAlignment(Qt::AlignCenter);
            GridAlarm->setItem(r, c, item);
        }
        // Every row starts unticked. In read-only mode the item lacks ItemIsUserCheckable, so a
        // click cannot tick it.
        auto *tick = new QTableWidgetItem;
        tick->setFlags(m_readOnly ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        GridAlarm->setItem(r, ColRelease, tick);
    }
    // Starts on the first cell when there is a row; an empty list leaves no current cell.
    if (!m_alarms.empty()) GridAlarm->setCurrentCell(0, 0);

    auto *note = new QLabel(QStringLiteral("※.알람 발생을 해제할려면 체크 옵션을 선택하세요."), this);
    note->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    CbAlarm = new QCheckBox(QStringLiteral("금일 알람 경보 그만 발생하기"), this);
    CbAlarm->setObjectName(QStringLiteral("CbAlarm"));
    CbFree = new QCheckBox(QStringLiteral("전체 알람 경보 발생 해제"), this);
    CbFree->setObjectName(QStringLiteral("CbFree"));
    BtnClose = new QPushButton(QStringLiteral("종료(F12)"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);
    if (m_readOnly) {
        CbAlarm->setEnabled(false);
        CbFree->setEnabled(false);
    }

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(note);
    boxes->addStretch();
    boxes->addWidget(CbAlarm);
    boxes->addWidget(CbFree);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(GridAlarm, 1);
    lay->addLayout(boxes);
    lay->addWidget(BtnClose);
    // Titles wider than their given widths in this font widen their columns, and the
    // window by as much.
    qz::ui::FitColumnsToTitles(GridAlarm);
    // grown sums how many pixels FitColumnsToTitles added to each column beyond its kTitles width.
    // For example, one column widened by 30 makes the window 30 wider than its base width.
    int grown = 0;
    for (int c = 0; c < ColumnCount; ++c) grown += GridAlarm->columnWidth(c) - kTitles[c].width;
    resize(717 + grown, 351);
    // Centres the window on the available area of its screen, when it has one.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());

    // clicked fires only on the user's action, so the setChecked that CbAlarmClick uses to take a
    // choice back does not call CbAlarmClick again.
    connect(CbFree, &QCheckBox::clicked, this, &TFmAlarmShow::CbFreeClick);
    connect(CbAlarm, &QCheckBox::clicked, this, &TFmAlarmShow::CbAlarmClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFmAlarmShow::BtnCloseClick);
    // F12 leaves without writing anything, as Esc does.
    qz::ui::KeyNav::installCloseOnF12(this);
}

// A row counts as released only when its tick item exists and is fully checked; a missing item
// reads as not released.
bool TFmAlarmShow::released(int row) const {
    const QTableWidgetItem *tick = GridAlarm->item(row, ColRelease);
    return tick && tick->checkState() == Qt::Checked;
}

// Sets every row's tick to the box's new state, overwriting ticks set one by one. It then moves to
// the first row, keeping the current column, or column 0 when none is current.
void TFmAlarmShow::CbFreeClick() {
    const Qt::CheckState state = CbFree->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int r = 0; r < GridAlarm->rowCount(); ++r) GridAlarm->item(r, ColRelease)->setCheckState(state);
    if (GridAlarm->rowCount() > 0) GridAlarm->setCurrentCell(0, GridAlarm->currentColumn() < 0 ? 0 : GridAlarm->currentColumn());
}

// DATE records m_today as the day the TodayUse flag applies to. The && skips writing the flag when
// the date could not be written.
void TFmAlarmShow::CbAlarmClick() {
    const bool suppress = CbAlarm->isChecked();
    const QString ini = TDM::SettingsFile(QStringLiteral("KELM.INI"));
    const bool written =
        qz::os::Profile::writeString(ini, QStringLiteral("VESK"), QStringLiteral("DATE"), qz::db::dateText(m_today))
        && qz::os::Profile::writeString(ini, QStringLiteral("VESK"), QStringLiteral("TodayUse"),
                                        suppress ? QStringLiteral("NOTUSE") : QStringLiteral("USE"));
    if (written) return;
    // The box shows what the settings hold: a choice that could not be kept is taken back.
    CbAlarm->setChecked(!suppress);
    MessageBox::information(this, QStringLiteral("설정 화일(KELM.INI)에 기록할 수 없어서 \"금일 알람 경보 그만 발생하기\"를 "
                                                 "저장하지 못하였습니다.\r\r프로그램 폴더에 쓰기 권한이 있는지 확인해 주세요."));
}

// In read-only mode the ticks are ignored and the window just closes. Otherwise, pointers into
// m_alarms are gathered for the ticked rows, using the fixed row-to-alarm order.
void TFmAlarmShow::BtnCloseClick() {
    if (!m_readOnly) {
        std::vector<const DueAlarm *> ticked;
        for (int r = 0; r < GridAlarm->rowCount(); ++r)
            if (released(r)) ticked.push_back(&m_alarms[size_t(r)]);
        if (!ticked.empty()) {
            // Only rules still as listed: one that another user changed or released meanwhile stays as it is now.
            const bool ran = qz::ui::Guarded(this, QStringLiteral("알람 발생 해제를 저장 중 오류가 발생하였습니다."))
                                 .inTransaction(DM->AdoConnR)
                                 .run([&] {
                                     // Every ticked alarm is written within the one transaction on
                                     // DM->AdoConnR, identified by car number, alarm name and the
                                     // runValue it was listed with.
                                     for (const DueAlarm *a : ticked)
                                         MarkDueAlarmReleased(DM->AdoConnR, a->carNo, a->alarmName, a->runValue);
                                 });
            if (!ran) return;   // nothing written; the window stays for another try or F12
        }
    }
    // The dialog is marked accepted before it closes, and only after the releases were stored or
    // there were none to store.
    accept();
    close();
}
