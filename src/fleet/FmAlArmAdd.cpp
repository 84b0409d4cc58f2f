/*
 * A dialog that keeps the alarm catalogue. The grid lists the entries that ReadAlarmCatalogueList
 * reads into QyAlarm. Choosing a row loads it into the inputs and remembers its name and row
 * version in m_loaded and m_loadedVersion. The two save buttons share btnASaveClick, which either
 * adds an entry or changes the remembered one, possibly renaming it. Delete first checks that no
 * vehicle rule uses the entry, then deletes the version the list shows. After each committed write
 * the list is read again and the written row selected, and a TableWatch on ALARM rereads the list
 * while it is open.
 */
#include "fleet/FmAlArmAdd.h"

#include "data/fleet/AlarmCatalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "rowedit/RowEditTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

// Maps a RgAuto item to the GUBUN text stored with the entry. Item 0 ("no link") and any other
// number give an empty string.
QString TFmAlArmAdd::LinkKindOf(int item) {
    switch (item) {
    case 1: return QStringLiteral("만기일");
    case 2: return QStringLiteral("분납일");
    case 3: return QStringLiteral("검사일");
    default: return QString();
    }
}

// The inverse of LinkKindOf, comparing trimmed text. For example, " 검사일 " gives 3, while empty or
// unknown text gives 0, which is the "no link" item.
int TFmAlArmAdd::ItemOfLinkKind(const QString &gubun) {
    for (int i = 1; i <= 3; ++i)
        if (gubun.trimmed() == LinkKindOf(i)) return i;
    return 0;
}

TFmAlArmAdd::TFmAlArmAdd(QWidget *parent)
    : QDialog(parent),
      QyAlarm(DM->AdoConnR) {
    // Closing the dialog destroys it, together with its query.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmAlArmAdd"));
    setWindowTitle(QStringLiteral("알람 목록 등록"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(qz::ui::Fonts::gulim(12));

    GridArarm = new qz::ui::DataGrid(this);
    GridArarm->setObjectName(QStringLiteral("GridArarm"));
    GridArarm->setColumns({GridColumn::text(QStringLiteral("ALARMNAME"), QStringLiteral("알람명칭"), 160),
                           GridColumn::integer(QStringLiteral("SRUNKM"), QStringLiteral("표준운행거리"), 90),
                           GridColumn::integer(QStringLiteral("SMILE"), QStringLiteral("표준 마일리지"), 90),
                           GridColumn::integer(QStringLiteral("SDAY"), QStringLiteral("표준 일수"), 70),
                           GridColumn::text(QStringLiteral("SDATE"), QStringLiteral("표준 일자"), 90),
                           GridColumn::text(QStringLiteral("GUBUN"), QStringLiteral("자동 갱신"), 80)});
    // ALARMNAME is the key that currentKey and rowOfKey use when deleting and reselecting after a
    // reload.
    GridArarm->setKeyField(QStringLiteral("ALARMNAME"));
    GridArarm->setQuery(&QyAlarm);
    PaintCurrentRowHighlighted(GridArarm);

    EdAlarmName = new QLineEdit(this);
    EdAlarmName->setObjectName(QStringLiteral("EdAlarmName"));
    // Limits the entry name to 60 bytes rather than 60 characters.
    qz::ui::limitBytes(EdAlarmName, 60);
    const auto number = [this](const QString &name) {
        auto *e = new qz::ui::MoneyEdit(this);
        e->setObjectName(name);
        return e;
    };
    CeSRunKm = number(QStringLiteral("CeSRunKm"));
    CeSMile = number(QStringLiteral("CeSMile"));
    CeDay = number(QStringLiteral("CeDay"));
    // Whole numbers in INTEGER columns.
    CeSRunKm->setLimit(qz::db::kMaxInteger, QStringLiteral("운행거리"));
    CeSMile->setLimit(qz::db::kMaxInteger, QStringLiteral("마일리지"));
    CeDay->setLimit(qz::db::kMaxInteger, QStringLiteral("일수"));
    DeSDate = new qz::ui::DateEdit(this);
    DeSDate->setObjectName(QStringLiteral("DeSDate"));
    // The item order here must match LinkKindOf: 0 means no link, and items 1 to 3 are the expiry,
    // instalment and inspection links.
    RgAuto = new qz::ui::RadioGroup(QStringLiteral("자동 갱신"),
                                    {QStringLiteral("자동 갱신 연결 안함"), QStringLiteral("차량 보험 만기일 자동 갱신 연결"),
                                     QStringLiteral("차량 보험 분납일 자동 갱신 연결"), QStringLiteral("차량 검사일 자동 갱신 연결")},
                                    1, this);
    RgAuto->setObjectName(QStringLiteral("RgAuto"));
    RgAuto->setItemIndex(0);

    btnASave = NamedButton(this, QStringLiteral("btnASave"), QStringLiteral("추가저장(&S)"));
    BtnESave = NamedButton(this, QStringLiteral("BtnESave"), QStringLiteral("수정저장(&A)"));
    BtnClear = NamedButton(this, QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnDel = NamedButton(this, QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    auto *hint = new QLabel(QStringLiteral(" 선택 : 더블클릭, 엔터키"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("알람명칭"), this), 0, 0);
    fields->addWidget(EdAlarmName, 0, 1, 1, 2);
    const struct {
        QWidget *edit;
        const char16_t *after;
    } rows[] = {{CeSRunKm, u"Km마다 적용"}, {CeSMile, u"Km이상시 적용"}, {CeDay, u"일 경과인 경우"}, {DeSDate, u"인 경우 적용"}};
    int r = 1;
    for (const auto &row : rows) {
        fields->addWidget(row.edit, r, 1);
        fields->addWidget(new QLabel(QString::fromUtf16(row.after), this), r, 2);
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel, BtnClose}) buttons->addWidget(b);
    auto *inputs = new QHBoxLayout;
    inputs->addLayout(fields, 1);
    inputs->addWidget(RgAuto);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(GridArarm, 1);
    lay->addWidget(hint, 0, Qt::AlignLeft);
    lay->addLayout(inputs);
    lay->addLayout(buttons);
    resize(760, 560);

    // Enter and Down to the next input, Up back; Enter in the date goes to "추가저장(&S)".
    const QList<QWidget *> order{EdAlarmName, CeSRunKm, CeSMile, CeDay, DeSDate};
    for (int i = 0; i < order.size(); ++i) {
        qz::ui::KeyNavOptions keys;
        keys.upMovesBack = i > 0;
        if (order[i] == DeSDate)
            keys.onEnter = [this] {
                btnASave->setFocus();
                return true;
            };
        qz::ui::KeyNav::install(order[i], keys);
        if (i > 0) setTabOrder(order[i - 1], order[i]);
    }
    qz::ui::KeyNav::installCloseOnF12(this);

    // Choosing a row in the grid, by double-click or Enter as the hint says, loads it into the
    // inputs.
    connect(GridArarm, &qz::ui::DataGrid::rowChosen, this, &TFmAlArmAdd::GridArarmDblClick);
    // Both save buttons run one method, and the button passed in decides between adding and
    // changing.
    connect(btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(btnASave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(BtnESave); });
    connect(BtnClear, &QPushButton::clicked, this, &TFmAlArmAdd::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFmAlArmAdd::BtnDelClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);

    // Users who do not see all rows can browse only: adding, changing and deleting are disabled,
    // while clear and close stay on.
    if (!SeeAllUsers)
        for (QPushButton *b : {btnASave, BtnESave, BtnDel}) b->setEnabled(false);

    try {
        GridArarm->reload([this] { ReadAlarmCatalogueList(QyAlarm); });
    } catch (const std::exception &e) {
        // Only a read, so nothing is lost: the list stays closed and the buttons ask for
        // a search first.
        qz::db::logEngineText(e, "alarm catalogue");
    }
    // Rereads only an open list, so a list whose first read failed stays closed until something
    // opens it.
    new qz::ui::TableWatch(this, {u"ALARM"}, [this] {
        if (QyAlarm.isOpen()) GridArarm->reload([this] { ReadAlarmCatalogueList(QyAlarm); });
    });
}

// The grid is a child widget, so it outlives the QyAlarm member during destruction. Detaching the
// query first keeps the grid from reaching a destroyed query.
TFmAlArmAdd::~TFmAlArmAdd() { GridArarm->setQuery(nullptr); }

void TFmAlArmAdd::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centres the dialog on its screen's available area each time it is shown.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Rereads the list and selects the row keyed by name. An empty or vanished name leaves the
// selection to the grid.
void TFmAlArmAdd::reopen(const QString &name) {
    GridArarm->reload([this] { ReadAlarmCatalogueList(QyAlarm); });
    const int row = GridArarm->model()->rowOfKey(name);
    if (row >= 0) GridArarm->setCurrentRow(row);
}

void TFmAlArmAdd::GridArarmDblClick() {
    // Nothing is loaded while the list is closed or has no current row.
    if (!QyAlarm.isOpen() || !GridArarm->hasCurrentRow()) return;
    const int row = GridArarm->currentRow();
    const auto field = [&](const char *name) { return GridArarm->model()->field(row, QString::fromLatin1(name)); };
    m_loaded = field("ALARMNAME").asText().trimmed();
    // The row version travels with the name, so that ChangeAlarmEntry can tell whether the row
    // changed since it was read.
    m_loadedVersion = GridArarm->model()->rowVersion(row);
    EdAlarmName->setText(m_loaded);
    CeSRunKm->setValue(field("SRUNKM").asInt());
    CeSMile->setValue(field("SMILE").asInt());
    CeDay->setValue(field("SDAY").asInt());
    DeSDate->setDateText(field("SDATE").asText());
    RgAuto->setItemIndex(ItemOfLinkKind(field("GUBUN").asText()));
}

void TFmAlArmAdd::btnASaveClick(QAbstractButton *sender) {
    const bool adding = sender == btnASave;
    const QString name = EdAlarmName->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, QStringLiteral("알람명칭이 누락이 되어 있습니다."));
        EdAlarmName->setFocus();
        return;
    }
    // A change needs a loaded entry. The typed name may differ from m_loaded, and then the change
    // renames the entry.
    if (!adding && m_loaded.isEmpty()) {
        MessageBox::information(this, QStringLiteral("수정할 자료를 목록에서 더블클릭하여 선택한후에 수정을 해주세요."));
        return;
    }
    // An empty standard date is allowed; only a partly typed, invalid date is refused.
    if (!DeSDate->isEmpty() && !DeSDate->isValidDate()) {
        MessageBox::information(this, QStringLiteral("표준 일자를 바르게 입력하세요"));
        DeSDate->setFocus();
        return;
    }
    // No selection (a negative index) counts as "no link".
    const int link = RgAuto->itemIndex() < 0 ? 0 : RgAuto->itemIndex();
    // A linked entry follows the vehicle's date: its standard numbers mean nothing.
    if (link != 0) {
        CeSRunKm->setValue(0);
        CeSMile->setValue(0);
        CeDay->setValue(0);
    }
    // The entry is built after the zeroing, so a linked entry is stored with zero standard
    // numbers, and those zeros also show in the inputs.
    const AlarmEntry entry{name, CeSRunKm->value(), CeSMile->value(), CeDay->value(), DeSDate->dateText(), LinkKindOf(link)};
    // The entry is addressed by the name it had when it was loaded, not by the typed one.
    const QString old = m_loaded;
    qz::db::RowVersion written;

    // The write and the read of the new version happen in one guarded run. ChangeAlarmEntry
    // returning false means the loaded version is no longer stored, which is reported through
    // RowGone. The list is reread only after a commit.
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR,
                                             QStringLiteral("중복된 알람 명칭을 입력하였거나 저장중 오류가 발생하였습니다."))
                           .afterCommit([this, name] { reopen(name); })
                           .run([&] {
                               if (adding) AddAlarmEntry(DM->AdoConnR, entry);
                               else if (!ChangeAlarmEntry(DM->AdoConnR, old, m_loadedVersion, entry))
                                   throw qz::ui::RowGone(RowGoneText());
                               written = qz::db::WrittenVersion(DM->AdoConnR);
                           });
    if (saved) {
        // The fields stand for the entry as this save left it.
        m_loaded = name;
        m_loadedVersion = written;
    }
}

void TFmAlArmAdd::BtnDelClick() {
    if (!QyAlarm.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    // The user is asked first, and only then is the current row checked.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (GridArarm->rowCount() == 0 || !GridArarm->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString name = GridArarm->currentKey();
    // The entry as the list shows it: a change made on another PC since is not deleted unseen.
    const qz::db::RowVersion shown = GridArarm->model()->rowVersion(GridArarm->currentRow());
    // Rules made from the entry keep it: they would point at nothing.
    bool used = false;
    // If the usage check itself fails, nothing is deleted.
    const bool checked = qz::ui::Guarded::checkBeforeDelete(this).run([&] { used = IsAlarmEntryInUse(DM->AdoConnR, name); });
    if (!checked) return;
    if (used) {
        MessageBox::information(this, QStringLiteral("차량별 알람에서 사용중인 알람 명칭이라서 삭제할 수 없습니다."));
        return;
    }
    // The delete carries the version the list showed. After a commit the list is reread with
    // nothing selected by key.
    const bool deleted = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .afterCommit([this] { reopen(QString()); })
                             .run([&] { DeleteAlarmEntry(DM->AdoConnR, name, shown); });
    // If the deleted entry was the loaded one, the loaded state is forgotten, so a later "수정저장" is
    // refused until another row is loaded.
    if (deleted && name == m_loaded) {
        m_loaded.clear();
        m_loadedVersion = {};
    }
}

// Clears the inputs and the loaded entry, so the next change is refused until a row is chosen
// again. The link choice is left as it is.
void TFmAlArmAdd::BtnClearClick() {
    EdAlarmName->clear();
    DeSDate->clearDate();
    CeSRunKm->setValue(0);
    CeSMile->setValue(0);
    CeDay->setValue(0);
    m_loaded.clear();
    m_loadedVersion = {};
    EdAlarmName->setFocus();
}
