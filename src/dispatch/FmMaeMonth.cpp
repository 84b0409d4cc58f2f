/*
 * Reads one year's figures per person and shows them as a sixteen-column table: the name, the
 * measure, twelve months, the monthly average and the total. A search clears the model, reads the
 * year's month figures and builds the rows with the chosen month count as the divisor for the
 * average. The preview, print and spreadsheet outputs all use the same rows. Each output first
 * checks the table through tableReady and is named after the year held from the last search.
 */
#include "dispatch/FmMaeMonth.h"

#include "export/ExcelExport.h"
#include "dispatch/FmPrMonth.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/Values.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QPushButton>

using qz::ui::MessageBox;
using performance::YearRow;

namespace {

// The table as the spreadsheet export writes it: every column under its name, the
// figures as numbers (an empty month as 0).
class YearExcelRows : public ExcelRows {
public:
    // The model is held by reference, so this object must not outlive it. BtnExcelClick uses it
    // only as a temporary for the duration of one export.
    explicit YearExcelRows(const YearTableModel &table) : m_table(table) {}
    int rowCount() const override { return m_table.rowCount(); }
    int columnCount() const override { return YearTableModel::kColumns; }
    QString title(int col) const override { return YearTableModel::ColumnName(col); }
    bool isNumber(int col) const override { return col >= 2; }
    QVariant value(int row, int col) const override {
        if (col == 0) return m_table.rows()[size_t(row)].name;
        if (col == 1) return performance::MeasureName(m_table.rows()[size_t(row)].measure);
        // An unset month is written as 0, while the grid shows it as an empty cell.
        return performance::ToDouble(m_table.figure(row, col).value_or(0));
    }

private:
    const YearTableModel &m_table;
};

} // namespace

// The reset brackets the swap so the view rereads every row. The table counts as open after any
// call, even one with no rows.
void YearTableModel::setRows(std::vector<YearRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_open = true;
    endResetModel();
}

void YearTableModel::clearRows() { setRows({}); }

// Column 2 gives "1월" and column 13 gives "12월". Column 14 is the average, and 15 or any higher
// column is "합계".
QString YearTableModel::ColumnName(int column) {
    if (column == 0) return QStringLiteral("성명");
    if (column == 1) return QStringLiteral("구분");
    if (column < 14) return QStringLiteral("%1월").arg(column - 1);
    return column == 14 ? QStringLiteral("월평균") : QStringLiteral("합계");
}

std::optional<qint64> YearTableModel::figure(int row, int column) const {
    const YearRow &r = m_rows[size_t(row)];
    // Column 2 maps to months[0]. Columns 0 and 1 and any column past 15 give no figure; the row
    // is not bounds-checked here.
    if (column >= 2 && column < 14) return r.months[size_t(column - 2)];
    if (column == 14) return r.average;
    if (column == 15) return r.total;
    return std::nullopt;
}

int YearTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int YearTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant YearTableModel::data(const QModelIndex &index, int role) const {
    // Only the row is checked here; an out-of-range column falls through figure() to an empty
    // text.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const YearRow &r = m_rows[size_t(index.row())];
    if (c == 0) return r.name;
    if (c == 1) return performance::MeasureName(r.measure);
    const std::optional<qint64> v = figure(index.row(), c);
    return v ? qz::report::formatMask(performance::ToDouble(*v), u"#,0.##") : QString();
}

QVariant YearTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows get no header text, and the grid hides its vertical header anyway.
    if (orientation == Qt::Horizontal) return ColumnName(section);
    return {};
}

TFMMaeMonth::TFMMaeMonth(QWidget *parent)
    : TYearMonthDialog({QStringLiteral("FMMaeMonth"), QStringLiteral("개인별 실적 현황"), 1268, QStringLiteral("해당 연도"),
                        QStringLiteral("cbMon"), QStringLiteral("월수")},
                       parent) {
    // The year box offers 2013 through 2045 with nothing selected until firstShown picks the
    // current year.
    for (int y = 2013; y <= 2045; ++y) cbYear_1->addItem(QString::number(y));
    cbYear_1->setCurrentIndex(-1);
    cbMon = secondBox();
    // The month count is the divisor for the average, from 1 to 12, and it must be chosen before a
    // search.
    for (int m = 1; m <= 12; ++m) cbMon->addItem(QString::number(m));
    cbMon->setCurrentIndex(-1);

    GridMonth = new qz::ui::GridView(this);
    GridMonth->setObjectName(QStringLiteral("GridMonth"));
    GridMonth->setModel(&RDMaeChul);
    GridMonth->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMonth->setSelectionMode(QAbstractItemView::SingleSelection);
    GridMonth->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMonth->verticalHeader()->hide();
    GridMonth->setColumnWidth(0, 90);
    GridMonth->setColumnWidth(1, 60);
    for (int c = 2; c < YearTableModel::kColumns; ++c) GridMonth->setColumnWidth(c, 90);
    // Freezing the first two columns keeps the name and measure in view while the months scroll.
    GridMonth->setFrozenColumns(2);
    setTable(GridMonth);
}

TFMMaeMonth::~TFMMaeMonth() = default;

// If the current year falls outside the listed range, findText returns -1 and the box stays empty.
void TFMMaeMonth::firstShown() { cbYear_1->setCurrentIndex(cbYear_1->findText(QString::number(qz::os::today().year()))); }

void TFMMaeMonth::btnSearchClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    // Only the month count is checked; the year is passed as the box's text.
    if (cbMon->currentIndex() < 0) {
        MessageBox::information(this, QStringLiteral("월평균을 산출하는데 포함시킬 월의 갯수를 입력하세요."));
        cbMon->setFocus();
        return;
    }
    const int monthCount = cbMon->currentText().toInt();
    const QString year = cbYear_1->currentText();
    // The button stays disabled until the search and its progress panel are done, so a second
    // click cannot start a search over this one.
    btnSearch->setEnabled(false);
    RDMaeChul.clearRows();
    {
        qz::ui::Progress progress(PlProcess, QStringLiteral("자료를 처리중.   잠시 대기하세요."), 1, {.frozen = GridMonth});
        // A failed search leaves the table empty, never half filled.
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            const std::vector<performance::MonthFigures> figures = performance::ReadMonthFigures(DM->AdoConnR, year);
            progress.step();
            RDMaeChul.setRows(performance::BuildYearTable(figures, monthCount));
        });
    }
    // The current cell is set to the first month of the first row, not to the name column.
    if (RDMaeChul.rowCount() > 0) GridMonth->setCurrentIndex(RDMaeChul.index(0, 2));
    btnSearch->setEnabled(true);
    // Outputs name the year that was searched, whatever the box shows later.
    m_searchedYear = year;
}

bool TFMMaeMonth::tableReady() { return TYearMonthDialog::tableReady(RDMaeChul.isOpen(), RDMaeChul.rowCount() > 0); }

void TFMMaeMonth::showReport(bool print) {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    if (!tableReady()) return;
    // Updates are paused and the current cell is restored, so the report leaves the grid where the
    // user had it.
    const QModelIndex kept = GridMonth->currentIndex();
    GridMonth->setUpdatesEnabled(false);
    qz::ui::runReported(this, [&] {
        // The form gets the year of the last search and the rows now in the model.
        TFMPrMonth form(m_searchedYear, RDMaeChul.rows());
        if (print) qz::report::printToDefaultPrinter(form.QuickRep1, this);
        else qz::report::preview(form.QuickRep1, this);
    });
    GridMonth->setUpdatesEnabled(true);
    GridMonth->setCurrentIndex(kept);
}

void TFMMaeMonth::btnPreviewClick() { showReport(false); }

void TFMMaeMonth::btnPrintClick() { showReport(true); }

void TFMMaeMonth::BtnExcelClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    if (!tableReady()) return;
    // The sheet name is the searched year followed by "년도 개인별 실적 현황".
    const QString name = m_searchedYear + QStringLiteral("년도") + QStringLiteral(" 개인별 실적 현황");
    const ExcelExport how = sheetNamed(name);
    const QModelIndex kept = GridMonth->currentIndex();
    ExportToExcel(this, YearExcelRows(RDMaeChul), how);
    GridMonth->setCurrentIndex(kept);
}
