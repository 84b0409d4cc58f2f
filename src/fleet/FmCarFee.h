#pragma once

#include "fleet/CostDayWindow.h"

#include <QPointer>

class QToolButton;

namespace qz::ui {
class ItemCombo;
}

// The other-expense window ("기타 경비"): the expenses of one day (table CarFee),
// each under an expense item of the code list CarFeeList. These rows are the
// deductions of the owners' settlement statements, which select them by their
// settlement month: every save writes the work day's month and the vehicle's name.
class TFmCarFee : public TCostDayWindow {
    Q_OBJECT
public:
    explicit TFmCarFee(QWidget *parent = nullptr);

    qz::ui::ItemCombo *CbFeeList = nullptr;   // "경비항목": one of the code list's items
    QToolButton *Sb_AsGoJang = nullptr;       // opens the expense-item code list
    qz::ui::MoneyEdit *CeFee = nullptr;       // "경비금액"
    QLineEdit *EdFeeContent = nullptr;        // "세부사항" (40 bytes)
    QLineEdit *EdMemo = nullptr;              // "비     고" (50 bytes)

    qz::ui::DataGrid *GridCarFix = nullptr;
    qz::db::Query &QyCarFix;
    qz::db::Query ADOQuery1;

    // Set when the items could not be read at creation: the next search reads them
    // first, before it loads a row.
    bool ItemsNotLoaded = false;

    void Sb_AsGoJangClick();
    // The code list changed: its items again, the chosen one kept while it is there.
    // False when they could not be read (the box keeps what it had).
    bool RefillFeeList();

protected:
    void loadRow(int row) override;
    void clearFields() override;
    bool checkEntry() override;
    qint64 insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) override;
    bool updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                     const QString &carName) override;
    void beforeSearch() override;

private:
    void fillFeeList();
    ExpenseRecord entry(const QString &day, const QString &carName) const;
};
