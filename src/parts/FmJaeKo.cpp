/*
 * Shows each part's stock as of a chosen day, optionally for one class, filtered by stock state
 * and sorted by name. readStock reads the stock, filters and sorts the rows, fills SummaryList's
 * local table shown in GridJaeKo, and records the day, class and filter of the last successful
 * search. A table watch on parts, purchases, uses and repairs reruns that recorded search and
 * returns the cursor to the same part. The class combo is filled on the first show and refilled
 * when BUPUMCLASS changes, keeping its choice where it still exists. Printing and Excel export
 * take the grid's rows in the order shown, and both need a search first.
 */
#include "parts/FmJaeKo.h"

#include "data/parts/PartRecords.h"
#include "parts/PartReports.h"
#include "listwindows/SummaryList.h"
#include "export/ExcelExport.h"
#include "export/GridExcel.h"
#include "platform/os/Today.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The combo's first entry, meaning no class filter; readStock treats it and an empty text alike.
QString allClasses() { return QStringLiteral("전체"); }
// The message passed to List->ready when print or export is asked for before any search.
QString searchFirst() { return QStringLiteral("'검색버튼'을 눌러 자료를 먼저 호출하세요."); }

} // namespace

TFmJaeKo::TFmJaeKo(QWidget *parent) : QWidget(parent), RdJaeKo(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmJaeKo"));
    setWindowTitle(QStringLiteral("부품별 재고 현황"));
    setFont(qz::ui::Fonts::gulim(12));

    DateEdit = new qz::ui::DateEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    CbHighClass = NamedCombo(this, QStringLiteral("CbHighClass"));
    CbHighClass->setMinimumWidth(160);
    const auto radio = [this](const QString &name, const QString &caption) {
        auto *b = new QRadioButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    NoJaeKoRB = radio(QStringLiteral("NoJaeKoRB"), QStringLiteral("재고 부족 부품"));
    HaveJaeKoRB = radio(QStringLiteral("HaveJaeKoRB"), QStringLiteral("재고 보유 부품"));
    MiDalJaeKoRB = radio(QStringLiteral("MiDalJaeKoRB"), QStringLiteral("적정 재고 미달 부품"));
    AllRB = radio(QStringLiteral("AllRB"), QStringLiteral("전체 부품"));
    auto *states = new QButtonGroup(this);
    for (QRadioButton *b : {NoJaeKoRB, HaveJaeKoRB, MiDalJaeKoRB, AllRB}) states->addButton(b);
    AllRB->setChecked(true);
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    SearchBtn = NamedButton(this, QStringLiteral("SearchBtn"), QStringLiteral("검 색(F2)"));
    BtnPrint = NamedButton(this, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    LbRule = new QLabel(QStringLiteral("현재재고 = 기초재고 + 기준일자까지의 매입 - 정비일자가 기준일자까지인 출고 (모든 사용자)"), this);
    LbRule->setObjectName(QStringLiteral("LbRule"));
    LbRule->setStyleSheet(QStringLiteral("color: blue"));

    List = new SummaryList(this, this, QStringLiteral("GridJaeKo"),
                           {GridColumn::text(QStringLiteral("상품코드"), QStringLiteral("부품번호(▼)"), 110).fitted(),
                            GridColumn::text(QStringLiteral("상품명"), QStringLiteral("부품명(▼)"), 200),
                            GridColumn::text(QStringLiteral("규격"), QStringLiteral("규격"), 120).noSort(),
                            GridColumn::money(QStringLiteral("입고"), QStringLiteral("매입량"), 80).noSort(),
                            GridColumn::money(QStringLiteral("출고"), QStringLiteral("출고량"), 80).noSort(),
                            GridColumn::money(QStringLiteral("현재재고"), QStringLiteral("현재재고"), 80).noSort(),
                            GridColumn::money(QStringLiteral("적정재고"), QStringLiteral("적정재고"), 80).noSort(),
                            GridColumn::money(QStringLiteral("기초재고"), QStringLiteral("기초재고"), 80).noSort()},
                           RdJaeKo);
    GridJaeKo = List->grid();
    GridJaeKo->setKeyField(QStringLiteral("상품코드"));
    GridJaeKo->setColumnsMovable(true);
    // Column indexes count from 0 in the declared order, so 5 is 현재재고.
    GridJaeKo->setStyleRule([](int, int column) {
        qz::ui::CellStyle s;
        if (column == 5) s.background = QColor(0xF0, 0xF0, 0xC8);   // the stock column is shaded
        return s;
    });
    List->scrollSideways();
    List->findWith(SearchEdit, QStringLiteral("상품명"));

    PlDisplay = List->progressPanel();
    LbProcess = List->progressLabel();
    PbProce = List->progressBar();

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("기준일자"), this));
    top->addWidget(DateEdit);
    top->addWidget(new QLabel(QStringLiteral("분 류 명"), this));
    top->addWidget(CbHighClass);
    top->addStretch();
    for (QPushButton *b : {SearchBtn, BtnPrint, BtnExcel, BtnClose}) top->addWidget(b);
    lay->addLayout(top);
    auto *second = new QHBoxLayout;
    for (QRadioButton *b : {NoJaeKoRB, HaveJaeKoRB, MiDalJaeKoRB, AllRB}) second->addWidget(b);
    second->addSpacing(20);
    second->addWidget(new QLabel(QStringLiteral("부품명 찾기"), this));
    second->addWidget(SearchEdit);
    second->addStretch();
    lay->addLayout(second);
    lay->addWidget(LbRule);
    lay->addWidget(GridJaeKo, 1);

    connect(SearchBtn, &QPushButton::clicked, this, &TFmJaeKo::SearchBtnClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmJaeKo::BtnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TFmJaeKo::BtnExcelClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    (new qz::ui::TableWatch(this, {u"BUPUMCLASS"}, [this] { BtnUpdateClick(); }))->searchOnFirstShow([this] {
        DateEdit->setDate(qz::os::today());
        BtnUpdateClick();
    });
    // The stock of the last search, after any purchase, issue or repair saved; the list
    // stays on its part.
    new qz::ui::TableWatch(this, {u"BUPUM", u"BUPUMORDER", u"BUPUMUSE", u"CARFIX"}, [this] {
        // Runs only after a successful search. The current part is taken before the refill moves
        // the cursor. If the read fails or no part was current, the cursor is not moved; a part
        // that is gone is not found, and the cursor stays where the fill left it.
        if (!List->searched() || m_searchedDay.isEmpty()) return;
        const int row = GridJaeKo->currentRow();
        const QString part = row < 0 ? QString() : GridJaeKo->model()->field(row, QStringLiteral("상품코드")).asText();
        if (!readStock(m_searchedDay, m_searchedClass, m_searchedFilter) || part.isEmpty()) return;
        const qz::ui::GridModel *m = GridJaeKo->model();
        const int found = m->findRow([&](int r) { return m->field(r, QStringLiteral("상품코드")).asText() == part; });
        if (found >= 0) GridJaeKo->setCurrentRow(found);
    });
    qz::ui::KeyNav::install(DateEdit);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { SearchBtnClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);
}

// Detaches the grid first, because the member RdJaeKo is destroyed before QWidget's destructor
// deletes the child widgets.
TFmJaeKo::~TFmJaeKo() { GridJaeKo->setQuery(nullptr); }

void TFmJaeKo::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // Maximised only on the first show.
    MaximiseInWorkspace(this);
}

void TFmJaeKo::BtnUpdateClick() {
    // The current text is kept so the same class can be selected again. The combo is cleared only
    // after the names are read, so a failed read leaves the old items in place.
    const QString kept = CbHighClass->currentText();
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        const QStringList classes = ReadPartClassNames(DM->AdoConnR);
        CbHighClass->clear();
        CbHighClass->addItem(allClasses());
        CbHighClass->addItems(classes);
    });
    // Keeps 전체 in the combo even when the first read fails and the combo stays empty.
    if (CbHighClass->count() == 0) CbHighClass->addItem(allClasses());
    const int at = CbHighClass->findText(kept);
    // A class that was renamed or deleted falls back to index 0, 전체.
    CbHighClass->setCurrentIndex(at >= 0 ? at : 0);
}

StockFilter TFmJaeKo::filter() const {
    // The radios share one button group, so exactly one is checked; AllRB is the fallback.
    if (NoJaeKoRB->isChecked()) return StockFilter::Short;
    if (HaveJaeKoRB->isChecked()) return StockFilter::InStock;
    if (MiDalJaeKoRB->isChecked()) return StockFilter::BelowProper;
    return StockFilter::All;
}

void TFmJaeKo::SearchBtnClick() {
    if (!DateEdit->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        DateEdit->setFocus();
        return;
    }
    // The class text is trimmed before readStock compares it with 전체.
    readStock(DateEdit->dateText(), CbHighClass->currentText().trimmed(), filter());
}

bool TFmJaeKo::readStock(const QString &day, const QString &cls, StockFilter kept) {
    // For example, cls "엔진" reads only that class and titles the report "엔진별 재고현황"; an empty text
    // or 전체 reads every class.
    const bool oneClass = !cls.isEmpty() && cls != allClasses();
    std::optional<QList<PartStock>> parts;
    {
        // A single-step progress while the read runs, with the grid frozen.
        qz::ui::Progress progress(PlDisplay, QStringLiteral("품목을 처리하는 중.  잠시 대기하세요."), 1, {.frozen = GridJaeKo});
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { parts = StockAsOf(DM->AdoConnR, day, oneClass ? cls : QString()); });
    }
    // A failed search leaves the last result as it was, labels included.
    if (!parts) return false;
    QList<PartStock> rows;
    {
        qz::ui::Progress progress(PlDisplay, QStringLiteral("자료 필터링 중. 잠시 대기하세요."), int(parts->size()),
                                  {.frozen = GridJaeKo});
        // Filtering steps the progress once for each part read.
        for (const PartStock &p : *parts) {
            if (StockPasses(p, kept)) rows.append(p);
            progress.step();
        }
    }
    // stable_sort keeps StockAsOf's order among parts with the same name.
    std::stable_sort(rows.begin(), rows.end(), [](const PartStock &a, const PartStock &b) { return a.name < b.name; });
    using qz::db::LocalType;
    // The values appended at 778 must follow this column order and these types.
    List->fill({{QStringLiteral("상품코드"), LocalType::Text},
                {QStringLiteral("상품명"), LocalType::Text},
                {QStringLiteral("규격"), LocalType::Text},
                {QStringLiteral("입고"), LocalType::Integer},
                {QStringLiteral("출고"), LocalType::Integer},
                {QStringLiteral("현재재고"), LocalType::Integer},
                {QStringLiteral("적정재고"), LocalType::Integer},
                {QStringLiteral("기초재고"), LocalType::Integer}},
               [&](qz::db::Query &table) {
                   for (const PartStock &p : rows)
                       table.appendLocal({p.code, p.name, p.size, p.received(), p.issued, p.stock(), p.proper, p.opening});
               });
    m_title = oneClass ? cls + QStringLiteral("별 재고현황") : QStringLiteral("재  고  현  황");
    m_period = QStringLiteral("기간 : ") + day;
    // Saved only after success, so the table watch repeats the last successful search even if the
    // controls have changed since.
    m_searchedDay = day;
    m_searchedClass = cls;
    m_searchedFilter = kept;
    return true;
}

void TFmJaeKo::SearchEditKeyPress() { List->findTyped(); }

void TFmJaeKo::BtnPrintClick() {
    if (!List->ready(searchFirst())) return;
    List->output([&] {
        // The rows in the order the grid shows them (a title click sorts them).
        const QStringList fields{QStringLiteral("상품코드"), QStringLiteral("상품명"), QStringLiteral("규격"),
                                 QStringLiteral("입고"), QStringLiteral("출고"), QStringLiteral("현재재고"),
                                 QStringLiteral("적정재고"), QStringLiteral("기초재고")};
        qz::report::TableRows rows(fields);
        const qz::ui::GridModel *m = GridJaeKo->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QVariantList values;
            // The first three fields are text and the rest are integers, following the order of
            // fields.
            for (int f = 0; f < 3; ++f) values << m->field(r, fields[f]).asText();
            for (int f = 3; f < fields.size(); ++f) values << m->field(r, fields[f]).asInt();
            rows.append(values);
        }
        TFmPrJaeKo form(rows, m_title, m_period);
        qz::report::preview(form.QuickRep1, this);
    });
}

void TFmJaeKo::BtnExcelClick() {
    if (!List->ready(searchFirst())) return;
    List->output([&] {
        ExcelExport how;
        how.sheetName = QStringLiteral("품목별");
        how.title = QStringLiteral("재고현황");
        how.titleColumn = 3;
        // Exports the grid's rows as the grid holds them, under the sheet name and title set
        // above.
        ExportToExcel(this, *ExcelRowsOfGrid(*GridJaeKo), how);
    });
}
