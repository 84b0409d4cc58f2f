#pragma once

#include "data/accounts/Outstanding.h"
#include "accounts/OutstandingOutput.h"
#include "platform/db/Query.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class SummaryList;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
class ProgressPanel;
class RadioGroup;
} // namespace qz::ui

// What one outstanding-balance summary is made of: where its amounts come from, the
// names of its summary fields, its captions, its report form and its spreadsheet.
struct OutstandingWindowSetup {
    QString objectName;            // "FmTotalBiz"
    QString caption;               // "거래처별 미수금 현황"
    // The summary table's fields: name, owed, settled, outstanding ("거래처명", "매출액" ...).
    QStringList fields;
    QStringList gridTitles;        // the grid's four column titles
    QString footerLabel;           // under the names: "총계" / "합계"
    QStringList totalLabels;       // labels of the three total edits
    QString settledTotalName = QStringLiteral("CeSuKeumHap");   // the middle total edit
    QString searchLabel;           // "거래처명 찾기"
    bool period = true;            // "전체" / "배차일자별" and the two dates
    bool vatOption = false;        // "Vat포함", not ticked when the window opens
    QString vatCaptionOn, vatCaptionOff;   // the page caption as the box says
    // The sources for the chosen period and the box.
    std::function<OutstandingSource(const DispatchPeriod &period, bool withVat)> source;
    // The tables its sources read: a commit that changes one makes an open summary search again.
    QStringList tables;
    std::optional<OutstandingReportForm> report;   // none: the print button is disabled
    OutstandingSheet sheet;
};

// A summary of what each party owes or is owed:
// a search over every party, the rows in Korean name order with their totals, the
// printed list and the spreadsheet. The window only reads. A search that fails keeps
// the rows and totals of the one before, so a print or an export never mixes two.
class TFmOutstanding : public QDialog {
    Q_OBJECT
public:
    ~TFmOutstanding() override;

    const OutstandingWindowSetup &setup() const { return m_setup; }

    void SearchBtnClick();            // OutstandingSearch: the button, F2, on show, "Vat포함"
    void BtnPrintClick();
    void BtnExcelClick();
    void rg1Click();
    void rg2Click();
    void cbVatClick();
    void SearchEditKeyPress();        // Enter in the name search
    // The opener's "Vat포함" choice, handed over before the window is first shown:
    // ticks or clears the box and captions the page to match, in navy. No search.
    void HandOverVat(bool withVat);
    void Timer1Timer();

    // The period the last search covered (all dates: empty), and the day it ran.
    const DispatchPeriod &SearchedPeriod() const { return m_searchedPeriod; }
    // Whether a search has filled the summary table.
    bool Searched() const { return RdJaeKo.isOpen(); }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    qz::ui::RadioGroup *rg1 = nullptr;
    qz::ui::RadioGroup *rg2 = nullptr;
    qz::ui::DateEdit *DeGiGan_1 = nullptr;
    QLabel *Label19 = nullptr;
    qz::ui::DateEdit *DeGiGan_2 = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *BtnExcel = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnClose = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *SearchEdit = nullptr;
    QCheckBox *cbVat = nullptr;
    SummaryList *List = nullptr;       // GridJaeKo over RdJaeKo, the name search
    qz::ui::DataGrid *GridJaeKo = nullptr;
    qz::ui::MoneyEdit *CeRunHap = nullptr;
    qz::ui::MoneyEdit *CeSuKeumHap = nullptr;
    qz::ui::MoneyEdit *CeChaHap = nullptr;
    QLabel *Panel3 = nullptr;
    QTimer *Timer1 = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;
    QLabel *LbProcess = nullptr;       // the panel's text
    QProgressBar *PbProce = nullptr;   // the panel's bar

    // The summary table: name, owed, settled, outstanding, in name order.
    qz::db::Query RdJaeKo;

protected:
    TFmOutstanding(const OutstandingWindowSetup &setup, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    bool runSearch(bool probe);
    void fill(const OutstandingResult &result);
    bool outputReady(const QString &lostMessage);
    void refreshAfterChange();

    OutstandingWindowSetup m_setup;
    DispatchPeriod m_searchedPeriod;
    QDate m_searchedOn;
    bool m_shown = false;
};
