#pragma once

#include "registers/VehicleLookup.h"
#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Guarded.h"

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qz::db {
class Connection;
}

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
} // namespace qz::ui

// The windows that keep one table's rows per vehicle and day (repairs, fuel, other
// expenses, the monthly payment items): a search bar, an entry panel with the
// vehicle's number and name, the window's own fields and the buttons "추가 저장(&S)",
// "수정 저장(&A)", "화면지우기(&E)" and "삭 제(&D)", a line of keys, and the list a search
// reads under it. One save adds or changes a row and a delete removes the current
// one, each in one transaction; a change writes only the row the fields were loaded
// from while the list still stands on it; a change or a delete of a row that another
// PC deleted meanwhile writes nothing, says so and reads the list again. A change or
// a delete of a row that another PC changed since it was loaded writes nothing
// either: the window keeps the row's version (the list's statement reads it with
// qz::db::RowVersionSelect), the record module claims it, and the fields keep what was
// typed. A search that meets a lost connection opens it again and tries again.
//
// Each window says how its list is searched, how a row is loaded, checked, written and
// deleted, where the list stands afterwards, and which grades only read.
class TListEditWindow : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;       // "FmCarFix"
        QString caption;          // "정비 현황"
        QString listName;         // "GridCarFix"
        QList<qz::ui::GridColumn> columns;
        QString keyField;         // the list's key column
        QString hintLine;         // the line of keys between the fields and the list
        VehicleLookup::Kind lookup = VehicleLookup::Kind::CostEntry;
        int vehicleBytes = 30;    // of the vehicle's number and name edits
        QString notChosen;        // a change asked for while no row of the list is loaded
        QString lostWhileSaving;  // the rollback of a save failed
        bool emptyListClearsFields = true;   // a search that finds no row empties the fields
        QStringList readOnlyGrades;          // grades that neither add, change, clear nor delete
        QStringList noDeleteGrades;          // grades that do not delete
        // What a failing search does: how often it reopens the connection, and on what.
        int searchReconnects = 2;
        qz::ui::ReconnectOn reconnectOn = qz::ui::ReconnectOn::LostConnection;
        // The tables the list shows: a commit elsewhere that changed one reads it again
        // (refreshList).
        QStringList shows;
        // Columns of the list's table that other windows of this program write and this
        // one does not (the repair's parts link): a commit of theirs that left every other
        // column as loaded does not count as a change of the loaded row.
        QStringList writtenElsewhere;
    };

    ~TListEditWindow() override;

    // Search bar (the window lays it out)
    qz::ui::DateEdit *DeWorkDay = nullptr;   // the day of the rows written (the window places it)
    QPushButton *BtnSearch = nullptr;        // "검 색(&F2)"
    QPushButton *BtnPrint = nullptr;         // "기간조회·인쇄(&P)"
    QPushButton *BtnClose = nullptr;         // "종  료(F12)"
    QCheckBox *CbMiSaYong = nullptr;         // "미사용 차량 표시 안함"

    // Entry panel
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    QPushButton *btnASave = nullptr;         // "추가 저장(&S)"
    QPushButton *BtnESave = nullptr;         // "수정 저장(&A)"
    QPushButton *BtnClear = nullptr;         // "화면지우기(&E)"
    QPushButton *BtnDel = nullptr;           // "삭 제(&D)"
    VehicleLookup *Lookup = nullptr;         // EdCarNo / EdCarName

    // "검 색(&F2)": the list read, its first row loaded into the fields.
    void BtnSearchClick();
    // Both save buttons: "수정 저장(&A)" changes the loaded row, the other adds one.
    // True when the row was written.
    bool btnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();

    static QString RowGoneMessage();

protected:
    TListEditWindow(const Setup &setup, QWidget *parent);

    // Called by the window's constructor once its fields are in the grid, in the order
    // Enter walks them after the vehicle edits: the rest of the layout, the keys and the
    // grade rule. `below` (may be null) goes under the list.
    void finishSetup(const QList<QWidget *> &fieldsInOrder, QWidget *below = nullptr);
    QHBoxLayout *searchBar() const { return m_bar; }
    // The field grid of the entry panel; the window places the vehicle edits too.
    QGridLayout *fields() const { return m_fields; }
    void addField(int row, int column, const QString &label, QWidget *field, int span = 1);
    // A money edit with no decimals and no minus; a text edit of so many bytes.
    qz::ui::MoneyEdit *moneyEdit(const QString &name);
    QLineEdit *lineEdit(const QString &name, int bytes);

    qz::ui::DataGrid *list() const { return m_list; }
    qz::db::Query &listQuery() { return m_query; }
    // The list's current row's key, or -1.
    qint64 currentKey() const;
    // The current row into the fields; with no row, the fields emptied (where the
    // window says so). Nothing while the list is not read.
    void loadCurrentRow();
    // The search's read of the list for what is typed (prepareSearch, then searchList,
    // reconnecting as the window's setup says), with nothing around it: true when it
    // was read.
    bool readListAsTyped();
    // The list was read again after a commit of another window of this program that
    // wrote the loaded row (its lock counts): when the row still holds, in every column
    // this window writes, what was loaded, its new version is taken as the loaded one.
    void followUnchangedLoadedRow();
    // The window is being opened, or it is the one the user works in: the focus may move.
    bool worksHere() const;
    // The window was shown (and searched) once.
    bool wasShown() const { return m_shown; }

    void showEvent(QShowEvent *event) override;

    // ---- the window's part ----
    // Before a search, after the day was checked: its own checks and what it reads
    // first. False (after its message) stops the search.
    virtual bool prepareSearch() { return true; }
    // Reads the list and puts it on its first row. It runs again when the search
    // reconnects and tries again.
    virtual void searchList() = 0;
    // After the list was read by a search, a save or a delete.
    virtual void afterListRead() {}
    // The list's current row moved (by the user or a reload).
    virtual void currentRowMoved() {}
    // The window's pick lists and panels closed (Esc).
    virtual void closePickLists() {}

    // The list's row into the window's fields (the vehicle edits are filled already);
    // row -1: the list is empty, the fields are emptied as for no row.
    virtual void loadEntry(int row) = 0;
    // "화면지우기(&E)": the window's fields emptied (the vehicle edits are the base's).
    virtual void clearEntry() = 0;
    // The checks a save makes first, before it asks whether the list was read.
    virtual bool checkDay() = 0;
    // The checks after the vehicle number's; false (after its message) stops the save.
    virtual bool checkRow() { return true; }
    // Whether the fields hold row `key` of the list, loaded or last saved.
    virtual bool holdsRow(qint64 key) const = 0;
    // Inside the save's transaction: the fields as a new row (its key), or into row
    // `key` as it was loaded (`loaded`; false when it is gone).
    virtual qint64 insertRow(qz::db::Connection &conn) = 0;
    virtual bool updateRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded) = 0;
    // After the save committed: the list read again and standing where the window wants.
    virtual void afterSave(qint64 key) = 0;
    // Before a delete, inside its transaction: a non-empty text refuses it (shown).
    virtual QString refuseDelete(qz::db::Connection &, qint64) { return {}; }
    // Inside the delete's transaction: false when no row has the key. `shown` is the
    // row's version as the list shows it.
    virtual bool deleteRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion shown) = 0;
    // After the delete committed: the list read again; `row` was the deleted one's.
    virtual void reopenAfterDelete(int row) = 0;
    // A row was deleted (not refused, not gone).
    virtual void rowDeleted() {}
    // A commit elsewhere changed a table the list shows: the list read again as last
    // searched, on the row it stood on; the fields keep what is typed.
    virtual void refreshList() {}

private:
    // The row the fields stand for (loaded from the list, or last saved): its key, its
    // version, and what the list showed of it, for followUnchangedLoadedRow.
    struct LoadedRow {
        qint64 key = -1;
        qz::db::RowVersion version;
        qz::ui::RowValues values;
    };
    void forgetLoadedRow() { m_loaded = {}; }
    bool sameWrittenColumns(const qz::ui::RowValues &a, const qz::ui::RowValues &b) const;

    Setup m_setup;
    LoadedRow m_loaded;
    qz::db::Query m_query;
    qz::ui::DataGrid *m_list = nullptr;
    QHBoxLayout *m_bar = nullptr;
    QGridLayout *m_fields = nullptr;
    QVBoxLayout *m_buttons = nullptr;
    QVBoxLayout *m_main = nullptr;
    bool m_shown = false;
    bool m_opening = false;
};
