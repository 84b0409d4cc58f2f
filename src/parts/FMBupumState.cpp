/*
 * Builds the window that lists the parts issued in a period, for every part or one and every
 * vehicle or one, with the total quantity and amount, and prints that list. The period and part
 * choosers, the vehicle lookup bound to the car number and name edits, and a SummaryList whose
 * grid reads MaeIbQY are made in the constructor. SearchBtnClick checks the period and the codes
 * the chosen options need, builds an IssueListFilter and passes the read to SearchedList, which
 * fills the grid and both total edits. BitBtn1Click prints the rows of the last search with the
 * label and quantity total kept then. A change to BUPUMUSE or CARFIX resets the period, reopens
 * the parts and searches again.
 */
#include "parts/FMBupumState.h"

#include "parts/PartListKit.h"
#include "parts/PartReports.h"
#include "listwindows/SummaryList.h"
#include "registers/VehicleLookup.h"
#include "platform/ui/ByteLimit.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;

// MaeIbQY is bound to DM->AdoConnR before the body runs, because the SummaryList made below is
// handed this query for its grid.
TFMBupumState::TFMBupumState(QWidget *parent) : QWidget(parent), MaeIbQY(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMBupumState"));
    setWindowTitle(QStringLiteral("부품 출고 현황"));
    setFont(qz::ui::Fonts::gulim(12));

    Period = new PeriodChoice(this);
    PartBox = new PartChoice(this, QStringLiteral("전체 제품"), QStringLiteral("한개 제품"));
    // The part chooser's widgets are kept under the names the rest of the class uses, so searches
    // and checks reach them directly.
    JePumRB = PartBox->JePumRB;
    JePumGB = PartBox->JePumGB;
    JePumCodeEdit = PartBox->JePumCodeEdit;
    JePumEdit = PartBox->JePumEdit;
    Parts = PartBox->Parts;
    CheckBox1 = new QCheckBox(QStringLiteral("차량별"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdCarNo = new QLineEdit(this);
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    EdCarName = new QLineEdit(this);
    EdCarName->setObjectName(QStringLiteral("EdCarName"));
    qz::ui::limitBytes(EdCarNo, 30);     // Car.CARNO
    qz::ui::limitBytes(EdCarName, 30);   // Car.CARNAME
    auto *carNoLabel = new QLabel(QStringLiteral("차량번호"), this);
    auto *carNameLabel = new QLabel(QStringLiteral("차     명"), this);
    Lookup = new VehicleLookup(VehicleLookup::Kind::CostReport, EdCarNo, EdCarName, nullptr, this);
    MaeIb1Edit = SummaryTotalEdit(this, QStringLiteral("MaeIb1Edit"));
    EdTotal = SummaryTotalEdit(this, QStringLiteral("EdTotal"));
    SearchBtn = NamedButton(this, QStringLiteral("SearchBtn"), QStringLiteral("검 색(F2)"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("인 쇄(&P)"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("종료(F12)"));

    List = new SummaryList(this, this, QStringLiteral("MaeIbGrid"),
                           {GridColumn::text(QStringLiteral("WORKDAY"), QStringLiteral("출고일자"), 90),
                            GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 120),
                            GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 100).fitted(),
                            GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 180),
                            GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 100),
                            GridColumn::money(QStringLiteral("SNUM"), QStringLiteral("수량"), 70),
                            GridColumn::money(QStringLiteral("SDANGA"), QStringLiteral("단가"), 90),
                            GridColumn::money(QStringLiteral("SKEUM"), QStringLiteral("금액"), 110)},
                           MaeIbQY);
    MaeIbGrid = List->grid();
    // SearchedList keeps the list together with the two total edits; BitBtn1Click later reads its
    // label and quantity total from it.
    Searched = std::make_unique<SearchedList>(List, MaeIb1Edit, EdTotal);
    // An issue counts while its repair record stands.
    Searched->watch({u"BUPUMUSE", u"CARFIX"}, [this] {
        // The result of guarded is not checked here, so the search below runs even when reopening
        // the parts failed.
        Period->reset();
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Parts->open(); });
        SearchBtnClick();
    });

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addLayout(Period->layout());
    top->addStretch();
    for (QPushButton *b : {SearchBtn, BitBtn1, BitBtn2}) top->addWidget(b);
    lay->addLayout(top);
    auto *choices = new QHBoxLayout;
    choices->addWidget(JePumRB);
    choices->addWidget(JePumGB);
    choices->addWidget(CheckBox1);
    choices->addWidget(carNoLabel);
    choices->addWidget(EdCarNo);
    choices->addWidget(carNameLabel);
    choices->addWidget(EdCarName);
    choices->addStretch();
    lay->addLayout(choices);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("출고 수량 :"), this));
    totals->addWidget(MaeIb1Edit);
    totals->addWidget(new QLabel(QStringLiteral("출고 금액 :"), this));
    totals->addWidget(EdTotal);
    totals->addStretch();
    lay->addLayout(totals);
    lay->addWidget(MaeIbGrid, 1);

    // The car fields and their labels start disabled because "차량별" starts unchecked; the checkbox
    // handler below switches them.
    for (QWidget *w : {static_cast<QWidget *>(EdCarNo), static_cast<QWidget *>(EdCarName),
                       static_cast<QWidget *>(carNoLabel), static_cast<QWidget *>(carNameLabel)})
        w->setEnabled(false);
    // The labels are switched here and the two edits in CheckBox1Click, so both follow the
    // checkbox state.
    connect(CheckBox1, &QCheckBox::clicked, this, [this, carNoLabel, carNameLabel] {
        for (QWidget *w : {static_cast<QWidget *>(carNoLabel), static_cast<QWidget *>(carNameLabel)})
            w->setEnabled(CheckBox1->isChecked());
        CheckBox1Click();
    });
    // After a vehicle is picked, focus moves to the search button so Enter starts the search.
    connect(Lookup, &VehicleLookup::picked, this, [this] { SearchBtn->setFocus(); });
    connect(SearchBtn, &QPushButton::clicked, this, &TFMBupumState::SearchBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFMBupumState::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    qz::ui::KeyNav::installSearchOnF2(this, [this] { SearchBtnClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);
}

// The grid is detached from the query first: the query goes with this window's members, while the
// grid, a child widget, lives until QWidget's destructor.
TFMBupumState::~TFMBupumState() { MaeIbGrid->setQuery(nullptr); }

void TFMBupumState::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show maximises the window; later shows keep whatever size the user gave it.
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}

void TFMBupumState::CheckBox1Click() {
    const bool on = CheckBox1->isChecked();
    EdCarNo->setEnabled(on);
    EdCarName->setEnabled(on);
    // Unchecking closes the lookup list so it is not left open beside the now disabled edits.
    if (on) EdCarNo->setFocus();
    else Lookup->close();
}

void TFMBupumState::SearchBtnClick() {
    const bool onePart = PartBox->onePart(), oneCar = CheckBox1->isChecked();
    // Each entry ties an option (one part, one vehicle) to the edit that must be filled when it
    // holds and the message to give; no period comes back when a check fails, and then nothing is
    // searched.
    const std::optional<PartPeriod> period =
        Period->checkedSearch(this, {{onePart, JePumCodeEdit, QStringLiteral("제품명이 누락 되었습니다."), JePumEdit},
                                     {oneCar, EdCarNo, QStringLiteral("차량번호가 누락 되었습니다."), EdCarNo}});
    if (!period) return;
    // An empty car number reads every vehicle; an empty user reads every user's issues, otherwise
    // only those entered by CurrentUserId.
    IssueListFilter filter{*period, PartBox->chosenCode(),
                           oneCar ? EdCarNo->text().trimmed() : QString(), SeeAllUsers ? QString() : CurrentUserId};
    // The period label is stored with the search so a print shows the period that was searched,
    // not the one typed since.
    Searched->search([&](qz::db::Query &list) { OpenIssueList(list, filter); }, {PeriodLabel(*period)});
}

void TFMBupumState::BitBtn1Click() {
    Searched->print([&](qz::report::RowSource &rows) {
        // The form takes the rows, the stored period label and the quantity total of the last
        // search.
        TFmPrBupumState form(rows, Searched->label(0), Searched->totals().quantity);
        qz::report::preview(form.QuickRep1, this);
    });
}
