/*
 * Builds two printable list reports over a query the caller has already opened. One is the
 * insurance subscription list and the other is the premium payments of a period. Each constructor
 * fills a ListReportSetup with the titles and rows per page, and hands BuildListReport its
 * columns: heading, query field name, width in mm, alignment and a "#,0" mask for amounts. It then
 * binds the query's rows to the report and registers a start hook. When the report runs, the hook
 * fills the firm text in the footer and the printed date.
 */
#include "fleet/InsuranceReports.h"

#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/report/RowSource.h"
#include "registers/RuledList.h"

#include <QDate>

namespace {

void startWith(qz::report::Report &report, ListReportItems &items) {
    // The hook captures the items by reference; both constructors pass their own Items member,
    // which lives as long as the report beside it.
    report.onStart([&items](qz::report::Report &) {
        items.firm->setText(StartRuledList());
        // The date is taken when the report starts, not when it is built, and reads like "2024년
        // 05월 07일".
        items.date->setText(ReportDateText(qz::db::dateText(qz::os::today())));
    });
}

} // namespace

TFmPrBoHem::TFmPrBoHem(qz::db::Query &rows) {
    ListReportSetup setup;
    setup.reportTitle = QStringLiteral("보험가입현황 출력물");
    setup.title = QStringLiteral("보험 가입 현황");
    setup.rowsPerPage = RowsPerPage;
    setup.dateLabel = true;
    using qz::report::kLeft;
    // The widths add up to 30+22+22+22+26+26+22+40+30+37 = 277 mm, the width of landscape A4 (297
    // mm) less the default 10 mm side margins.
    Items = BuildListReport(QuickRep1, setup,
                            {Column(QStringLiteral("차량번호"), QStringLiteral("CARNO"), 30, kLeft),
                             Column(QStringLiteral("계약일자"), QStringLiteral("GYEYAKDATE"), 22, kLeft),
                             Column(QStringLiteral("보험시작일"), QStringLiteral("GIGANDATE1"), 22, kLeft),
                             Column(QStringLiteral("보험종료일"), QStringLiteral("GIGANDATE2"), 22, kLeft),
                             Column(QStringLiteral("보험계약자"), QStringLiteral("GYEYAKJA"), 26, kLeft),
                             Column(QStringLiteral("총보험료"), QStringLiteral("TOTALCOIN"), 26, Qt::AlignRight | Qt::AlignVCenter,
                              QStringLiteral("#,0")),
                             Column(QStringLiteral("보험분납일"), QStringLiteral("BUNNABDATE"), 22, kLeft),
                             Column(QStringLiteral("보험회사"), QStringLiteral("INSUCOMPANY"), 40, kLeft),
                             Column(QStringLiteral("보험사담당자"), QStringLiteral("INSUUSER"), 30, kLeft),
                             Column(QStringLiteral("보험사연락처"), QStringLiteral("INSUTEL"), 37, kLeft)});
    // The report reads its detail rows from the query passed in, at whatever state the caller
    // opened it with.
    QuickRep1.setRows(std::make_unique<qz::report::QueryRows>(rows));
    startWith(QuickRep1, Items);
}

TFmPrBoNapbuDate::TFmPrBoNapbuDate(qz::db::Query &rows) {
    ListReportSetup setup;
    setup.reportTitle = QStringLiteral("보험 납부일자 출력");
    setup.title = QStringLiteral("보험 납부일자 목록");
    // The 25 mm side margins leave 297 - 50 = 247 mm, exactly the sum 38+28+32+20+28+48+53 of the
    // columns below.
    setup.margins = QMarginsF(25, 10, 25, 10);
    setup.rowsPerPage = RowsPerPage;
    setup.dateLabel = true;
    using qz::report::kLeft;
    Items = BuildListReport(QuickRep1, setup,
                            {Column(QStringLiteral("차량번호"), QStringLiteral("CARNO"), 38, kLeft),
                             Column(QStringLiteral("납부일자"), QStringLiteral("YOUNGSUDATE"), 28, Qt::AlignCenter),
                             Column(QStringLiteral("납부금액"), QStringLiteral("NABBUMONEY"), 32, Qt::AlignRight | Qt::AlignVCenter,
                              QStringLiteral("#,0")),
                             Column(QStringLiteral("납부횟수"), QStringLiteral("IMSINAPBUCNT"), 20, Qt::AlignCenter),
                             Column(QStringLiteral("보험만기일"), QStringLiteral("GIGANDATE2"), 28, Qt::AlignCenter),
                             Column(QStringLiteral("보험회사"), QStringLiteral("INSUCOMPANY"), 48, kLeft),
                             Column(QStringLiteral("보험사연락처"), QStringLiteral("INSUTEL"), 53, kLeft)});
    QuickRep1.setRows(std::make_unique<qz::report::QueryRows>(rows));
    startWith(QuickRep1, Items);
}
