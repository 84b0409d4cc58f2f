#pragma once

#include "data/fleet/CostRecords.h"
#include "listwindows/ListEditWindow.h"

class QLineEdit;

namespace qz::db {
class Connection;
}

namespace qz::ui {
class MoneyEdit;
}

// What the repair, fuel and other-expense windows share: the rows of one work day
// of one cost table (the day field in the search bar), the entry list's save, change
// and delete, and the grade rule ("B급 사용자" reads only). Each window adds its own
// fields and says how a row is loaded, checked and written, and where it differs in
// its messages.
//
// The vehicle of a saved row must be registered: its name is taken from the vehicle
// register.
class TCostDayWindow : public TListEditWindow {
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
        QStringList alsoShows;    // tables the window shows beside its own (the repairs' issued parts)
        QStringList writtenElsewhere;   // columns other windows write (the repair's parts link)
    };

    // Top bar (the day field is DeWorkDay)
    QPushButton *BtnDay = nullptr;        // a plain button as the label of the day field

    // Entry panel
    QLineEdit *edSeqNo = nullptr;         // hidden: the key of the row loaded or last saved

    // The day of the list (the day field at the last search, or at the last save
    // that moved the list to another day).
    const QString &LoadedDay() const { return m_loadedDay; }

    // Double click or Enter on a row of the list: its values into the fields.
    void GridDblClick();
    // "기간조회·인쇄(&P)": the cost report selector on this window's report kind.
    void BtnPrintClick();

    static QString NotRegisteredMessage();

protected:
    TCostDayWindow(const Setup &setup, QWidget *parent);

    // Reads the day's list again (the loaded day), staying on the current row.
    void reloadList();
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
    // Writes the fields as a new row (returns its key) or into row `key` as it was
    // loaded (false when it is gone), inside the save's transaction.
    virtual qint64 insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) = 0;
    virtual bool updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                             const QString &carName) = 0;
    // A search's first step, before the list is read and its first row loaded; it runs
    // again when the search reconnects and tries again.
    virtual void beforeSearch() {}

    const Setup &setup() const { return m_setup; }
    bool reading() const { return m_reading; }

private:
    bool prepareSearch() override;
    void searchList() override;
    void loadEntry(int row) override;
    void clearEntry() override;
    bool checkDay() override;
    bool checkRow() override;
    bool holdsRow(qint64 key) const override;
    qint64 insertRow(qz::db::Connection &conn) override;
    bool updateRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded) override;
    void afterSave(qint64 key) override;
    bool deleteRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion shown) override;
    void reopenAfterDelete(int row) override;
    void refreshList() override;

    // The cursor stays on its row (its key) unless atFirstRow; moves made here are
    // the program's, not the user's.
    void openDayList(const QString &day, bool atFirstRow = false);

    Setup m_setup;
    QString m_loadedDay;
    QString m_searchDay;      // the day of the search running
    QString m_saveDay;        // the day and the registered name of the save running
    QString m_saveCarName;
    bool m_dayMoved = false;
    bool m_reading = false;
};
