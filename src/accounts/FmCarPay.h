#pragma once

#include "accounts/CarPay.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class VehicleLookup;

namespace qz::ui {
class DataGrid;
class DateEdit;
class ItemCombo;
class MoneyEdit;
} // namespace qz::ui

// "지급 내역": the monthly payment items per vehicle (table CarPay), listed by
// settlement month or by entry-day period, added, changed and deleted one row at a
// time. The items come from the code list CarPayList.
//
// A change writes the row that was loaded into the fields, and only while that row
// is still the list's current one; a change or delete of a row that another PC
// deleted meanwhile writes nothing, says so and reads the list again.
class TFmCarPay : public QWidget {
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
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *BtnPrint = nullptr;      // never shown, never enabled
    QCheckBox *CbMiSaYong = nullptr;

    // Entry panel
    qz::ui::DateEdit *DeWorkDay = nullptr;
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    QComboBox *cbBalyear1 = nullptr;
    QComboBox *cbBalmonth1 = nullptr;
    qz::ui::ItemCombo *CbFeeList = nullptr;
    QToolButton *Sb_AsGoJang = nullptr;
    qz::ui::MoneyEdit *CeFee = nullptr;
    QLineEdit *EdFeeContent = nullptr;
    QLineEdit *EdMemo = nullptr;
    QPushButton *btnASave = nullptr;
    QPushButton *BtnESave = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnDel = nullptr;

    qz::ui::DataGrid *GridCarFix = nullptr;
    VehicleLookup *Lookup = nullptr;          // EdCarNo / EdCarName
    VehicleLookup *SearchLookup = nullptr;    // EdCarNumber

    qz::db::Query QyCarFix;
    qz::db::Query ADOQuery1;

    bool ReconnectPending = false;
    // Set when the items could not be read at creation: each search tries again.
    bool ItemsNotLoaded = false;

    void BtnSearchClick();
    // Both save buttons; the sender decides. True when the row was written.
    bool btnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();
    void GridCarFixDblClick();
    void Sb_AsGoJangClick();
    // The code list changed: its items again, the chosen one kept while it is there.
    bool RefillFeeList();

    // The key of the row loaded into the fields, -1 when none is.
    qint64 LoadedKey() const { return m_loadedKey; }

    static QString RowGoneMessage();
    static QString NotLoadedMessage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillFeeList();
    bool currentSearch(CarPaySearch &search, bool tell);
    void openList(const CarPaySearch &search);
    void loadCurrentRow();
    void clearFields();
    qint64 currentKey() const;
    // Reads the last search again, staying on `key` when it is listed, else on the first row.
    void reopenAt(qint64 key);
    bool worksHere() const;

    CarPaySearch m_lastSearch;
    bool m_searched = false;
    qint64 m_loadedKey = -1;
    bool m_shown = false;
    bool m_opening = false;
};
