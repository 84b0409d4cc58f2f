#include "dispatch/FmMaeMonth.h"

#include "export/ExcelExport.h"
#include "dispatch/FmPrMonth.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/Values.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using qz::ui::MessageBox;
using performance::YearRow;

namespace {

// The table as the spreadsheet export writes it: every column under its name, the
// figures as numbers (an empty month as 0).
class YearExcelRows : public ExcelRows {
public:
    explicit YearExcelRows(const YearTableModel &table) : m_table(table) {}
    int rowCount() const override { return m_table.rowCount(); }
    int columnCount() const override { return YearTableModel::kColumns; }
    QString title(int col) const override { return YearTableModel::ColumnName(col); }
    bool isNumber(int col) const override { return col >= 2; }
    QVariant value(int row, int col) const override {
        if (col == 0) return m_table.rows()[size_t(row)].name;
        if (col == 1) return performance::MeasureName(m_table.rows()[size_t(row)].measure);
        return performance::ToDouble(m_table.figure(row, col).value_or(0));
    }

private:
    const YearTableModel &m_table;
};

} // namespace

void YearTableModel::setRows(std::vector<YearRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_open = true;
    endResetModel();
}

void YearTableModel::clearRows() { setRows({}); }

QString YearTableModel::ColumnName(int column) {
    if (column == 0) return QStringLiteral("성명");
    if (column == 1) return QStringLiteral("구분");
    if (column < 14) return QStringLiteral("%1월").arg(column - 1);
    return column == 14 ? QStringLiteral("월평균") : QStringLiteral("합계");
}

std::optional<qint64> YearTableModel::figure(int row, int column) const {
    const YearRow &r = m_rows[size_t(row)];
    if (column >= 2 && column < 14) return r.months[size_t(column - 2)];
    if (column == 14) return r.average;
    if (column == 15) return r.total;
    return std::nullopt;
}

int YearTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int YearTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant YearTableModel::data(const QModelIndex &index, int role) const {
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
    if (orientation == Qt::Horizontal) return ColumnName(section);
    return {};
}

TFMMaeMonth::TFMMaeMonth(QWidget *parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMMaeMonth"));
    setWindowTitle(QStringLiteral("개인별 실적 현황"));
    setFont(qz::ui::Fonts::gulim(12));
    resize(1268, 771);

    cbYear_1 = NamedCombo(this, QStringLiteral("cbYear_1"));
    for (int y = 2013; y <= 2045; ++y) cbYear_1->addItem(QString::number(y));
    cbYear_1->setCurrentIndex(-1);
    cbMon = NamedCombo(this, QStringLiteral("cbMon"));
    for (int m = 1; m <= 12; ++m) cbMon->addItem(QString::number(m));
    cbMon->setCurrentIndex(-1);
    btnSearch = NamedButton(this, QStringLiteral("btnSearch"), QStringLiteral("검 색(F2)"));
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("미리 보기(&V)"));
    btnPrint = NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    btnClose = NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("종 료(F12)"));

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
    GridMonth->setFrozenColumns(2);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("해당 연도"), this));
    top->addWidget(cbYear_1);
    top->addWidget(new QLabel(QStringLiteral("월수"), this));
    top->addWidget(cbMon);
    top->addStretch();
    for (QPushButton *b : {btnSearch, btnPreview, btnPrint, BtnExcel, btnClose}) top->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(GridMonth, 1);

    PlProcess = new qz::ui::ProgressPanel(this, QStringLiteral("PlProcess"));
    PlDisplay = qz::ui::makeTimedNote(this, QStringLiteral("검색버튼을 누르면 자료가 불러옵니다."), &Timer1);
    connect(Timer1, &QTimer::timeout, PlDisplay, &QWidget::hide);

    connect(btnSearch, &QPushButton::clicked, this, &TFMMaeMonth::btnSearchClick);
    connect(btnPreview, &QPushButton::clicked, this, &TFMMaeMonth::btnPreviewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFMMaeMonth::btnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TFMMaeMonth::BtnExcelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { btnSearchClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);
}

TFMMaeMonth::~TFMMaeMonth() = default;

void TFMMaeMonth::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    cbYear_1->setCurrentIndex(cbYear_1->findText(QString::number(qz::os::today().year())));
    qz::ui::showTimedNote(PlDisplay, Timer1);
}

void TFMMaeMonth::btnSearchClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionSearchAgainMessage())) return;
    if (cbMon->currentIndex() < 0) {
        MessageBox::information(this, QStringLiteral("월평균을 산출하는데 포함시킬 월의 갯수를 입력하세요."));
        cbMon->setFocus();
        return;
    }
    const int monthCount = cbMon->currentText().toInt();
    const QString year = cbYear_1->currentText();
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
    if (RDMaeChul.rowCount() > 0) GridMonth->setCurrentIndex(RDMaeChul.index(0, 2));
    btnSearch->setEnabled(true);
    // Outputs name the year that was searched, whatever the box shows later.
    m_searchedYear = year;
}

bool TFMMaeMonth::tableReady() {
    if (!RDMaeChul.isOpen()) {
        MessageBox::information(this, QStringLiteral("먼저 자료를 불러오세요"));
        return false;
    }
    if (RDMaeChul.rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요"));
        btnSearch->setFocus();
        return false;
    }
    return true;
}

void TFMMaeMonth::showReport(bool print) {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    if (!tableReady()) return;
    const QModelIndex kept = GridMonth->currentIndex();
    GridMonth->setUpdatesEnabled(false);
    qz::ui::runReported(this, [&] {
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
    const QString name = m_searchedYear + QStringLiteral("년도") + QStringLiteral(" 개인별 실적 현황");
    ExcelExport how;
    how.sheetName = name;
    how.title = name;
    how.titleColumn = 5;
    how.cutTitles = false;
    const QModelIndex kept = GridMonth->currentIndex();
    ExportToExcel(this, YearExcelRows(RDMaeChul), how);
    GridMonth->setCurrentIndex(kept);
}
