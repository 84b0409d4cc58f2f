/*
 * Window that lists the purchases and issues of one part over a chosen period, with their quantity
 * totals and, for the all-dates period, the opening and current stock. SearchBtnClick checks the
 * period and the part, then readMovements reads the lines through MovementsOfOnePart. It copies
 * them into the list's in-memory table, sets the totals, and remembers the period and code it
 * used. A table watch on BUPUM, BUPUMORDER and BUPUMUSE repeats that remembered search, so the
 * figures follow later saves. Preview prints the list's rows with the totals and today's date.
 */
#include "parts/FMBupumInOutSt.h"

#include "parts/PartListKit.h"
#include "data/parts/PartNumbers.h"
#include "parts/PartReports.h"
#include "listwindows/SummaryList.h"
#include "platform/os/Today.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/Progress.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;

// RdJaeKo, on the reader connection, is the query behind the list and the report.
TFMBupumInOutSt::TFMBupumInOutSt(QWidget *parent) : QWidget(parent), RdJaeKo(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMBupumInOutSt"));
    setWindowTitle(QStringLiteral("부품별 입출고 현황"));
    setFont(qz::ui::Fonts::gulim(12));

    Period = new PeriodChoice(this);
    JePumCodeEdit = new QLineEdit(this);
    JePumCodeEdit->setObjectName(QStringLiteral("JePumCodeEdit"));
    JePumEdit = new QLineEdit(this);
    JePumEdit->setObjectName(QStringLiteral("JePumEdit"));
    // Limits are counted in bytes, matching the column widths noted beside them.
    qz::ui::limitBytes(JePumCodeEdit, kPartNumberWidth);   // Bupum.SCODE
    qz::ui::limitBytes(JePumEdit, 30);                     // Bupum.SNAME
    JePumCodeEdit->setFixedWidth(160);
    JePumEdit->setFixedWidth(260);
    // The picker fills both edits from its pick list, which shows price and stock.
    Parts = new PartPicker(this, JePumEdit, JePumCodeEdit, PartChoiceColumns::WithPriceAndStock);
    ceIbGoTotal = SummaryTotalEdit(this, QStringLiteral("ceIbGoTotal"));
    ceChulGoTotal = SummaryTotalEdit(this, QStringLiteral("ceChulGoTotal"));
    ceIniGoTotal = SummaryTotalEdit(this, QStringLiteral("ceIniGoTotal"));
    ceJaeGoTotal = SummaryTotalEdit(this, QStringLiteral("ceJaeGoTotal"));
    // Empty while the period is not all dates: this search did not compute them.
    for (qz::ui::MoneyEdit *e : {ceIniGoTotal, ceJaeGoTotal}) e->setBlankAllowed(true);
    LbIniGo = new QLabel(QStringLiteral("초기재고수량"), this);
    LbJaeGo = new QLabel(QStringLiteral("총재고수량"), this);
    LbRule = new QLabel(QStringLiteral("총재고수량 = 초기재고 + 전체 매입 - 전체 출고 (출고일자 기준, 모든 사용자의 출고)"), this);
    LbRule->setObjectName(QStringLiteral("LbRule"));
    LbRule->setStyleSheet(QStringLiteral("color: blue"));
    SearchBtn = NamedButton(this, QStringLiteral("SearchBtn"), QStringLiteral("검 색(F2)"));
    BtnPreview = NamedButton(this, QStringLiteral("BtnPreview"), QStringLiteral("미리보기(&P)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    // The grid's field names must match the names of the in-memory fields that readMovements
    // opens; the two lists pair by name.
    List = new SummaryList(this, this, QStringLiteral("MaeIbGrid"),
                           {GridColumn::text(QStringLiteral("일자"), QStringLiteral("일자"), 90),
                            GridColumn::text(QStringLiteral("부품코드"), QStringLiteral("부품번호"), 100).fitted(),
                            GridColumn::text(QStringLiteral("부품명"), QStringLiteral("부품명"), 200),
                            GridColumn::money(QStringLiteral("단가"), QStringLiteral("최근매입단가"), 100),
                            GridColumn::money(QStringLiteral("입고수량"), QStringLiteral("매입수량"), 80),
                            GridColumn::money(QStringLiteral("출고수량"), QStringLiteral("출고수량"), 80),
                            GridColumn::text(QStringLiteral("차량번호"), QStringLiteral("차량번호"), 120)},
                           RdJaeKo);
    MaeIbGrid = List->grid();
    MaeIbGrid->setSortingByTitle(false);
    MaeIbGrid->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // progressPanel() is called first because it creates the panel; the label and bar fetched next
    // would otherwise be null.
    PlDisplay = List->progressPanel();
    LbProcess = List->progressLabel();
    PbProce = List->progressBar();

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addLayout(Period->layout());
    top->addStretch();
    for (QPushButton *b : {SearchBtn, BtnPreview, BtnClose}) top->addWidget(b);
    lay->addLayout(top);
    auto *part = new QHBoxLayout;
    part->addWidget(new QLabel(QStringLiteral("부품번호"), this));
    part->addWidget(JePumCodeEdit);
    part->addWidget(new QLabel(QStringLiteral("부 품 명"), this));
    part->addWidget(JePumEdit);
    part->addStretch();
    lay->addLayout(part);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("매입수량합"), this));
    totals->addWidget(ceIbGoTotal);
    totals->addWidget(new QLabel(QStringLiteral("출고수량합"), this));
    totals->addWidget(ceChulGoTotal);
    totals->addWidget(LbIniGo);
    totals->addWidget(ceIniGoTotal);
    totals->addWidget(LbJaeGo);
    totals->addWidget(ceJaeGoTotal);
    totals->addStretch();
    lay->addLayout(totals);
    lay->addWidget(LbRule);
    lay->addWidget(MaeIbGrid, 1);

    // Hidden until the first showing checks the period.
    for (QWidget *w : {static_cast<QWidget *>(ceIniGoTotal), static_cast<QWidget *>(ceJaeGoTotal),
                       static_cast<QWidget *>(LbIniGo), static_cast<QWidget *>(LbJaeGo)})
        w->setVisible(false);
    connect(Period, &PeriodChoice::presetClicked, this, &TFMBupumInOutSt::showStockFields);
    connect(Parts, &PartPicker::chosen, this, [this] { SearchBtn->setFocus(); });
    connect(SearchBtn, &QPushButton::clicked, this, &TFMBupumInOutSt::SearchBtnClick);
    connect(BtnPreview, &QPushButton::clicked, this, &TFMBupumInOutSt::BtnPreviewClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    qz::ui::KeyNav::installSearchOnF2(this, [this] { SearchBtnClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);
    // The part's figures as the last search asked for them, after any purchase or issue
    // saved; the list stays on the line it stood on.
    new qz::ui::TableWatch(this, {u"BUPUM", u"BUPUMORDER", u"BUPUMUSE"}, [this] {
        // Nothing to repeat before a successful search.
        if (!List->searched() || !m_searchedPeriod) return;
        const int row = MaeIbGrid->currentRow();
        // The old row is restored only if it still exists. A failed repeat leaves the list and the
        // totals as they were.
        if (readMovements(*m_searchedPeriod, m_searchedCode) && row >= 0 && row < MaeIbGrid->rowCount())
            MaeIbGrid->setCurrentRow(row);
    });
}

// RdJaeKo is destroyed with this object's members, but the grid, a child widget, is destroyed
// later by QWidget, so the grid lets go of the query first.
TFMBupumInOutSt::~TFMBupumInOutSt() { MaeIbGrid->setQuery(nullptr); }

void TFMBupumInOutSt::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // Only the first showing sizes the window, resets the period and opens the part list.
    MaximiseInWorkspace(this);
    Period->reset();
    showStockFields();
    // Opening the part list needs the database; a failure is reported and the window still opens.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Parts->open(); });
    JePumEdit->setFocus();
}

void TFMBupumInOutSt::showStockFields() {
    const bool all = Period->AllRB->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ceIniGoTotal), static_cast<QWidget *>(ceJaeGoTotal),
                       static_cast<QWidget *>(LbIniGo), static_cast<QWidget *>(LbJaeGo)})
        w->setVisible(all);
}

void TFMBupumInOutSt::SearchBtnClick() {
    // The list would stand over the rows found, or over the message.
    Parts->hide();
    // Empty when the period or the part check fails; nothing is searched then.
    const std::optional<PartPeriod> period = Period->checkedSearch(
        this, {{true, JePumCodeEdit, QStringLiteral("부품명이 누락 되었습니다."), JePumEdit, ChoosePartFromListText()}});
    if (!period) return;
    // Trimmed before the search, and remembered for the watch's repeats in that form.
    readMovements(*period, JePumCodeEdit->text().trimmed());
}

bool TFMBupumInOutSt::readMovements(const PartPeriod &period, const QString &code) {
    std::optional<PartMovementsResult> result;
    {
        // A single step: this progress only shows while the read runs, with the grid passed as
        // frozen.
        qz::ui::Progress progress(PlDisplay, QStringLiteral("부품입고 및 부품출고 데이타를 가져오는 중.  잠시 대기하세요."), 1,
                                  {.frozen = MaeIbGrid});
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            // Passes the current user's id unless SeeAllUsers is set, in which case an empty
            // string is passed instead.
            result = MovementsOfOnePart(DM->AdoConnR, period, code, SeeAllUsers ? QString() : CurrentUserId);
        });
    }
    // A failed search leaves the last result whole.
    if (!result) return false;
    // Stored only after a successful read, together with the period and code that the table watch
    // repeats.
    m_result = *result;
    m_searchedPeriod = period;
    m_searchedCode = code;
    {
        // One step per line, matching progress.step() in the append loop.
        qz::ui::Progress progress(PlDisplay, QStringLiteral("입출고 통계를 처리하는 중. 잠시 대기하세요."),
                                  int(m_result.lines.size()), {.frozen = MaeIbGrid});
        using qz::db::LocalType;
        List->fill({{QStringLiteral("일자"), LocalType::Text},
                    {QStringLiteral("부품코드"), LocalType::Text},
                    {QStringLiteral("부품명"), LocalType::Text},
                    {QStringLiteral("단가"), LocalType::Integer},
                    {QStringLiteral("입고수량"), LocalType::Integer},
                    {QStringLiteral("출고수량"), LocalType::Integer},
                    {QStringLiteral("차량번호"), LocalType::Text}},
                   [&](qz::db::Query &table) {
                       for (const MovementLine &l : m_result.lines) {
                           // Values in the order of the fields opened above: day, code, name,
                           // price, bought, issued, car number.
                           table.appendLocal({l.day, l.code, l.name, l.price, l.bought, l.issued, l.carNo});
                           progress.step();
                       }
                   });
    }
    ceIbGoTotal->setValue(m_result.bought);
    ceChulGoTotal->setValue(m_result.issued);
    // Figures this search did not compute are left empty, not kept from an earlier one.
    ceIniGoTotal->setAmount(m_result.opening);
    ceJaeGoTotal->setAmount(m_result.stock);
    return true;
}

void TFMBupumInOutSt::BtnPreviewClick() {
    // Before a search this message is shown; after a search with no rows, the no-rows message.
    if (!List->ready(QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요"))) return;
    const QDate today = qz::os::today();
    // Month and day are padded with zeros to two digits, so month 3 prints as 03.
    const QString dateLine = QStringLiteral("%1년 %2월 %3일")
                                 .arg(today.year())
                                 .arg(today.month(), 2, 10, QLatin1Char('0'))
                                 .arg(today.day(), 2, 10, QLatin1Char('0'));
    // After the preview, the list goes back to its first row.
    List->output(
        [&] {
            qz::report::QueryRows rows(RdJaeKo);
            // The report reads its rows straight from RdJaeKo, the list's own query, with the
            // totals of the last search.
            TFmPrIbGoChulGo form(rows, dateLine, m_result.bought, m_result.issued, m_result.stock);
            qz::report::preview(form.QuickRep1, this);
        },
        SummaryList::After::FirstRow);
}
