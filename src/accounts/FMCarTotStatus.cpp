/*
 * Shows one vehicle's deduction statement for one month, read only. SearchBtnClick reads a
 * DeductionStatement through ReadDeductionStatement, and fill copies its lines into the local
 * query RdJaeKo behind MaeIbGrid, its totals into the three read-only money edits, and the
 * statement itself into m_statement. Preview, print and Excel export work only from that kept
 * statement and the open query. A change to the vehicle number, year or month drops the statement
 * and clears the grid and totals. A TableWatch on CARPAY, CARFEE and CAR reads the kept statement
 * again, and m_filling makes dropStatement do nothing while fill runs.
 */
#include "accounts/FMCarTotStatus.h"

#include "accounts/DeductionSheet.h"
#include "accounts/FmPrCarTotal.h"
#include "accounts/MonthCombos.h"
#include "export/ExcelExport.h"
#include "export/GridExcel.h"
#include "registers/VehicleLookup.h"
#include "platform/report/Layout.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/Progress.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {


// Builds one of the read-only total boxes. Negatives are allowed because ceChaHap shows paid minus
// deducted, which is below zero whenever more is deducted than paid.
qz::ui::MoneyEdit *totalEdit(QWidget *parent, const QString &name) {
    auto *e = new qz::ui::MoneyEdit(parent);
    e->setObjectName(name);
    e->setNegativeAllowed(true);
    e->setReadOnly(true);
    return e;
}

} // namespace

// RdJaeKo is bound to the read connection, and WA_DeleteOnClose makes closing the window destroy
// it.
TFMCarTotStatus::TFMCarTotStatus(QWidget *parent) : QWidget(parent), RdJaeKo(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMCarTotStatus"));
    setWindowTitle(QStringLiteral("차량 발송용 공제내역서"));
    setFont(qz::ui::Fonts::gulim(12));

    cbYear = NamedCombo(this, QStringLiteral("cbYear"));
    cbMonth = NamedCombo(this, QStringLiteral("cbMonth"));
    EdCarNo = new QLineEdit(this);
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    // The limit counts bytes, not characters, so a name in Hangul fits fewer characters than one
    // in Latin letters.
    qz::ui::limitBytes(EdCarNo, 30);
    EdCarName = new QLineEdit(this);
    EdCarName->setObjectName(QStringLiteral("EdCarName"));
    qz::ui::limitBytes(EdCarName, 30);
    edWorkSpot = new QLineEdit(this);
    edWorkSpot->setObjectName(QStringLiteral("edWorkSpot"));
    edWorkSpot->hide();
    edBoss = new QLineEdit(this);
    edBoss->setObjectName(QStringLiteral("edBoss"));
    edBoss->hide();
    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    cePayHap = totalEdit(this, QStringLiteral("cePayHap"));
    ceGongJaeHap = totalEdit(this, QStringLiteral("ceGongJaeHap"));
    ceChaHap = totalEdit(this, QStringLiteral("ceChaHap"));
    SearchBtn = NamedButton(this, QStringLiteral("SearchBtn"), QStringLiteral("검 색(F2)"));
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("미리 보기(&V)"));
    btnPrint = NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("종 료(F12)"));

    MaeIbGrid = new qz::ui::DataGrid(this);
    MaeIbGrid->setObjectName(QStringLiteral("MaeIbGrid"));
    // The footer sums the two amount columns; the title column carries the "합 계" label.
    MaeIbGrid->setColumns({GridColumn::text(QStringLiteral("JEOGYO"), QStringLiteral("적요"), 200)
                               .align(Qt::AlignCenter)
                               .footerLabel(QStringLiteral("합 계")),
                           GridColumn::money(QStringLiteral("PAYHAP"), QStringLiteral("지급액"), 300).sum(),
                           GridColumn::money(QStringLiteral("GONGJAEHAP"), QStringLiteral("공제액"), 300).sum()});
    // Clicking a title does not reorder the grid, so the lines keep the statement's order.
    MaeIbGrid->setSortingByTitle(false);
    MaeIbGrid->setQuery(&RdJaeKo);
    PaintCurrentRowHighlighted(MaeIbGrid);
    PlDisplay = new qz::ui::ProgressPanel(this, QStringLiteral("PlDisplay"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("공제 년월"), this));
    top->addWidget(cbYear);
    top->addWidget(cbMonth);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("차량번호"), this));
    top->addWidget(EdCarNo);
    top->addWidget(new QLabel(QStringLiteral("차     명"), this));
    top->addWidget(EdCarName);
    top->addWidget(CbMiSaYong);
    top->addStretch();
    for (QPushButton *b : {SearchBtn, btnPreview, btnPrint, BtnExcel, BitBtn2}) top->addWidget(b);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("지급액합"), this));
    totals->addWidget(cePayHap);
    totals->addWidget(new QLabel(QStringLiteral("공제액합"), this));
    totals->addWidget(ceGongJaeHap);
    totals->addWidget(new QLabel(QStringLiteral("지급액합-공제액합"), this));
    totals->addWidget(ceChaHap);
    totals->addStretch();
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(top);
    main->addWidget(MaeIbGrid, 1);
    main->addLayout(totals);

    // Enter in either vehicle edit looks the number up.
    Lookup = new VehicleLookup(VehicleLookup::Kind::Deduction, EdCarNo, EdCarName, CbMiSaYong, this);
    // A picked vehicle also fills the hidden work site and representative, and focus moves to the
    // search button.
    connect(Lookup, &VehicleLookup::picked, this, [this](const qz::ui::RowValues &row) {
        edWorkSpot->setText(row.text(QStringLiteral("WORKSPOT")));
        edBoss->setText(row.text(QStringLiteral("BOSS")));
        SearchBtn->setFocus(Qt::OtherFocusReason);
    });
    for (QWidget *w : std::initializer_list<QWidget *>{cePayHap, ceGongJaeHap, ceChaHap}) qz::ui::KeyNav::install(w);
    // Escape first closes an open vehicle lookup and puts focus back on the number. Returning
    // false when no lookup is open leaves the key unhandled here.
    qz::ui::KeyNav::addEscapeHandler(qz::ui::formOf(this), [this] {
        if (!Lookup->isOpen()) return false;
        Lookup->close();
        EdCarNo->setFocus();
        return true;
    });

    connect(SearchBtn, &QPushButton::clicked, this, &TFMCarTotStatus::SearchBtnClick);
    connect(btnPreview, &QPushButton::clicked, this, &TFMCarTotStatus::btnPreviewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFMCarTotStatus::btnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TFMCarTotStatus::BtnExcelClick);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    // Another vehicle or month: the statement searched before no longer stands.
    connect(EdCarNo, &QLineEdit::textChanged, this, &TFMCarTotStatus::dropStatement);
    // Only the index of a combo counts as a change, so picking the same month again keeps the
    // statement.
    connect(cbYear, &QComboBox::currentIndexChanged, this, &TFMCarTotStatus::dropStatement);
    connect(cbMonth, &QComboBox::currentIndexChanged, this, &TFMCarTotStatus::dropStatement);
    // Payments, expenses or the register saved elsewhere: the statement shown is read
    // again for its vehicle and month.
    new qz::ui::TableWatch(this, {u"CARPAY", u"CARFEE", u"CAR"}, [this] { refreshStatement(); });

    // The combos are filled after the connections above, so the index changes this causes reach
    // dropStatement, which does nothing while no statement is kept.
    FillYearMonth(cbYear, cbMonth, 2014);
}

TFMCarTotStatus::~TFMCarTotStatus() = default;

// Maximising and the first focus happen on the first show only; m_shown stops a later show from
// resizing the window again.
void TFMCarTotStatus::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    MaximiseInWorkspace(this);
    EdCarNo->setFocus();
}

// With a statement kept, it forgets it, closes the query inside the grid's reload and zeroes the
// totals. Preview, print and export then ask for a new search, since they need m_statement.
void TFMCarTotStatus::dropStatement() {
    if (m_filling || !m_statement) return;
    m_statement.reset();
    MaeIbGrid->reload([this] { RdJaeKo.close(); });
    cePayHap->setValue(0);
    ceGongJaeHap->setValue(0);
    ceChaHap->setValue(0);
}

// The search needs a live connection, a vehicle number that is not blank after trimming, and both
// a year and a month selected, each failure pointing focus at its field. The grid stays frozen
// under the progress panel while the statement is read.
void TFMCarTotStatus::SearchBtnClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    const QString carNo = EdCarNo->text().trimmed();
    if (carNo.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량번호가 누락 되었습니다."));
        EdCarNo->setFocus();
        return;
    }
    if (cbYear->currentIndex() < 0 || cbMonth->currentIndex() < 0) {
        MessageBox::information(this, QStringLiteral("공제 년월을 선택하세요."));
        cbYear->setFocus();
        return;
    }
    std::optional<DeductionStatement> found;
    {
        qz::ui::Progress progress(PlDisplay, QStringLiteral("차량별 통합 데이타를 가져오는 중.  잠시 대기하세요."), 1,
                                  {.frozen = MaeIbGrid});
        // A failed search leaves the statement shown before as it was.
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            // The year and month are passed as the combos' texts.
            found = ReadDeductionStatement(DM->AdoConnR, carNo, cbYear->currentText(), cbMonth->currentText());
            progress.step();
        });
    }
    // Only a statement that was actually read replaces the one shown.
    if (found) fill(*found);
}

// Does nothing unless a statement is kept. A failed read leaves the grid as it was.
void TFMCarTotStatus::refreshStatement() {
    if (!m_statement) return;
    // The vehicle and month are copied before the read, because fill replaces m_statement.
    const DeductionStatement shown = *m_statement;
    std::optional<DeductionStatement> found;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        found = ReadDeductionStatement(DM->AdoConnR, shown.carNo, shown.year, shown.month);
    });
    if (!found) return;
    const int current = MaeIbGrid->currentRow();
    fill(*found);
    // The selected row is kept when it still exists. For example, row 5 selected and a new
    // statement of 4 lines leaves row 0, which fill selects.
    if (current >= 0 && current < MaeIbGrid->rowCount()) MaeIbGrid->setCurrentRow(current);
}

// Rebuilds RdJaeKo as a local table of text, integer and integer columns, one row per statement
// line. A missing paid or deducted amount becomes a null, so its cell is empty rather than 0.
void TFMCarTotStatus::fill(const DeductionStatement &statement) {
    m_filling = true;
    MaeIbGrid->reload([&] {
        RdJaeKo.openLocal({{QStringLiteral("JEOGYO"), qz::db::LocalType::Text},
                           {QStringLiteral("PAYHAP"), qz::db::LocalType::Integer},
                           {QStringLiteral("GONGJAEHAP"), qz::db::LocalType::Integer}});
        for (const DeductionLine &line : statement.lines)
            RdJaeKo.appendLocal({line.item, line.paid ? QVariant(*line.paid) : QVariant(),
                                 line.deducted ? QVariant(*line.deducted) : QVariant()});
    });
    // The first line is selected when there is one.
    if (MaeIbGrid->rowCount() > 0) MaeIbGrid->setCurrentRow(0);
    // The totals come from the statement, not from summing the grid.
    cePayHap->setValue(statement.paidTotal);
    ceGongJaeHap->setValue(statement.deductedTotal);
    ceChaHap->setValue(statement.difference());
    edWorkSpot->setText(statement.workSpot);
    edBoss->setText(statement.boss);
    m_statement = statement;
    m_filling = false;
}

void TFMCarTotStatus::showReport(bool print) {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    // Both the kept statement and the open query are required, so a dropped statement cannot be
    // printed under a new heading.
    if (!m_statement || !RdJaeKo.isOpen()) {
        MessageBox::information(this, QStringLiteral("검색을 눌러 먼저 자료를 불러오세요"));
        return;
    }
    if (RdJaeKo.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    const int current = MaeIbGrid->currentRow();
    // Grid repaints are held off while the report reads the query's rows. The current row is
    // restored afterwards.
    MaeIbGrid->setUpdatesEnabled(false);
    qz::ui::runReported(this, [&] {
        qz::report::QueryRows rows(RdJaeKo);
        // The report's heading comes from the kept statement, and its lines come from RdJaeKo.
        TFmPrCarTotal form(*m_statement, rows, print);
        if (print) qz::report::printWithDialog(form.QuickRep1, this);
        else qz::report::preview(form.QuickRep1, this);
    });
    MaeIbGrid->setUpdatesEnabled(true);
    if (current >= 0) MaeIbGrid->setCurrentRow(current);
}

void TFMCarTotStatus::btnPreviewClick() { showReport(false); }

void TFMCarTotStatus::btnPrintClick() { showReport(true); }

// Carries the same preconditions as the report. The sheet is named and titled from the statement,
// with its title in the second column.
void TFMCarTotStatus::BtnExcelClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    if (!m_statement || !RdJaeKo.isOpen()) {
        MessageBox::information(this, QStringLiteral("검색을 눌러 자료를 먼저 호출하세요."));
        return;
    }
    if (RdJaeKo.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    const int current = MaeIbGrid->currentRow();
    ExcelExport how;
    how.sheetName = m_statement->title();
    how.title = m_statement->title();
    how.titleColumn = 2;
    // The total row uses the statement's totals and sits after one blank row. Empty amounts in the
    // grid rows are written as zero.
    how.totalRow = {QStringLiteral("합계"), m_statement->paidTotal, m_statement->deductedTotal};
    how.blankRowsBeforeTotal = 1;
    ExportToExcel(this, *EmptyAmountsAsZero(ExcelRowsOfGrid(*MaeIbGrid)), how);
    if (current >= 0) MaeIbGrid->setCurrentRow(current);
}
