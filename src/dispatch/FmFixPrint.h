#pragma once

#include "data/dispatch/DispatchSearch.h"
#include "dispatch/StatisticsBulk.h"
#include "data/dispatch/TaxInvoice.h"
#include "platform/db/Query.h"
#include "platform/report/RowSource.h"

#include <QWidget>

#include <memory>
#include <optional>

class StatisticsForm;
class StatisticsInvoice;
class StatisticsLists;
class StatisticsSheets;
class StatisticsStatements;

namespace qz::ui {
class DateEdit;
class TableWatch;
}

// The dispatch statistics window ("배차통계"): searches the dispatch rows of any
// period with its filters, totals them in the grid, marks the ticked rows collected
// or paid or deletes them, and is where every period output starts. Its widgets are
// the form's (StatisticsForm: the inputs, the grid and the panels, which it checks and
// reads as search conditions); the window runs the searches and hands them (or the
// ticked rows) to its outputs, one object per kind (StatisticsLists, StatisticsSheets,
// StatisticsStatements, StatisticsInvoice, StatisticsBulk); they never read its widgets.
class TFmFixPrint : public QWidget {
    Q_OBJECT
public:
    explicit TFmFixPrint(QWidget *parent = nullptr);
    ~TFmFixPrint() override;

    StatisticsForm *Form = nullptr;

    // When the grid's query is open it is closed and opened again, staying on the
    // row with the same ID; a closed grid stays closed. Errors are reported here.
    void ReopenGrid();
    // The issuing-company list (the firm's own record and its extra company names)
    // is read again, keeping the chosen company.
    void RefreshCompanyList();

    // Chooses the print kind and sets the window up for it; the openers choose 0.
    void SetRgPrintItemIndex(int index);

    // Checks the inputs and opens the grid query. False (after the message) when an
    // input is wrong; database errors pass on to the caller.
    bool BuildGridQuery();
    // Checks the inputs and gives the search of `output` (its statement and bound values);
    // nothing when an input is wrong (the user has been told).
    std::optional<qz::db::BoundSql> OutputSearch(DispatchOutput output = DispatchOutput::Other);

    // ---- datasets ----
    qz::db::Query qyTourSearch;   // the grid's rows

    // ---- handlers ----
    void btnPreviewClick();
    // Opens the record editor on the grid's row; when it closes, saved or not, the grid
    // is read again and stands on that row's ID.
    void GridCarFixDblClick();
    void GridCarFixTitleClick(int column);
    void SortByStartDay(bool descending);    // the title's pop-up menu
    void btnAllSelClick();
    void btnAllClsClick();
    void SbJobTimeClick();
    void btnBizAllMisuClick();
    void btnLogClick();
    // Bulk collection, payment and delete of the ticked rows.
    void btnSuKeumClick();
    void btnPayClick();
    void btnApp_SuKeumClick();
    void btnApp_payClick();
    void BtnDel2Click();

    // Transaction statements in the print preview: of the search ("거래명세서"), of the
    // ticked rows ("선택자료 거래명세서") and of the job site typed in EdJobSpot.
    void BtnPictureClick();
    void btnMagamClick();
    void JobSpotPrtClick();

    // A search is loaded and a row is ticked; else the message (nothingTicked when none is).
    bool TickedRowsReady(const QString &nothingTicked);
    // The ticked rows in the grid's order with every column, for a statement. The grid
    // ends on the last of them.
    qz::report::TableRows TickedStatementRows();

    // The list sheets: the period sheet (or, for print kinds 3 and 4, the vehicle expenses; on the
    // never-shown tabs the remittance sheet of the payment dates and the billing list), the sheet
    // by job site, and the grid to a spreadsheet (on the payment-date tab the remittance sheet).
    void BtnPrintClick();
    void btnJobSpotClick();
    void BtnExcelClick();
    // "실적신고": the sums per month, client and vehicle as the performance report sheet.
    void btnTaxClick();
    // Statements as page pictures: of the search ("JPG 변환") and of the ticked rows ("JPG").
    void RxSpeedButton1Click();
    void RxSpeedButton2Click();
    // The statement as a spreadsheet, and the owner sheets ("차주 전송자료" and its twin with
    // supply amount and tax).
    void RxSpeedButton3Click();
    void BtnSearchClick();
    void RxSpeedButton4Click();

    // "세금계산서": the tax invoice window over the search, for the client of EdBusiness.
    void btnTaxCalClick();
    // What that window is opened with; nothing (after the message) when it cannot be.
    std::optional<TaxInvoiceOpening> TaxInvoiceOpeningOfSearch();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ConnectHandlers();

    void ShowTotalReceivable();
    void ReadCompanyList(const QString &keepSaupNo);

    void TickAllRows(bool ticked, const QString &nothingThere);
    void BuildOwnerSheet(bool withTax);

    void RunMarking(StatisticsBulk::Action action, qz::ui::DateEdit *day, const QString &badDate);
    void RunBulk(StatisticsBulk::Action action, const QString &day);

    // The outputs, each over the search or the ticked rows this window hands it.
    std::unique_ptr<StatisticsLists> m_lists;
    std::unique_ptr<StatisticsSheets> m_sheets;
    std::unique_ptr<StatisticsStatements> m_statements;
    std::unique_ptr<StatisticsInvoice> m_invoice;
    std::unique_ptr<StatisticsBulk> m_bulk;

    bool m_shownOnce = false;
    qz::ui::TableWatch *m_gridWatch = nullptr;   // the dispatch rows the grid shows
    int m_gridReads = 0;                         // times the grid was read again (ReopenGrid)
};
