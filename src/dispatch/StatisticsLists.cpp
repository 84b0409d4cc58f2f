/*
 * Builds the list outputs of the window. The period sheet, the job-site sheet and the expense
 * report each open the search first; of the two spreadsheets, one is built from the grid's own
 * rows and the other from the search. Previews and database steps run inside the guard, which
 * reports their failures. Each path that reads rows tells the window before its preview or report
 * appears.
 */
#include "dispatch/StatisticsLists.h"

#include "dispatch/DispatchSheets.h"
#include "export/ExcelExport.h"
#include "export/GridExcel.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/WindowOpen.h"

#include <QLabel>
#include <QVariantMap>

using qz::ui::MessageBox;

namespace {

// The grid's rows for the spreadsheet: every column, hidden ones too, in the order the user
// gave them; a ticked VAT box as "√", the remarks on one line, the total receivable column
// empty (its footer carries the value).
class DispatchGridRows : public ExcelRows {
public:
    // With true, ExcelRowsOfGrid gives every column, hidden ones too, in the user's order; this
    // class only rewrites a few values on top of it.
    explicit DispatchGridRows(const qz::ui::DataGrid &grid) : m_grid(ExcelRowsOfGrid(grid, true)) {}

    int rowCount() const override { return m_grid->rowCount(); }
    int columnCount() const override { return m_grid->columnCount(); }
    QString title(int col) const override { return m_grid->title(col); }
    bool isNumber(int col) const override { return m_grid->isNumber(col); }
    QString field(int col) const override { return m_grid->field(col); }

    QVariant value(int row, int col) const override {
        const QString f = field(col);
        // A VAT field shows √ when it is non-null and non-zero: 1 gives √, while 0 or null gives
        // an empty cell.
        if (f == u"CVAT" || f == u"PAYVAT") {
            const QVariant v = m_grid->value(row, col);
            return !v.isNull() && v.toLongLong() != 0 ? QVariant(QStringLiteral("√")) : QVariant();
        }
        // Every row leaves the receivable cell empty; GridSheet fills its total from the footer
        // instead.
        if (f == u"JANKEUM") return {};
        if (f == u"BIGO") {
            QString memo = m_grid->value(row, col).toString().trimmed();
            // Line-break pairs inside a memo become single spaces, so "a\r\nb" reads "a b".
            memo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            return memo.trimmed();
        }
        return m_grid->value(row, col);
    }

private:
    std::unique_ptr<ExcelRows> m_grid;
};

} // namespace

void StatisticsLists::PeriodSheet(const qz::db::BoundSql &search, PeriodOf period) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return;
    qz::report::QueryRows rows(found);
    // A payment-date period prints the remittance form and returns before the period form is
    // built.
    if (period == PeriodOf::PayDay) {
        TFmPrCarSongKeum remittance(rows);
        RowsRead();
        qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] { qz::report::preview(remittance.QuickRep1, m_host.window); });
        return;
    }
    TFmPrCarPrev form(rows);
    // Request-day periods label the date column 청구일자 over ReqDay; every other kind uses 배차일자 over
    // StartDay.
    if (period == PeriodOf::RequestDay) form.setDateColumn(QStringLiteral("청구일자"), QStringLiteral("ReqDay"));
    else form.setDateColumn(QStringLiteral("배차일자"), QStringLiteral("StartDay"));
    // The window hears the rows were read only after the form is built on them, just before the
    // preview.
    RowsRead();
    form.QrLbGiGan->setVisible(false);
    form.QrLbCar->setVisible(false);
    qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] { qz::report::preview(form.QuickRep1, m_host.window); });
}

void StatisticsLists::JobSpotSheet(const qz::db::BoundSql &search, const QString &party) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return;
    qz::report::QueryRows rows(found);
    TFmPrCarJobSpot form(rows);
    form.QrLbGiGan->setText(party + QStringLiteral(" 현장"));
    // The heading shows only when party is not blank; a party of "  " hides it, even though the
    // text was set.
    form.QrLbGiGan->setVisible(!party.trimmed().isEmpty());
    RowsRead();
    form.QrLbCar->setVisible(false);
    qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] { qz::report::preview(form.QuickRep1, m_host.window); });
}

void StatisticsLists::ExpenseReport(const qz::db::BoundSql &search, const ExpenseHeading &heading) {
    {
        // Nothing to print is said here, as the other lists say it.
        qz::db::Query found(DM->AdoConnR);
        // This query only checks that rows exist and is dropped at the end of the block; the
        // report gets the search itself as its statement.
        if (!OpenSearch(search, found)) return;
    }
    // byDay sends the group WorkDay, otherwise CarNo; printDirect asks the report to print
    // straight away.
    const bool opened = qz::app::OpenWindow(QStringLiteral("TFmPrCarFee"),
                                            {{QStringLiteral("search"), QVariant::fromValue(search)},
                                             {QStringLiteral("period"), heading.period},
                                             {QStringLiteral("car"), heading.car},
                                             {QStringLiteral("group"), heading.byDay ? QStringLiteral("WorkDay") : QStringLiteral("CarNo")},
                                             {QStringLiteral("printDirect"), true}});
    // A false return from the window opener is the only failure this method reports itself.
    if (!opened) MessageBox::information(m_host.window, QStringLiteral("\"차량 기타경비 현황\" 출력 화면을 열 수 없습니다."));
}

void StatisticsLists::GridSheet(const qz::ui::DataGrid &grid) {
    const DispatchGridRows rows(grid);
    ExcelExport how;
    how.sheetName = QStringLiteral("배차자료");
    how.title = QStringLiteral("배차리스트");
    how.titleColumn = 7;
    // The total row: each footer under its own column, wherever the user moved it.
    const qz::ui::GridModel *m = grid.model();
    // There is one cell per exported column, with the label in the first; a column without a sum
    // footer stays null.
    how.totalRow = QVariantList(rows.columnCount());
    how.totalRow[0] = QStringLiteral("   합 계 ");
    for (int c = 0; c < rows.columnCount(); ++c) {
        const QString f = rows.field(c);
        // Columns are matched by field name, because the export follows the user's column order,
        // not the model's.
        for (int logical = 0; logical < m->columnCount(); ++logical) {
            if (m->column(logical).field != f) continue;
            if (f == u"JANKEUM") {
                const QString receivable = m->footerText(logical);
                // The receivable footer is display text. It is parsed back into won and kept only
                // when it parses and is not blank.
                if (const auto won = qz::db::parseWon(receivable); won && !receivable.trimmed().isEmpty()) how.totalRow[c] = *won;
            } else if (m->column(logical).footer == qz::ui::FooterKind::Sum) {
                // Any other column takes its footer only when that footer is a sum.
                how.totalRow[c] = m->footerSum(logical);
            }
        }
    }
    ExportToExcel(m_host.window, rows, how);
}

void StatisticsLists::RemittanceSheet(const qz::db::BoundSql &search) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return;
    QString firm;
    // The firm name is read inside the guard; if reading fails, the guard reports it and nothing
    // is exported.
    if (!qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] { firm = DM->FirmName(); })) return;
    const auto text = [](const char *field, const char16_t *title) {
        return ExcelColumn{QString::fromLatin1(field), QString::fromUtf16(title), ExcelCells::Text};
    };
    std::vector<ExcelColumn> columns = {text("PAYDAY", u"지급일자"), text("CARNO", u"차량번호"), text("BANK", u"은행"),
                                        text("ACCNO", u"계좌번호"), text("NAME", u"이름"),
                                        {QStringLiteral("PAYKEUM"), QStringLiteral("금액"), ExcelCells::Number}};
    // The paying account is the firm's own.
    columns.push_back({QString(), QStringLiteral("출금계좌"), ExcelCells::Text, QString(),
                       [firm](const qz::db::Query &, int) { return QVariant(firm); }});
    qint64 total = 0;
    const int pay = found.fieldIndex(QStringLiteral("PAYKEUM"));
    // PAYKEUM values of 30000 and 20000 give a total of 50000.
    for (int r = 0; r < found.rowCount(); ++r) total += found.at(r, pay).asMoney();
    ExcelExport how;
    how.sheetName = QStringLiteral("송금내역서");
    how.title = QStringLiteral("일일 송금 내역서");
    how.titleColumn = 4;
    how.numberFormat = QStringLiteral("#,0");
    // The total sits at index 5, under the amount column; the other cells stay empty.
    how.totalRow = {QStringLiteral("     계   "), QVariant(), QVariant(), QVariant(), QVariant(), total, QVariant()};
    ExportToExcel(m_host.window, found, columns, how);
}
