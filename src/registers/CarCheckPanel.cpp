/*
 * Shows the inspection periods of the register's current vehicle in a grid beside date and place
 * fields, and adds, changes, deletes and prints them. A double click copies a row into the fields
 * and records its vehicle, start day and row version in m_loadedCar, m_loadedStart and
 * m_loadedVersion; "수정저장" writes only that recorded row, and refresh drops it once the register
 * moves to another vehicle. A save checks for clashes and asks about linked alarm moves before any
 * transaction, then checks again and writes inside Guarded::save, rolling back through a thrown
 * Refused. A delete matches the row version the list shows, and after every write the list is read
 * again and the affected start day located.
 */
#include "registers/CarCheckPanel.h"

#include "platform/db/Connection.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "registers/AlarmActions.h"
#include "data/registers/AlarmResync.h"
#include "registers/FmPrGumsaCheck.h"
#include "data/registers/VehicleRecords.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "rowedit/RowEditTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Raised inside a save to roll it back whole with a message of its own.
struct Refused {
    // Shown by btnASaveClick only after Guarded::save has returned, once the rollback is done.
    QString message;
};

} // namespace

// Builds the grid on QyCarCheck, the three entry controls and five buttons, with both queries on
// DM->AdoConnR; the constructor reads nothing, and the list fills on refresh.
CarCheckPanel::CarCheckPanel(Register owner, QWidget *parent)
    : QGroupBox(QStringLiteral("검사 유효 기간"), parent),
      QyCarCheck(DM->AdoConnR),
      QyGumsaSt(DM->AdoConnR),
      m_register(std::move(owner)) {
    setObjectName(QStringLiteral("GbCheck"));
    GridCheck = new qz::ui::DataGrid(this);
    GridCheck->setObjectName(QStringLiteral("GridCheck"));
    GridCheck->setColumns({GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("검사 시작일"), 90),
                           GridColumn::date(QStringLiteral("ENDDAY"), QStringLiteral("검사 종료일"), 90),
                           GridColumn::text(QStringLiteral("JANGSO"), QStringLiteral("검사 시행장소"), 160)});
    // The start day is the row key: BtnDelClick takes it through currentKey and reopenList finds a
    // period with locateKey, because within one vehicle's list a start day names a single period.
    GridCheck->setKeyField(QStringLiteral("STARTDAY"));
    GridCheck->setSortingByTitle(false);
    GridCheck->setEveryColumnShown(true);   // three columns beside the fields: no scrolling sideways
    PaintCurrentRowHighlighted(GridCheck);
    GridCheck->setQuery(&QyCarCheck);

    DeStartDay = new qz::ui::DateEdit(this);
    DeStartDay->setObjectName(QStringLiteral("DeStartDay"));
    DeEndDay = new qz::ui::DateEdit(this);
    DeEndDay->setObjectName(QStringLiteral("DeEndDay"));
    EdCheck = new QLineEdit(this);
    EdCheck->setObjectName(QStringLiteral("EdCheck"));
    qz::ui::limitBytes(EdCheck, 50);   // CarCheck.JANGSO

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    btnASave = button(QStringLiteral("btnASave"), QStringLiteral("추가저장"));
    BtnESave = button(QStringLiteral("BtnESave"), QStringLiteral("수정저장"));
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("삭 제"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기"));
    btnGumsaSt = button(QStringLiteral("btnGumsaSt"), QStringLiteral("검사현황"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("시작일"), this), 0, 0);
    fields->addWidget(DeStartDay, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("종료일"), this), 1, 0);
    fields->addWidget(DeEndDay, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("검사시행\n장     소"), this), 2, 0);
    fields->addWidget(EdCheck, 2, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(btnASave, 0, 0);
    buttons->addWidget(BtnESave, 0, 1);
    buttons->addWidget(BtnDel, 1, 0);
    buttons->addWidget(BtnClear, 1, 1);
    buttons->addWidget(btnGumsaSt, 2, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addLayout(fields);
    side->addLayout(buttons);
    side->addStretch();
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(GridCheck, 1);
    lay->addLayout(side);

    // Both save buttons share one handler, which tells an add from a change by comparing the
    // sender with btnASave.
    connect(GridCheck, &qz::ui::DataGrid::rowChosen, this, &CarCheckPanel::GridCheckDblClick);
    connect(btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(btnASave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(BtnESave); });
    connect(BtnDel, &QPushButton::clicked, this, &CarCheckPanel::BtnDelClick);
    connect(BtnClear, &QPushButton::clicked, this, &CarCheckPanel::BtnClearClick);
    connect(btnGumsaSt, &QPushButton::clicked, this, &CarCheckPanel::btnGumsaStClick);
    // DeStartDay comes first in the tab order set below, so Up is not set to move back from it.
    qz::ui::KeyNavOptions first;
    first.upMovesBack = false;
    qz::ui::KeyNav::install(DeStartDay, first);
    qz::ui::KeyNav::install(DeEndDay);
    qz::ui::KeyNav::install(EdCheck);
    setTabOrder(DeStartDay, DeEndDay);
    setTabOrder(DeEndDay, EdCheck);

    // Grade B users can still print the inspection list, but the add, change, delete and clear
    // buttons are disabled.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {btnASave, BtnESave, BtnDel, BtnClear}) b->setEnabled(false);
}

CarCheckPanel::~CarCheckPanel() = default;

// The trimmed current vehicle is compared with the loaded period's vehicle, so the loaded key is
// dropped before the list is read for a different vehicle. Errors from ReadInspectionPeriodList
// pass out through reload to the caller.
void CarCheckPanel::refresh() {
    const QString carNo = m_register.currentVehicle();
    if (carNo.trimmed() != m_loadedCar) forgetLoaded();
    GridCheck->reload([this, carNo] {
        QyCarCheck.close();
        // With no current vehicle the query stays closed. GridCheckDblClick then ignores choices,
        // and BtnDelClick asks for a search first.
        if (carNo.isEmpty()) return;
        ReadInspectionPeriodList(QyCarCheck, carNo);
    });
}

void CarCheckPanel::closeList() {
    GridCheck->reload([this] { QyCarCheck.close(); });
}

// The three loaded-row fields are always cleared together; while m_loadedStart is empty,
// btnASaveClick refuses a change.
void CarCheckPanel::forgetLoaded() {
    m_loadedCar.clear();
    m_loadedStart.clear();
    m_loadedVersion = {};
}

// Copies the current row into the fields and records the period's vehicle, trimmed start day and
// row version. A change save uses these as its target and as the state the row must still be in. A
// closed list or a missing current row leaves any earlier loaded period in place.
void CarCheckPanel::GridCheckDblClick() {
    if (!QyCarCheck.isOpen()) return;
    const int row = GridCheck->currentRow();
    if (row < 0) return;
    const auto value = [&](const QString &field) { return GridCheck->model()->field(row, field).asText(); };
    DeStartDay->setDateText(value(QStringLiteral("STARTDAY")));
    DeEndDay->setDateText(value(QStringLiteral("ENDDAY")));
    EdCheck->setText(value(QStringLiteral("JANGSO")));
    // CARNO comes from the query row, not from a grid column. It is trimmed to match the trimmed
    // vehicle compared in refresh and btnASaveClick.
    m_loadedCar = value(QStringLiteral("CARNO")).trimmed();
    m_loadedStart = value(QStringLiteral("STARTDAY")).trimmed();
    m_loadedVersion = GridCheck->model()->rowVersion(row);
}

void CarCheckPanel::BtnClearClick() {
    DeStartDay->clearDate();
    DeEndDay->clearDate();
    EdCheck->clear();
    forgetLoaded();
}

// Runs refresh inside runReported and, for a non-empty start day, moves the current row onto that
// period.
void CarCheckPanel::reopenList(const QString &startDay) {
    qz::ui::runReported(this, [&] {
        refresh();
        if (!startDay.isEmpty()) GridCheck->locateKey(startDay);
    });
}

// Another period of the vehicle with the same start or end day; the period loaded
// for a change does not count against itself.
QString CarCheckPanel::conflict(const QString &carNo, const QString &start, const QString &end,
                                        const QString &loadedStart) const {
    // Turns the clash FindInspectionClash reports into its message; no clash gives an empty
    // string, which callers read as free to save.
    switch (FindInspectionClash(DM->AdoConnR, carNo, start, end, loadedStart)) {
    case InspectionClash::SameStart: return QStringLiteral("동일한 검사시작일이 존재합니다.");
    case InspectionClash::SameEnd: return QStringLiteral("동일한 검사종료일이 존재합니다.");
    case InspectionClash::None: break;
    }
    return {};
}

// The vehicle's latest end day once the coming save is done: its other periods
// (all but `excludedStart`) and the period written (`addedEnd`).
QString CarCheckPanel::latestEndDayAfter(const QString &carNo, const QString &excludedStart,
                                                 const QString &addedEnd) const {
    QString latest = ReadLatestInspectionEnd(DM->AdoConnR, carNo, excludedStart);
    // The saved period's end replaces the stored maximum only when it compares greater. For
    // example, if a change shortens the vehicle's latest period, that row is left out by
    // excludedStart, so the result is the later of the other periods' latest end and the new end.
    if (addedEnd > latest) latest = addedEnd;
    return latest;
}

// The steps run in a fixed order: preconditions, then the clash check and alarm lookup, then the
// user's answers, then one guarded transaction that checks the clash again and writes. On success
// the written period stays loaded.
void CarCheckPanel::btnASaveClick(QAbstractButton *sender) {
    const bool adding = sender == btnASave;
    if (m_register.listEmpty()) {
        MessageBox::information(this, QStringLiteral("먼저 한개이상의 차량내역을 먼저 등록하세요"));
        return;
    }
    // Without a current vehicle the period would belong to no one.
    const QString carNo = m_register.currentVehicle().trimmed();
    if (carNo.isEmpty()) {
        MessageBox::information(this, QStringLiteral("검사 기간을 저장할 차량을 목록에서 먼저 선택하세요."));
        return;
    }
    // Each date field is checked in turn, and focus goes to the first invalid one.
    for (qz::ui::DateEdit *day : {DeStartDay, DeEndDay}) {
        if (!day->isValidDate()) {
            MessageBox::information(this, QStringLiteral("검사 기간 날짜를 바르게 입력하세요"));
            day->setFocus();
            return;
        }
    }
    const QString start = DeStartDay->dateText();
    const QString end = DeEndDay->dateText();
    // The date texts are compared directly; equal days pass, so a one-day period is accepted.
    if (start > end) {
        MessageBox::information(this, QStringLiteral("검사 시작일이 검사 종료일 보다 날짜가 큽니다."));
        return;
    }
    // A change needs a loaded period of this same vehicle; a key loaded under another vehicle
    // would name none of this vehicle's rows.
    if (!adding && (m_loadedStart.isEmpty() || m_loadedCar != carNo)) {
        MessageBox::information(this, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
        return;
    }
    // The clash check ignores this start day, and ChangeInspectionPeriod uses it to find the row
    // it rewrites.
    const QString loadedStart = adding ? QString() : m_loadedStart;

    // Checks and questions first, outside any transaction: nothing is held while
    // the user answers.
    QString taken;
    LinkedAlarmMoves moves;
    // If run returns false, the handler stops before any clash message or alarm question.
    const bool decided = qz::ui::Guarded::checkBeforeSave(this, qz::ui::Guarded::SaveFailedText()).run([&] {
        taken = conflict(carNo, start, end, loadedStart);
        if (!taken.isEmpty()) return;
        // A new period's start day is free (checked above), so nothing is left out for it.
        const QString latest = latestEndDayAfter(carNo, loadedStart, end);
        // These are the moves that would bring the vehicle's inspection-linked alarms to the
        // latest end day the save will leave.
        moves = FindLinkedAlarmMoves(DM->AdoConnR, carNo, InspectionAlarmLink(), latest);
    });
    if (!decided) return;
    if (!taken.isEmpty()) {
        MessageBox::information(this, taken);
        return;
    }
    // Only the moves answered Yes go into the transaction; if none are, the period is still saved.
    moves = AskLinkedAlarmMovesAction(this, moves);

    QString refusal;
    qz::db::RowVersion written;
    // A Refused thrown inside is caught in the lambda, rolled back and kept in refusal, so its
    // message is shown after run returns. Other exceptions are left to Guarded::save.
    const bool ran =
        qz::ui::Guarded::save(this, DM->AdoConnR)
            .run([&] {
                try {
                    // Another user may have written a period in the meantime.
                    const QString again = conflict(carNo, start, end, loadedStart);
                    if (!again.isEmpty()) throw Refused{again};
                    const InspectionPeriod period{carNo, start, end, EdCheck->text()};
                    if (adding) {
                        AddInspectionPeriod(DM->AdoConnR, period, CurrentUserId);
                    } else {
                        // The change targets the loaded start day at the loaded version. No row
                        // matching means the period changed or went since it was loaded; more than
                        // one means duplicated start days. Both are rolled back.
                        const qint64 changed =
                            ChangeInspectionPeriod(DM->AdoConnR, loadedStart, m_loadedVersion, period);
                        if (changed == 0) throw Refused{NoRowToChangeText()};
                        if (changed > 1)
                            throw Refused{QStringLiteral("같은 검사시작일의 자료가 둘 이상 있어서 수정할 수 없습니다.")};
                    }
                    // Written in the same transaction as the period, so a refusal above leaves the
                    // alarms untouched too.
                    MarkLinkedAlarmMoves(DM->AdoConnR, moves);
                    // Kept as m_loadedVersion, so a second "수정저장" of the same period passes the
                    // version check without a new double click.
                    written = qz::db::WrittenVersion(DM->AdoConnR);
                } catch (const Refused &r) {
                    refusal = r.message;
                    DM->AdoConnR.rollback();
                }
            });
    if (!ran) return;
    // After a refusal the list is read again; for an add, loadedStart is empty and no row is
    // located.
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        reopenList(loadedStart);
        return;
    }
    // The written period stays loaded under its new start day, so a following "수정저장" changes it
    // again.
    m_loadedCar = carNo;
    m_loadedStart = start;
    m_loadedVersion = written;
    reopenList(start);
}

// Deletes the grid's current period, matched by vehicle, start day and the version the list shows.
// The question comes before the checks on the list.
void CarCheckPanel::BtnDelClick() {
    if (!QyCarCheck.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const QString carNo = m_register.currentVehicle().trimmed();
    if (GridCheck->rowCount() == 0 || !GridCheck->hasCurrentRow() || carNo.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // currentKey gives the STARTDAY key set in the constructor.
    const QString start = GridCheck->currentKey().trimmed();
    const qz::db::RowVersion shown = GridCheck->model()->rowVersion(GridCheck->currentRow());

    // A delete leaves the inspection alarms alone: they keep the dates they have
    // until a save moves them.
    QString refusal;
    const bool ran = qz::ui::Guarded::remove(this, DM->AdoConnR).run([&] {
        const qint64 gone = DeleteInspectionPeriod(DM->AdoConnR, carNo, start, shown);
        // Deleted on another PC since the list was read: the list is read again.
        if (gone == 0)
            throw qz::ui::RowGone(RowTakenText(QStringLiteral("삭제")));
        // More than one row under one start day is rolled back here and reported after run
        // returns, as in the save.
        if (gone != 1) {
            refusal = QStringLiteral("같은 검사시작일의 자료가 둘 이상 있어서 삭제할 수 없습니다.");
            DM->AdoConnR.rollback();
        }
    });
    if (!ran) return;
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        reopenList(start);
        return;
    }
    // Only deleting the loaded period clears it; deleting another row leaves a pending change to
    // the loaded one valid.
    if (m_loadedStart == start) forgetLoaded();
    // The list stays at the deleted row's place; that period goes into the fields.
    qz::ui::runReported(this, [this] {
        refresh();
        GridCheckDblClick();
    });
}

// Reads every vehicle's latest period into QyGumsaSt, independent of the current vehicle, and
// previews it through the report form. An empty result closes the query at once and shows a
// message.
void CarCheckPanel::btnGumsaStClick() {
    if (!m_register.connectionOk()) return;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        ReadLatestInspectionList(QyGumsaSt);
        if (QyGumsaSt.isEmpty()) {
            QyGumsaSt.close();
            MessageBox::information(this, QStringLiteral("출력할 자료가 없습니다."));
            return;
        }
        // The form is built on the open query, so QyGumsaSt is closed only after preview has
        // returned.
        TFmPrGumsaCheck form(QyGumsaSt);
        qz::report::preview(form.QuickRep1, this);
        QyGumsaSt.close();
    });
}
