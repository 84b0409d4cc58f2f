#pragma once

#include "data/accounts/CarPay.h"
#include "listwindows/ListEditWindow.h"

#include <QPointer>

class QComboBox;
class QTabWidget;
class QToolButton;

namespace qz::ui {
class ItemCombo;
}

// "지급 내역": the monthly payment items per vehicle (table CarPay), listed by
// settlement month or by entry-day period, added, changed and deleted one row at a
// time. The items come from the code list CarPayList.
//
// A change writes the row that was loaded into the fields, and only while that row
// is still the list's current one; a change or delete of a row that another PC
// deleted meanwhile writes nothing, says so and reads the list again, and one of a
// row another PC changed since it was loaded writes nothing and keeps what was typed.
class TFmCarPay : public TListEditWindow {
    Q_OBJECT
public:
    explicit TFmCarPay(QWidget *parent = nullptr);
    ~TFmCarPay() override;

    // Search panel
    QTabWidget *PageControl1 = nullptr;   // "월별" / "일자별"
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QComboBox *cbYear = nullptr;
    QComboBox *cbMonth = nullptr;
    qz::ui::DateEdit *DeGiGan1 = nullptr;
    qz::ui::DateEdit *DeGiGan2 = nullptr;
    QLineEdit *EdCarNumber = nullptr;     // optional vehicle of the search
    // BtnPrint is never shown, never enabled.

    // Entry panel (the day is DeWorkDay)
    QComboBox *cbBalyear1 = nullptr;
    QComboBox *cbBalmonth1 = nullptr;
    qz::ui::ItemCombo *CbFeeList = nullptr;
    QToolButton *Sb_AsGoJang = nullptr;
    qz::ui::MoneyEdit *CeFee = nullptr;
    QLineEdit *EdFeeContent = nullptr;
    QLineEdit *EdMemo = nullptr;

    qz::ui::DataGrid *GridCarFix = nullptr;
    VehicleLookup *SearchLookup = nullptr;    // EdCarNumber

    qz::db::Query &QyCarFix;
    qz::db::Query ADOQuery1;

    // Set when the items could not be read at creation: each search tries again.
    bool ItemsNotLoaded = false;

    void GridCarFixDblClick();
    void Sb_AsGoJangClick();
    // The code list changed: its items again, the chosen one kept while it is there.
    bool RefillFeeList();

    // The key of the row loaded into the fields, -1 when none is.
    qint64 LoadedKey() const { return m_loadedKey; }

    static QString NotLoadedMessage();

private:
    bool prepareSearch() override;
    void searchList() override;
    void closePickLists() override;
    void loadEntry(int row) override;
    void clearEntry() override;
    bool checkDay() override;
    bool checkRow() override;
    bool holdsRow(qint64 key) const override { return key == m_loadedKey; }
    qint64 insertRow(qz::db::Connection &conn) override;
    bool updateRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded) override;
    void afterSave(qint64 key) override;
    void refreshList() override;
    bool deleteRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion shown) override;
    void reopenAfterDelete(int row) override;

    void fillFeeList();
    bool currentSearch(CarPaySearch &search, bool tell);
    void readList(const CarPaySearch &search);
    CarPayRecord entry() const;
    // Reads the last search again, staying on `key` when it is listed, else on the first row.
    void reopenAt(qint64 key);

    CarPaySearch m_search;       // of the search running
    CarPaySearch m_lastSearch;
    bool m_searched = false;
    qint64 m_loadedKey = -1;
};
