/*
 * Builds the parts purchase list on top of the shared part list window: a supplier choice (every
 * supplier or one), a part choice, the period, a list of purchase lines with totals, and a
 * supplier search panel laid over the window. The supplier filter is the customer number in
 * KoGaekNoEdit. Pressing Enter in the name field fills it when exactly one loaded supplier has
 * that name, choosing a row in the panel's grid fills it, and editing the name clears it. The
 * panel's grid shows UpCherQY, which openPickLists loads and which reloads when BUPUMCOM changes.
 * SearchBtnClick checks the choices, builds the filter and runs the shared search, and
 * BitBtn1Click prints that search's rows with its labels and totals.
 */
#include "parts/FMKeoRaeNaeYeok.h"

#include "parts/PartListKit.h"
#include "parts/PartReports.h"
#include "data/parts/SupplierRecords.h"
#include "listwindows/SummaryList.h"
#include "platform/ui/ByteLimit.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowKit.h"
#include "platform/ui/TableWatch.h"
#include "app/DM.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;

// UpCherQY reads over DM->AdoConnR and is the query KeRaeGrid shows.
TFMKeoRaeNaeYeok::TFMKeoRaeNaeYeok(QWidget *parent)
    : TPartListWindow(parent, QStringLiteral("FMKeoRaeNaeYeok"), QStringLiteral("부품 매입 현황")), UpCherQY(DM->AdoConnR) {
    // Item 0 is every supplier and item 1 is one supplier; only item 1 shows UpCherGB, through the
    // itemChanged handler below.
    UpCherRB = new qz::ui::RadioGroup(QString(), {QStringLiteral("전체 거래처"), QStringLiteral("한개 거래처 ")}, 2, this);
    UpCherRB->setObjectName(QStringLiteral("UpCherRB"));
    UpCherRB->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    UpCherGB = new QGroupBox(this);
    UpCherGB->setObjectName(QStringLiteral("UpCherGB"));
    KeoRaeEdit = new QLineEdit(UpCherGB);
    KeoRaeEdit->setObjectName(QStringLiteral("KeoRaeEdit"));
    qz::ui::limitBytes(KeoRaeEdit, 30);   // BupumCom.CUSTCOM
    KeoRaeEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    KoGaekNoEdit = new QLineEdit(UpCherGB);
    KoGaekNoEdit->setObjectName(QStringLiteral("KoGaekNoEdit"));
    // Read-only, so the number only ever comes from a supplier row, through a unique name match or
    // a pick in the panel, never from typing.
    KoGaekNoEdit->setReadOnly(true);
    SpeedButton1 = NamedButton(UpCherGB, QStringLiteral("SpeedButton1"), QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("거래처 불러오기"));
    {
        auto *g = new QHBoxLayout(UpCherGB);
        g->addWidget(new QLabel(QStringLiteral("거래처명\r\n/ 고객명"), UpCherGB));
        g->addWidget(KeoRaeEdit);
        g->addWidget(SpeedButton1);
        g->addWidget(new QLabel(QStringLiteral("고객번호"), UpCherGB));
        g->addWidget(KoGaekNoEdit);
    }
    addPartChoice(QStringLiteral("전체 부품"), QStringLiteral("한개 부품"));
    MaeIb2Edit = addList(QStringLiteral("MaeIb2Edit"),
                         {GridColumn::text(QStringLiteral("WORKDAY"), QStringLiteral("매입일자"), 90),
                          GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 100).fitted(),
                          GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 180),
                          GridColumn::text(QStringLiteral("CUSTCOM"), QStringLiteral("매입처명"), 160),
                          GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 100),
                          GridColumn::money(QStringLiteral("SDANGA"), QStringLiteral("단가"), 90),
                          GridColumn::money(QStringLiteral("SNUM"), QStringLiteral("수량"), 70),
                          GridColumn::money(QStringLiteral("SKEUM"), QStringLiteral("금액"), 110)},
                         {u"BUPUMORDER"});

    // The supplier panel, over the window until a supplier is taken or it is closed.
    UpCherPL = new QFrame(this);
    UpCherPL->setObjectName(QStringLiteral("UpCherPL"));
    UpCherPL->setFrameShape(QFrame::Panel);
    UpCherPL->setFrameShadow(QFrame::Raised);
    UpCherPL->setAutoFillBackground(true);
    UpCherEdit = new QLineEdit(UpCherPL);
    UpCherEdit->setObjectName(QStringLiteral("UpCherEdit"));
    qz::ui::limitBytes(UpCherEdit, 30);   // BupumCom.CUSTCOM
    UpCherEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    KeRaeGrid = new qz::ui::DataGrid(UpCherPL);
    KeRaeGrid->setObjectName(QStringLiteral("KeRaeGrid"));
    KeRaeGrid->setColumns({GridColumn::text(QStringLiteral("CUSTNO"), QStringLiteral("고객번호"), 130),
                           GridColumn::text(QStringLiteral("CUSTCOM"), QStringLiteral("거래처명"), 160),
                           GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 110)});
    KeRaeGrid->setKeyField(QStringLiteral("CUSTNO"));
    KeRaeGrid->setFooterVisible(false);
    KeRaeGrid->setSortingByTitle(false);
    KeRaeGrid->setQuery(&UpCherQY);
    BitBtn4 = NamedButton(UpCherPL, QStringLiteral("BitBtn4"), QStringLiteral("닫 기"));
    {
        auto *g = new QVBoxLayout(UpCherPL);
        g->addWidget(new QLabel(QStringLiteral("거래처 찾기"), UpCherPL));
        g->addWidget(new QLabel(QStringLiteral("찾을 거래처를 입력후 엔터를 쳐 주세요."), UpCherPL));
        g->addWidget(UpCherEdit);
        g->addWidget(KeRaeGrid, 1);
        g->addWidget(BitBtn4, 0, Qt::AlignRight);
    }
    // Placed by fixed geometry rather than by a layout, so it floats over the window's contents;
    // showPanel raises it above them.
    UpCherPL->setGeometry(7, 92, 440, 320);
    UpCherPL->hide();

    auto *choices = new QHBoxLayout;
    choices->addWidget(UpCherRB);
    choices->addWidget(UpCherGB);
    choices->addWidget(JePumRB);
    choices->addWidget(JePumGB);
    choices->addStretch();
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("매입 수량/금액:"), this));
    totals->addWidget(MaeIb1Edit);
    totals->addWidget(MaeIb2Edit);
    totals->addStretch();
    layOut(choices, totals);

    // Set before the itemChanged handler is connected, so the handler does not run here and the
    // group is hidden explicitly to match item 0.
    UpCherRB->setItemIndex(0);
    UpCherGB->hide();
    // Switching to one supplier empties the name and the number, so an earlier pick does not carry
    // over. Switching back only hides the group; the number left there is ignored because
    // SearchBtnClick reads it only in item 1.
    connect(UpCherRB, &qz::ui::RadioGroup::itemChanged, this, [this](int item) {
        UpCherGB->setVisible(item == 1);
        if (item != 1) return;
        KoGaekNoEdit->clear();
        KeoRaeEdit->clear();
        KeoRaeEdit->setFocus();
    });
    // A name typed after a pick no longer names the supplier picked.
    connect(KeoRaeEdit, &QLineEdit::textEdited, this, [this] { KoGaekNoEdit->clear(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TFMKeoRaeNaeYeok::SpeedButton1Click);
    connect(KeRaeGrid, &qz::ui::DataGrid::rowChosen, this, &TFMKeoRaeNaeYeok::takeSupplier);
    connect(BitBtn4, &QPushButton::clicked, UpCherPL, &QWidget::hide);
    // Reloads only a query already opened, so a BUPUMCOM change before the pick lists are read
    // does not start a read; errors go through guarded.
    new qz::ui::TableWatch(this, {u"BUPUMCOM"}, [this] {
        if (UpCherQY.isOpen()) qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openSuppliers(); });
    });
    // Enter in these two fields is handled in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(KeoRaeEdit), static_cast<QWidget *>(UpCherEdit)}) w->installEventFilter(this);
    // Escape hides the panel only while it is visible; returning false otherwise reports the key
    // as not handled here.
    qz::ui::KeyNav::addEscapeHandler(this, [this] {
        if (!UpCherPL->isVisible()) return false;
        UpCherPL->hide();
        return true;
    });
}

// Detaches the grid first, because the member UpCherQY is destroyed before QWidget's destructor
// deletes the child grid that points at it.
TFMKeoRaeNaeYeok::~TFMKeoRaeNaeYeok() { KeRaeGrid->setQuery(nullptr); }

void TFMKeoRaeNaeYeok::openPickLists() {
    // The parts come from the base window; the suppliers are read after them.
    TPartListWindow::openPickLists();
    openSuppliers();
}

void TFMKeoRaeNaeYeok::openSuppliers() {
    // ReadSupplierCodeList fills UpCherQY, which is the query the grid shows.
    KeRaeGrid->reload([this] { ReadSupplierCodeList(UpCherQY); });
}

// UpCherEdit is emptied on every open. focusList is true after Enter found no name or several, so
// the keys act on the list at once; the "..." button passes false so the user types a name.
void TFMKeoRaeNaeYeok::showPanel(bool focusList) {
    UpCherEdit->clear();
    UpCherPL->show();
    UpCherPL->raise();
    if (focusList) KeRaeGrid->view()->setFocus();
    else UpCherEdit->setFocus();
}

void TFMKeoRaeNaeYeok::SpeedButton1Click() { showPanel(false); }

// Compares the trimmed text exactly with each trimmed CUSTCOM among the rows already loaded in
// KeRaeGrid, not in the database. For example, if two rows are named "대한", same holds 2 rows and
// the panel opens on the first of them; with one row the number is set and no panel opens. An
// empty field matches nothing, so the panel opens.
void TFMKeoRaeNaeYeok::KeoRaeEditEnter() {
    const QString typed = KeoRaeEdit->text().trimmed();
    const qz::ui::GridModel *m = KeRaeGrid->model();
    QList<int> same;
    for (int r = 0; r < m->rowCount(); ++r)
        if (!typed.isEmpty() && m->field(r, QStringLiteral("CUSTCOM")).asText().trimmed() == typed) same << r;
    if (same.size() == 1) {
        KoGaekNoEdit->setText(m->field(same.first(), QStringLiteral("CUSTNO")).asText().trimmed());
        return;
    }
    // None of that name, or several: the user chooses which one in the panel.
    KoGaekNoEdit->clear();
    showPanel(true);
    // With no match, the current row stays where it was.
    if (!same.isEmpty()) KeRaeGrid->setCurrentRow(same.first());
}

// Answers rowChosen and does nothing without a current row. setText does not emit textEdited, so
// the number written just before survives the name being written.
void TFMKeoRaeNaeYeok::takeSupplier() {
    if (!KeRaeGrid->hasCurrentRow()) return;
    KoGaekNoEdit->setText(KeRaeGrid->currentField(QStringLiteral("CUSTNO")).asText().trimmed());
    KeoRaeEdit->setText(KeRaeGrid->currentField(QStringLiteral("CUSTCOM")).asText().trimmed());
    UpCherPL->hide();
}

// Enter in KeoRaeEdit runs the exact-name lookup. Enter in UpCherEdit moves to the row findRow
// returns for a name starting with the trimmed text; an empty text matches every name. Focus then
// goes to the grid. Both cases consume the key, and every other event goes to
// QWidget::eventFilter.
bool TFMKeoRaeNaeYeok::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == KeoRaeEdit) {
                KeoRaeEditEnter();
                return true;
            }
            if (watched == UpCherEdit) {
                const QString typed = UpCherEdit->text().trimmed();
                const qz::ui::GridModel *m = KeRaeGrid->model();
                const int row = m->findRow([&](int r) { return m->field(r, QStringLiteral("CUSTCOM")).asText().startsWith(typed); });
                if (row >= 0) KeRaeGrid->setCurrentRow(row);
                KeRaeGrid->view()->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFMKeoRaeNaeYeok::SearchBtnClick() {
    const bool oneSupplier = UpCherRB->itemIndex() == 1;
    const std::optional<PartPeriod> period =
        Period->checkedSearch(this, {{oneSupplier, KoGaekNoEdit, QStringLiteral("거래처명이 누락이 되었습니다."), KeoRaeEdit},
                                     PartBox->need(QStringLiteral("부품명이 누락 되었습니다."))});
    if (!period) return;
    // Every-supplier mode passes an empty supplier code; the part code comes from the part choice.
    PurchaseListFilter filter{*period, oneSupplier ? KoGaekNoEdit->text().trimmed() : QString(),
                              PartBox->chosenCode()};
    // The first label of the search, for example "거래처 : 전체"; the period label is the second.
    const QString supplier = oneSupplier ? QStringLiteral("거래처 : ") + KeoRaeEdit->text().trimmed() : QStringLiteral("거래처 : 전체");
    Searched->search([&](qz::db::Query &list) { OpenPurchaseList(list, filter); }, {supplier, PeriodLabel(*period)});
}

// Prints the rows of the last search together with its two labels, the supplier and the period
// given at 289, and its totals.
void TFMKeoRaeNaeYeok::BitBtn1Click() {
    Searched->print([&](qz::report::RowSource &rows) {
        TJePumPrFM form(rows, Searched->label(0), Searched->label(1), Searched->totals().quantity, Searched->totals().amount);
        qz::report::preview(form.QuickRep1, this);
    });
}
