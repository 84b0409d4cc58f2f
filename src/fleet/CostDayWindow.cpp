/*
 * Implements the shared day-list window for the cost tables. A search reads one day's rows of the
 * setup's cost table into the list, and loading a row fills the hidden key and the fields. A save
 * checks the day and the registered vehicle, writes through the window's insertEntry or
 * updateEntry, then reopens the list on the saved day at the saved key. m_loadedDay holds the day
 * of the last successful read and drives reloads, refreshes and the reopen after a delete.
 * m_reading is true only while openDayList reads.
 */
#include "fleet/CostDayWindow.h"

#include "registers/VehicleLookup.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

using qz::ui::MessageBox;

namespace {

// Builds the list-edit base's setup from the cost setup: the key field and the listed table come
// from the cost table, lookups are of the cost-entry kind, and grade B is read-only.
TListEditWindow::Setup entrySetup(const TCostDayWindow::Setup &s) {
    TListEditWindow::Setup e;
    e.objectName = s.objectName;
    e.caption = s.caption;
    e.listName = s.listName;
    e.columns = s.columns;
    e.keyField = CostKeyField(s.table);
    e.hintLine = s.hintLine;
    e.lookup = VehicleLookup::Kind::CostEntry;
    e.notChosen = s.notChosen;
    e.lostWhileSaving = s.lostWhileSaving;
    e.emptyListClearsFields = s.emptyListClearsFields;
    e.readOnlyGrades = {GradeB()};
    e.shows = QStringList{CostTableName(s.table)} + s.alsoShows;
    e.writtenElsewhere = s.writtenElsewhere;
    return e;
}

} // namespace

QString TCostDayWindow::NotRegisteredMessage() {
    return QStringLiteral("등록되지 않은 차량번호입니다. 차량 등록 메뉴에서 차량을 먼저 등록하세요.");
}

TCostDayWindow::TCostDayWindow(const Setup &setup, QWidget *parent)
    : TListEditWindow(entrySetup(setup), parent), m_setup(setup) {
    BtnDay = NamedButton(this, QStringLiteral("BtnDay"), setup.dayLabel);
    // BtnDay serves only as the day field's label, so it takes no focus.
    BtnDay->setFocusPolicy(Qt::NoFocus);
    // The search bar runs day label, day field, search, print and CbMiSaYong; a stretch then
    // pushes BtnClose to the far right.
    for (QWidget *w : std::initializer_list<QWidget *>{BtnDay, DeWorkDay, BtnSearch, BtnPrint, CbMiSaYong})
        searchBar()->addWidget(w);
    searchBar()->addStretch();
    searchBar()->addWidget(BtnClose);

    edSeqNo = new QLineEdit(this);
    edSeqNo->setObjectName(QStringLiteral("edSeqNo"));
    // edSeqNo is never shown; holdsRow compares its text with a key, and loadEntry writes 0 into
    // it when there is no row.
    edSeqNo->hide();
    addField(0, 0, QStringLiteral("차량번호"), EdCarNo);
    addField(1, 0, QStringLiteral("차     명"), EdCarName);

    connect(BtnPrint, &QPushButton::clicked, this, &TCostDayWindow::BtnPrintClick);
}

bool TCostDayWindow::mileageInRange(qz::ui::MoneyEdit *edit) {
    const qint64 mile = edit->value();
    // The range is inclusive: 9,999,999 passes, while 10,000,000 or any negative value shows the
    // message, returns focus to the edit and yields false.
    if (mile >= 0 && mile <= MaxMileage) return true;
    MessageBox::information(this, QStringLiteral("마일리지는 0부터 9,999,999까지 입력할 수 있습니다."));
    edit->setFocus();
    return false;
}

void TCostDayWindow::openDayList(const QString &day, bool atFirstRow) {
    // m_reading is cleared on both the normal and the exception path. A failed read therefore
    // leaves m_loadedDay unchanged; only a successful read records the day.
    m_reading = true;
    try {
        // The owner filter goes with every reopen, the search's or a save's; a search
        // starts at the first row.
        const auto reopen = [&] { ReadCostDayList(listQuery(), m_setup.table, day, ListOwner()); };
        if (atFirstRow) list()->reloadFromFirstRow(reopen);
        else list()->reload(reopen);
    } catch (...) {
        m_reading = false;
        throw;
    }
    m_reading = false;
    m_loadedDay = day;
}

void TCostDayWindow::reloadList() {
    // There is nothing to reload before the first successful read or while the list query is
    // closed.
    if (m_loadedDay.isEmpty() || !listQuery().isOpen()) return;
    const QString day = m_loadedDay;
    // afterListRead runs only when the guarded read reports ok.
    if (qz::ui::searchWithReconnect(this, DM->AdoConnR, [&] { openDayList(day); }, qz::app::LostConnectionPressSearchMessage()).ok) afterListRead();
}

bool TCostDayWindow::prepareSearch() {
    // searchList reads m_searchDay rather than the field, so the search uses the day taken here.
    m_searchDay = DeWorkDay->dateText();
    return true;
}

void TCostDayWindow::searchList() {
    beforeSearch();
    // A search always starts at the first row, unlike the reopens after a save or a delete.
    openDayList(m_searchDay, true);
}

void TCostDayWindow::GridDblClick() { loadCurrentRow(); }

void TCostDayWindow::loadEntry(int row) {
    // A negative row means there is no row to load: the fields are emptied and the key shows 0.
    if (row < 0) {
        clearFields();
        edSeqNo->setText(QStringLiteral("0"));
        return;
    }
    qz::ui::showText(edSeqNo, QString::number(currentKey()));
    // With loadTakesDay, the row's WORKDAY text goes into the day field before the window's own
    // fields are loaded.
    if (m_setup.loadTakesDay) DeWorkDay->setDateText(list()->model()->field(row, QStringLiteral("WORKDAY")).asText());
    loadRow(row);
}

void TCostDayWindow::clearEntry() {
    edSeqNo->clear();
    clearFields();
}

bool TCostDayWindow::checkDay() {
    if (DeWorkDay->isValidDate()) return true;
    MessageBox::information(this, m_setup.badDayOnSave);
    DeWorkDay->setFocus();
    return false;
}

bool TCostDayWindow::checkRow() {
    // Stays empty when the vehicle is not registered; a failed guarded read has already returned
    // false before this is examined.
    std::optional<QString> carName;
    // A lost server here is told as the save's own loss would be.
    if (!qz::ui::Guarded::checkBeforeSave(this).whenConnectionLost(m_setup.lostWhileSaving).run([&] {
            carName = RegisteredVehicleName(DM->AdoConnR, EdCarNo->text().trimmed());
        }))
        return false;
    if (!carName) {
        MessageBox::information(this, NotRegisteredMessage());
        EdCarNo->setFocus();
        return false;
    }
    // The row carries the vehicle's name as the register has it.
    EdCarName->setText(*carName);
    // The window's own checks run after EdCarName has been overwritten, so a failing checkEntry
    // still leaves the register's name in the field.
    if (!checkEntry()) return false;
    m_saveCarName = *carName;
    m_saveDay = DeWorkDay->dateText();
    // For example, with the list loaded for one day and the save dated another, m_dayMoved is
    // true. Unless dayMovedAfterCommit is set, the notice then shows here, before anything is
    // written.
    m_dayMoved = m_loadedDay != m_saveDay;
    if (m_dayMoved && !m_setup.dayMovedAfterCommit) MessageBox::information(this, m_setup.dayMoved);
    return true;
}

// Matching is by text, so an empty edSeqNo never matches, and "0" matches only key 0.
bool TCostDayWindow::holdsRow(qint64 key) const { return edSeqNo->text().trimmed() == QString::number(key); }

qint64 TCostDayWindow::insertRow(qz::db::Connection &conn) { return insertEntry(conn, m_saveDay, m_saveCarName); }

bool TCostDayWindow::updateRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded) {
    return updateEntry(conn, key, loaded, m_saveDay, m_saveCarName);
}

void TCostDayWindow::afterSave(qint64 key) {
    edSeqNo->setText(QString::number(key));
    // With dayMovedAfterCommit, the day-moved notice waits until the save has completed.
    if (m_dayMoved && m_setup.dayMovedAfterCommit) MessageBox::information(this, m_setup.dayMoved);
    // The list moves to the saved row's day and stands on it; the fields keep what
    // the user typed, which is now the saved row.
    openDayList(DeWorkDay->isValidDate() ? DeWorkDay->dateText() : m_loadedDay);
    // A negative key skips locating, and the list stays where the reload left it.
    if (key >= 0) list()->locateKey(QString::number(key));
    afterListRead();
}

void TCostDayWindow::refreshList() {
    // With a day already loaded, a refresh is just a reload of that day on the current row.
    if (!m_loadedDay.isEmpty()) return reloadList();
    // No search could read the list yet (the connection was lost): the day as typed.
    // The fields keep what is in them.
    if (!DeWorkDay->isValidDate()) return;
    if (readListAsTyped()) afterListRead();
}

bool TCostDayWindow::deleteRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion shown) {
    return DeleteCostRow(conn, m_setup.table, key, shown);
}

// The row argument is unused; the loaded day is reread and the cursor stays on its key.
void TCostDayWindow::reopenAfterDelete(int) { openDayList(m_loadedDay); }


void TCostDayWindow::BtnPrintClick() {
    // Opens the cost report selector by name, presetting this window's report kind.
    qz::app::OpenWindow(QStringLiteral("TFmCarFeeCalc"), {{QStringLiteral("printKind"), m_setup.printKind}});
}
