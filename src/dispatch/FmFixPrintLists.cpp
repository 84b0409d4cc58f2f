// The list outputs of the statistics window: the period sheet (or the vehicle expenses of the
// never-shown print kinds 3 and 4), the sheet by job site and the grid's spreadsheet.

#include "dispatch/DispatchSheets.h"
#include "dispatch/FmFixPrint.h"
#include "common/ExcelExport.h"
#include "common/GridExcel.h"
#include "platform/db/Formats.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/WindowOpen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

using qz::ui::MessageBox;

namespace {

// The grid's rows for the spreadsheet: every column, hidden ones too, in the order the user
// gave them; a ticked VAT box as "√", the remarks on one line, the total receivable column
// empty (its footer carries the value).
class DispatchGridRows : public ExcelRows {
public:
    // Every call forwards to the rows built from the grid. Only value() rewrites cells, and it
    // picks them by the column's field name, so each rewrite follows its column wherever the user
    // dragged it.
    explicit DispatchGridRows(const qz::ui::DataGrid &grid) : m_grid(ExcelRowsOfGrid(grid, true)) {}

    int rowCount() const override { return m_grid->rowCount(); }
    int columnCount() const override { return m_grid->columnCount(); }
    QString title(int col) const override { return m_grid->title(col); }
    bool isNumber(int col) const override { return m_grid->isNumber(col); }
    QString field(int col) const override { return m_grid->field(col); }

    QVariant value(int row, int col) const override {
        const QString f = field(col);
        if (f == u"CVAT" || f == u"PAYVAT") {
            const QVariant v = m_grid->value(row, col);
            // A null or zero value gives an empty cell, and any other integer, such as 1 or -1,
            // gives the tick. A text that is not a number reads as 0, so it stays empty.
            return !v.isNull() && v.toLongLong() != 0 ? QVariant(QStringLiteral("√")) : QVariant();
        }
        if (f == u"JANKEUM") return {};
        if (f == u"BIGO") {
            QString memo = m_grid->value(row, col).toString().trimmed();
            // Only CR LF pairs become a space, so "a\r\nb " ends as "a b"; a lone line feed stays
            // in the cell.
            memo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            return memo.trimmed();
        }
        return m_grid->value(row, col);
    }

private:
    std::unique_ptr<ExcelRows> m_grid;
};

} // namespace

void TFmFixPrint::BtnPrintClick() {
    const int kind = RgPrint->itemIndex();
    // Kinds 3 and 4 hand off to the expense window and return without touching the panel. The
    // window groups by WorkDay for kind 3 and by CarNo for kind 4. The car caption uses the same
    // precedence as the filter: one car number first, then company or private class, else all
    // cars.
    if (kind == 3 || kind == 4) {
        // The call serves as the input check here: a missing car number or a missing expense item
        // stops before any window opens. The statement handed over is built again below from the
        // same filter.
        if (!BuildExpenseQuery()) return;
        const QString first = DeGiGan1->dateText(), last = DeGiGan2->dateText();
        QString car = QStringLiteral("차량 : 전체");
        if (RgCar->itemIndex() == 1) car = QStringLiteral("차량 : ") + EdCarNo->text().trimmed();
        else if (RgCarKubun->itemIndex() == 1) car = QStringLiteral("차량 : 회사(전체)");
        else if (RgCarKubun->itemIndex() == 2) car = QStringLiteral("차량 : 자가(전체)");
        // The expense report belongs to the cost windows; it prints the rows of this query,
        // handed over as its statement and parameters.
        const BoundSql sql = ExpenseOutputSql(CurrentExpenseFilter(), kind);
        // The bound parameters become a name-to-value map so the other window gets them as plain
        // data; a repeated name keeps its last value.
        QVariantMap params;
        for (const auto &[name, value] : sql.params) params.insert(name, value);
        const bool opened = qz::app::OpenWindow(QStringLiteral("TFmPrCarFee"),
                                                {{QStringLiteral("sql"), sql.sql},
                                                 {QStringLiteral("params"), params},
                                                 {QStringLiteral("period"), QStringLiteral("기간 : %1 ~ %2").arg(first, last)},
                                                 {QStringLiteral("car"), car},
                                                 {QStringLiteral("group"), kind == 3 ? QStringLiteral("WorkDay") : QStringLiteral("CarNo")},
                                                 {QStringLiteral("printDirect"), true}});
        // If the window fails to open, only this message appears; nothing is printed here instead.
        if (!opened) MessageBox::information(this, QStringLiteral("\"차량 기타경비 현황\" 출력 화면을 열 수 없습니다."));
        return;
    }

    ShowPanel1(true);
    if (!BuildOutputQuery(DispatchOutput::Print)) return;
    qz::report::QueryRows rows(QyTemp);
    // The pay-day period prints the remittance form. The other periods print the period sheet,
    // dated by the request date for the request-day period and otherwise by the dispatch start
    // date.
    if (SelectedPeriod() == PeriodOf::PayDay) {
        TFmPrCarSongKeum remittance(rows);
        ShowPanel1(false);
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { qz::report::preview(remittance.QuickRep1, this); });
        return;
    }
    TFmPrCarPrev form(rows);
    if (SelectedPeriod() == PeriodOf::RequestDay) form.setDateColumn(QStringLiteral("청구일자"), QStringLiteral("ReqDay"));
    else form.setDateColumn(QStringLiteral("배차일자"), QStringLiteral("StartDay"));
    ShowPanel1(false);
    // The period and car captions are hidden on the period sheet, which sets neither of them.
    form.QrLbGiGan->setVisible(false);
    form.QrLbCar->setVisible(false);
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { qz::report::preview(form.QuickRep1, this); });
}

void TFmFixPrint::btnJobSpotClick() {
    ShowPanel1(true);
    if (!BuildOutputQuery(DispatchOutput::JobSpot)) return;
    qz::report::QueryRows rows(QyTemp);
    TFmPrCarJobSpot form(rows);
    const QString party = EdBusiness->text();
    // The period label is reused as the site caption: "ABC" shows "ABC 현장", and a blank or
    // spaces-only name hides the label.
    form.QrLbGiGan->setText(party + QStringLiteral(" 현장"));
    form.QrLbGiGan->setVisible(!party.trimmed().isEmpty());
    ShowPanel1(false);
    form.QrLbCar->setVisible(false);
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { qz::report::preview(form.QuickRep1, this); });
}

// A criterion that is not chosen keeps the filter's default. The car number is used only when
// RgCar is on 1, the item only when CheckBox1 is ticked, and class index 0 means every class.
// BuildExpenseQuery and the handoff in BtnPrintClick both build from this filter, so they describe
// the same rows.
ExpenseFilter TFmFixPrint::CurrentExpenseFilter() const {
    ExpenseFilter f;
    f.firstDay = DeGiGan1->dateText();
    f.lastDay = DeGiGan2->dateText();
    if (RgCar->itemIndex() == 1) f.carNo = EdCarNo->text().trimmed();
    if (CheckBox1->isChecked()) f.item = EdCarUser->text().trimmed();
    if (RgCarKubun->itemIndex() == 1) f.carClass = QStringLiteral("회사");
    else if (RgCarKubun->itemIndex() == 2) f.carClass = QStringLiteral("자가");
    f.ownerId = DispatchRowOwner();
    return f;
}

bool TFmFixPrint::BuildExpenseQuery() {
    // The query is closed before the checks, so a refused input leaves no rows from an earlier
    // output in QyTemp.
    QyTemp.close();
    if (!CheckInputs(QStringLiteral("차량번호를 입력하세요"),
                     QStringLiteral("기타경비를 입력하세요!\r\r기타경비로 검색하지 않을려면 체크를 해제시켜 주세요.")))
        return false;
    return OpenOutputQuery(ExpenseOutputSql(CurrentExpenseFilter(), RgPrint->itemIndex()));
}

void TFmFixPrint::BtnExcelClick() {
    if (!qz::app::ProbeConnection(this, QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요."))) return;
    // The pay-day export runs its own query and needs no search. Every other period exports the
    // grid, so the search must be open and hold rows.
    if (SelectedPeriod() == PeriodOf::PayDay) {
        ExportRemittanceSheet();
        return;
    }
    if (!qyTourSearch.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 호출하세요."));
        return;
    }
    if (qyTourSearch.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    const DispatchGridRows rows(*GridCarFix);
    ExcelExport how;
    how.sheetName = QStringLiteral("배차자료");
    how.title = QStringLiteral("배차리스트");
    how.titleColumn = 7;
    // The total row: each footer under its own column, wherever the user moved it.
    const qz::ui::GridModel *m = GridCarFix->model();
    how.totalRow = QVariantList(rows.columnCount());
    how.totalRow[0] = QStringLiteral("   합 계 ");
    // For each export column, this finds the model column with the same field. JANKEUM takes its
    // footer text parsed as an amount, and an empty or unparsable footer leaves the cell empty.
    // Sum footers take their sum, and other footer kinds stay empty. A footer under the first
    // export column would replace the "합 계" label.
    for (int c = 0; c < rows.columnCount(); ++c) {
        const QString f = rows.field(c);
        for (int logical = 0; logical < m->columnCount(); ++logical) {
            if (m->column(logical).field != f) continue;
            if (f == u"JANKEUM") {
                const QString receivable = m->footerText(logical);
                if (const auto won = qz::db::parseWon(receivable); won && !receivable.trimmed().isEmpty()) how.totalRow[c] = *won;
            } else if (m->column(logical).footer == qz::ui::FooterKind::Sum) {
                how.totalRow[c] = m->footerSum(logical);
            }
        }
    }
    ExportToExcel(this, rows, how);
}

void TFmFixPrint::ExportRemittanceSheet() {
    if (!BuildOutputQuery(DispatchOutput::Print)) return;
    QString firm;
    // The firm name is read before any file is written; if the read fails, nothing is exported.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { firm = DM->FirmName(); })) return;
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
    const int pay = QyTemp.fieldIndex(QStringLiteral("PAYKEUM"));
    // The total is summed from QyTemp's PAYKEUM cells as money, the same rows the sheet writes.
    for (int r = 0; r < QyTemp.rowCount(); ++r) total += QyTemp.at(r, pay).asMoney();
    ExcelExport how;
    how.sheetName = QStringLiteral("송금내역서");
    how.title = QStringLiteral("일일 송금 내역서");
    how.titleColumn = 4;
    how.numberFormat = QStringLiteral("#,0");
    // Seven cells, one per column above: the label under 지급일자 and the total under 금액, the sixth
    // column.
    how.totalRow = {QStringLiteral("     계   "), QVariant(), QVariant(), QVariant(), QVariant(), total, QVariant()};
    ExportToExcel(this, QyTemp, columns, how);
}
