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
#include "platform/ui/Guarded.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using qz::ui::GridColumn;

TFMBupumState::TFMBupumState(QWidget *parent)
    : TPartListWindow(parent, QStringLiteral("FMBupumState"), QStringLiteral("부품 출고 현황")) {
    addPartChoice(QStringLiteral("전체 제품"), QStringLiteral("한개 제품"));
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
    // An issue counts while its repair record stands.
    EdTotal = addList(QStringLiteral("EdTotal"),
                      {GridColumn::text(QStringLiteral("WORKDAY"), QStringLiteral("출고일자"), 90),
                       GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 120),
                       GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 100).fitted(),
                       GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 180),
                       GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 100),
                       GridColumn::money(QStringLiteral("SNUM"), QStringLiteral("수량"), 70),
                       GridColumn::money(QStringLiteral("SDANGA"), QStringLiteral("단가"), 90),
                       GridColumn::money(QStringLiteral("SKEUM"), QStringLiteral("금액"), 110)},
                      {u"BUPUMUSE", u"CARFIX"});

    auto *choices = new QHBoxLayout;
    choices->addWidget(JePumRB);
    choices->addWidget(JePumGB);
    choices->addWidget(CheckBox1);
    choices->addWidget(carNoLabel);
    choices->addWidget(EdCarNo);
    choices->addWidget(carNameLabel);
    choices->addWidget(EdCarName);
    choices->addStretch();
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("출고 수량 :"), this));
    totals->addWidget(MaeIb1Edit);
    totals->addWidget(new QLabel(QStringLiteral("출고 금액 :"), this));
    totals->addWidget(EdTotal);
    totals->addStretch();
    layOut(choices, totals);

    for (QWidget *w : {static_cast<QWidget *>(EdCarNo), static_cast<QWidget *>(EdCarName),
                       static_cast<QWidget *>(carNoLabel), static_cast<QWidget *>(carNameLabel)})
        w->setEnabled(false);
    connect(CheckBox1, &QCheckBox::clicked, this, [this, carNoLabel, carNameLabel] {
        for (QWidget *w : {static_cast<QWidget *>(carNoLabel), static_cast<QWidget *>(carNameLabel)})
            w->setEnabled(CheckBox1->isChecked());
        CheckBox1Click();
    });
    connect(Lookup, &VehicleLookup::picked, this, [this] { SearchBtn->setFocus(); });
}

TFMBupumState::~TFMBupumState() = default;

void TFMBupumState::CheckBox1Click() {
    const bool on = CheckBox1->isChecked();
    EdCarNo->setEnabled(on);
    EdCarName->setEnabled(on);
    if (on) EdCarNo->setFocus();
    else Lookup->close();
}

void TFMBupumState::SearchBtnClick() {
    const bool oneCar = CheckBox1->isChecked();
    const std::optional<PartPeriod> period =
        Period->checkedSearch(this, {PartBox->need(QStringLiteral("제품명이 누락 되었습니다.")),
                                     {oneCar, EdCarNo, QStringLiteral("차량번호가 누락 되었습니다."), EdCarNo}});
    if (!period) return;
    IssueListFilter filter{*period, PartBox->chosenCode(),
                           oneCar ? EdCarNo->text().trimmed() : QString(), SeeAllUsers ? QString() : CurrentUserId};
    Searched->search([&](qz::db::Query &list) { OpenIssueList(list, filter); }, {PeriodLabel(*period)});
}

void TFMBupumState::BitBtn1Click() {
    Searched->print([&](qz::report::RowSource &rows) {
        TFmPrBupumState form(rows, Searched->label(0), Searched->totals().quantity);
        qz::report::preview(form.QuickRep1, this);
    });
}
