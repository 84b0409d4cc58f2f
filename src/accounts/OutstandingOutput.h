#pragma once

#include "data/accounts/Outstanding.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace qz::ui {
class DataGrid;
}

// The two outputs of every outstanding-balance summary: the printed list of 35 ruled
// rows a page with its totals at the foot of the last page, and the spreadsheet with
// a totals row. Both take the summary as its window holds it.

// A report form's texts.
struct OutstandingReportForm {
    QString className;          // "TFmPrTotalBiz"
    QString title;              // printed in the page header
    QStringList columnTitles;   // name, owed, settled, outstanding
};

OutstandingReportForm PrTotalBizForm();        // receivables from the dispatch records
OutstandingReportForm PrTotalBizSuppForm();    // payables from the dispatch records
OutstandingReportForm PrTotalForm();           // receivables against the collections ledger
OutstandingReportForm PrTotalSupplyForm();     // payables against the owner payments ledger

struct OutstandingTotals {
    qint64 owed = 0;
    qint64 settled = 0;
    qint64 outstanding = 0;
};

// "기간 : 2024-03-01 ∼ 2024-03-31" for a searched period; over all dates the day the
// search ran: "기간 : 전체 (2024-05-02 현재)".
QString OutstandingPeriodLabel(const DispatchPeriod &period, const QDate &searchedOn);

// The printed list: A4 portrait, a page header with the title, the period and the
// column titles in a ruled box, 35 ruled rows a page (the last page filled with empty
// ruled rows), the totals with the page number and the firm's name at the foot of the
// last page, and on the other pages a footer with the page number and the firm's name.
// `rows` has the summary's four fields, named in `fields` (name, owed, settled,
// outstanding); the report moves through it and leaves it at its end.
class TFmPrOutstanding {
public:
    TFmPrOutstanding(const OutstandingReportForm &form, qz::report::RowSource &rows, const QStringList &fields,
                     const OutstandingTotals &totals, const QString &periodLabel);

    const OutstandingReportForm &form() const { return m_form; }

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbGiGan = nullptr;
    qz::report::Text *QrLbRun = nullptr;
    qz::report::Text *QrLbOil = nullptr;
    qz::report::Text *QrLbCha = nullptr;
    qz::report::Text *QrLbUser = nullptr;
    qz::report::Text *QrLbUser2 = nullptr;

    static constexpr int RowsPerPage = 35;

private:
    void QuickRep1BeforePrint();

    OutstandingReportForm m_form;
};

// A summary window's spreadsheet.
struct OutstandingSheet {
    QString sheetName;      // "미수금현황"
    QString title;          // row 1, column 2
    QString numberFormat;   // of the amount columns
};

OutstandingSheet TotalBizSheet();
OutstandingSheet TotalBizSuppSheet();
OutstandingSheet TotalSheet();         // receivables against the collections ledger
OutstandingSheet TotalSupplySheet();   // payables against the owner payments ledger
OutstandingSheet TotalYongSheet();     // payables against the partner payments ledger

// The grid as the user sees it (its order, its columns where the user moved them) from
// row 4, one empty row, then "합계" under the names and each total under its own
// column. The caller
// has checked that the summary was searched and holds rows. True when it was written.
bool ExportOutstanding(QWidget *parent, const qz::ui::DataGrid &grid, const OutstandingSheet &sheet,
                       const OutstandingTotals &totals);
