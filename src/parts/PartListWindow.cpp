/*
 * Builds the frame the part list windows share: the period, the optional part choice, the total
 * fields, the buttons and the summary list, along with the first search and the searches after a
 * commit. A subclass supplies the search and the print and calls addPartChoice, addList and layOut
 * in that order. The widgets are made in that order, and that order sets the Tab order.
 */
#include "parts/PartListWindow.h"

#include "parts/PartListKit.h"
#include "listwindows/SummaryList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TPartListWindow::TPartListWindow(QWidget *parent, const QString &objectName, const QString &caption)
    : QWidget(parent), MaeIbQY(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(objectName);
    setWindowTitle(caption);
    setFont(qz::ui::Fonts::gulim(12));

    // Made first, so the period's fields lead the Tab order.
    Period = new PeriodChoice(this);
}

// Members die before QWidget deletes its child grid, so the grid is detached from MaeIbQY here;
// addList must have run before this.
TPartListWindow::~TPartListWindow() { MaeIbGrid->setQuery(nullptr); }

void TPartListWindow::addPartChoice(const QString &allCaption, const QString &oneCaption) {
    PartBox = new PartChoice(this, allCaption, oneCaption);
    JePumRB = PartBox->JePumRB;
    JePumGB = PartBox->JePumGB;
    JePumCodeEdit = PartBox->JePumCodeEdit;
    JePumEdit = PartBox->JePumEdit;
    Parts = PartBox->Parts;
}

qz::ui::MoneyEdit *TPartListWindow::addList(const QString &amountName, const QList<qz::ui::GridColumn> &columns,
                                            std::initializer_list<const char16_t *> tables) {
    MaeIb1Edit = SummaryTotalEdit(this, QStringLiteral("MaeIb1Edit"));
    qz::ui::MoneyEdit *amount = SummaryTotalEdit(this, amountName);
    SearchBtn = NamedButton(this, QStringLiteral("SearchBtn"), QStringLiteral("검 색(F2)"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("인 쇄(&P)"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("종료(F12)"));

    List = new SummaryList(this, this, QStringLiteral("MaeIbGrid"), columns, MaeIbQY);
    MaeIbGrid = List->grid();
    Searched = std::make_unique<SearchedList>(List, MaeIb1Edit, amount);
    // The first search resets the period and rereads the parts, and the search follows only when
    // that read went through.
    Searched->watch(tables, [this] {
        Period->reset();
        // The server away: said once; the search waits for the user.
        if (qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openPickLists(); })) SearchBtnClick();
    });

    connect(SearchBtn, &QPushButton::clicked, this, &TPartListWindow::SearchBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TPartListWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    qz::ui::KeyNav::installSearchOnF2(this, [this] { SearchBtnClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);
    return amount;
}

void TPartListWindow::layOut(QLayout *choices, QLayout *totals) {
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addLayout(Period->layout());
    top->addStretch();
    for (QPushButton *b : {SearchBtn, BitBtn1, BitBtn2}) top->addWidget(b);
    lay->addLayout(top);
    lay->addLayout(choices);
    lay->addLayout(totals);
    // The list alone takes the height left over.
    lay->addWidget(MaeIbGrid, 1);
}

// Uses the part choice, so addPartChoice must run before the first show unless a subclass
// overrides this.
void TPartListWindow::openPickLists() { Parts->open(); }

void TPartListWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Maximised only on the first show, so a size the user gives the window later stays.
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}
