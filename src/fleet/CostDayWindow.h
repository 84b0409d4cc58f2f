#pragma once

#include "fleet/CostRecords.h"
#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class VehicleLookup;

namespace qz::db {
class Connection;
}

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
} // namespace qz::ui

// What the repair, fuel and other-expense windows share: the rows of one work day
// of one cost table, an entry panel with the vehicle lookup, one save for adding
// and changing, delete by key, a search that reopens a lost connection, and the
// grade rule ("B급 사용자" reads only). Each window adds its own fields and says how
// a row is loaded, checked and written, and where it differs in its messages.
//
// The vehicle of a saved row must be registered: its name is taken from the vehicle
// register. A change to a row that another PC deleted meanwhile writes nothing,
// says so and reads the day again.
class TCostDayWindow : public QWidget {
    Q_OBJECT
public:
    // How a window differs from the repair window it was modelled on.
    struct Setup {
        CostTable table = CostTable::Repairs;
        QString objectName;       // "FmCarFix"
        QString caption;          // "정비 현황"
        QString dayLabel;         // "차량 입고일"
        QString listName;         // "GridCarFix"
        QList<qz::ui::GridColumn> columns;
        QString badDayOnSave;     // the save's message for a day that is not a date
        QString dayMoved;         // the information when a save moves the row to another day
        bool dayMovedAfterCommit = false;
        QString notChosen;        // "수정할 자료를 ... 선택한후에 수정을 해주세요."
        QString lostWhileSaving;  // the rollback of a save failed
        bool loadTakesDay = false;         // loading a row puts its day into the day field
        bool emptyListClearsFields = true; // loading on an empty list clears the fields
        int printKind = 0;        // the report kind preset in the cost report selector
        QString hintLine;         // the line of keys under the fields
    };

    ~TCostDayWindow() override;

    // Top bar
    QPushButton *BtnDay = nullptr;        // a plain button as the label of the day field
    qz::ui::DateEdit *DeWorkDay = nullptr;
    QPushButton *BtnSearch = nullptr;     // "검 색(&F2)"
    QPushButton *BtnPrint = nullptr;      // "기간조회·인쇄(&P)"
    QPushButton *BtnClose = nullptr;      // "종  료(F12)"
    QCheckBox *CbMiSaYong = nullptr;      // "미사용 차량 표시 안함"

    // Entry panel
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    QLineEdit *edSeqNo = nullptr;         // hidden: the key of the row loaded or last saved
    QPushButton *btnASave = nullptr;      // "추가 저장(&S)"
    QPushButton *BtnESave = nullptr;      // "수정 저장(&A)"
    QPushButton *BtnClear = nullptr;      // "화면지우기(&E)"
    QPushButton *BtnDel = nullptr;        // "삭 제(&D)"
    VehicleLookup *Lookup = nullptr;

    bool ReconnectPending = false;

    // The day of the list (the day field at the last search, or at the last save
    // that moved the list to another day).
    const QString &LoadedDay() const { return m_loadedDay; }

    // "검 색(&F2)": the day's rows, the first one loaded into the fields.
    void BtnSearchClick();
    // Both save buttons: "수정 저장(&A)" changes the loaded row, the other adds one.
    // True when the row was written.
    bool btnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();
    // Double click or Enter on a row of the list: its values into the fields.
    void GridDblClick();
    // "기간조회·인쇄(&P)": the cost report selector on this window's report kind.
    void BtnPrintClick();

    static QString RowGoneMessage();
    static QString NotRegisteredMessage();

protected:
    TCostDayWindow(const Setup &setup, QWidget *parent);

    // Called by the window's constructor once its fields are in the grid, in the
    // order Enter walks them after the vehicle edits: the rest of the layout, the
    // keys and the grade rule. `below` (may be null) goes under the list.
    void finishSetup(const QList<QWidget *> &fieldsInOrder, QWidget *below = nullptr);
    // The field grid of the entry panel; rows 0 and 1 hold the vehicle edits in column 0.
    QGridLayout *fields() const { return m_fields; }
    void addField(int row, int column, const QString &label, QWidget *field, int span = 1);

    qz::ui::DataGrid *list() const { return m_list; }
    qz::db::Query &listQuery() { return m_query; }
    // The list's current row's key, or -1.
    qint64 currentKey() const;
    // Reads the day's list again (the loaded day), staying on the current row.
    void reloadList();
    // A money edit with no decimals and no minus.
    qz::ui::MoneyEdit *moneyEdit(const QString &name);
    QLineEdit *lineEdit(const QString &name, int bytes);
    // Mileages are below 10,000,000 (the current-mileage view compares them as
    // seven-digit texts): false, after the message, for one that is not.
    bool mileageInRange(qz::ui::MoneyEdit *edit);
    static constexpr qint64 MaxMileage = 9999999;

    // ---- the window's part ----
    // The list row's values into the fields (the day field only when loadTakesDay).
    virtual void loadRow(int row) = 0;
    // The window's own fields emptied, amounts 0 (the vehicle edits are the base's).
    virtual void clearFields() = 0;
    // The window's checks after the vehicle's; false (after its message) stops the save.
    virtual bool checkEntry() { return true; }
    // Writes the fields as a new row (returns its key) or into row `key` (false when
    // it is gone), inside the save's transaction.
    virtual qint64 insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) = 0;
    virtual bool updateEntry(qz::db::Connection &conn, qint64 key, const QString &day, const QString &carName) = 0;
    // Before a delete, inside its transaction: a non-empty text refuses it (shown).
    virtual QString refuseDelete(qz::db::Connection &, qint64) { return {}; }
    // A search's first step, before the list is read and its first row loaded; it runs
    // again when the search reconnects and tries again.
    virtual void beforeSearch() {}
    // After the list was read by a search, a save or a delete.
    virtual void afterListRead() {}
    // The list's current row moved (by the user or a reload).
    virtual void currentRowMoved() {}
    // The window's pick lists and panels closed (Esc closes them too).
    virtual void closePickLists() {}

    void showEvent(QShowEvent *event) override;

    const Setup &setup() const { return m_setup; }
    bool worksHere() const;
    bool reading() const { return m_reading; }

private:
    // The cursor stays on its row (its key) unless atFirstRow; moves made here are
    // the program's, not the user's.
    void openDayList(const QString &day, bool atFirstRow = false);
    void loadCurrentRow();
    void afterWrite(qint64 key);

    Setup m_setup;
    qz::db::Query m_query;
    qz::ui::DataGrid *m_list = nullptr;
    QGridLayout *m_fields = nullptr;
    QVBoxLayout *m_buttons = nullptr;
    QVBoxLayout *m_main = nullptr;
    QString m_loadedDay;
    bool m_shown = false;
    bool m_opening = false;
    bool m_reading = false;
};
