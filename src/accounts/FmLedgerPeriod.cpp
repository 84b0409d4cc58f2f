/*
 * A dialog that lists one ledger's entries between two dates, with a footer summing the amount
 * column. The same dialog code serves the collections ledger and the owner payments ledger, each
 * through its own setup. A search first checks that both dates are complete and in order, then
 * reads the list through ReadLedgerPeriodList. Clicking a column title reads the list again,
 * ordered by that column's field, when LedgerPeriodSortsBy accepts the field. The grid reads its
 * rows from the dialog's own query, which the destructor detaches from the grid.
 */
#include "accounts/FmLedgerPeriod.h"

#include "platform/os/Today.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// What a period edit holds as text, a date or not: an unfinished date finds nothing.
QString typed(const qz::ui::DateEdit *d) { return d->isValidDate() ? d->dateText() : d->text().trimmed(); }

} // namespace

TFmLedgerPeriod::TFmLedgerPeriod(const LedgerPeriodSetup &setup, QWidget *parent)
    : QDialog(parent), QyCarFix(DM->AdoConnR), m_setup(setup) {
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setFont(qz::ui::Fonts::gulimChe(12));
    resize(820, 600);

    DeGiGan_1 = new qz::ui::DateEdit(this);
    DeGiGan_1->setObjectName(QStringLiteral("DeGiGan_1"));
    DeGiGan_2 = new qz::ui::DateEdit(this);
    DeGiGan_2->setObjectName(QStringLiteral("DeGiGan_2"));
    BtnSearch = NamedButton(this, QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));

    GridCarFix = new qz::ui::DataGrid(this);
    GridCarFix->setObjectName(QStringLiteral("GridCarFix"));
    GridCarFix->setColumns(setup.columns);
    // Rows are keyed by RUN_ID, the serial column that each setup places last.
    GridCarFix->setKeyField(QStringLiteral("RUN_ID"));
    GridCarFix->setRowNumbersVisible(true);
    GridCarFix->setFooterVisible(true);
    // The titles order the list by a new query, not by the grid's own sort.
    GridCarFix->setSortingByTitle(false);
    GridCarFix->setQuery(&QyCarFix);
    GridCarFix->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCarFix->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the footer row gets a background, a pale yellow; every other cell keeps the grid's
    // default style.
    GridCarFix->setStyleRule([](int row, int) {
        qz::ui::CellStyle s;
        if (row == qz::ui::GridModel::FooterRow) s.background = QColor(255, 255, 225);
        return s;
    });

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(setup.periodLabel, this));
    bar->addWidget(DeGiGan_1);
    bar->addWidget(new QLabel(QStringLiteral("∼"), this));
    bar->addWidget(DeGiGan_2);
    bar->addWidget(BtnSearch);
    bar->addStretch();
    bar->addWidget(BtnClose);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    main->addWidget(GridCarFix, 1);

    connect(BtnSearch, &QPushButton::clicked, this, &TFmLedgerPeriod::BtnSearchClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(GridCarFix->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFmLedgerPeriod::GridCarFixTitleClick);
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    for (QWidget *w : {DeGiGan_1, DeGiGan_2}) qz::ui::KeyNav::install(w);

    // From the first of this month to today; the list stays empty until a search.
    const QDate today = qz::os::today();
    DeGiGan_1->setDate(QDate(today.year(), today.month(), 1));
    DeGiGan_2->setDate(today);
}

// Members are destroyed before the QDialog base deletes its child widgets, so the grid is unhooked
// here while QyCarFix still exists.
TFmLedgerPeriod::~TFmLedgerPeriod() { GridCarFix->setQuery(nullptr); }

void TFmLedgerPeriod::openList(const QString &from, const QString &to, const QString &sortField) {
    // The read runs inside reload so the grid takes the new rows in one step. An empty sortField
    // leaves the order to ReadLedgerPeriodList.
    GridCarFix->reload([&] { ReadLedgerPeriodList(QyCarFix, m_setup.ledger, from, to, sortField); });
    // The first row becomes current only when rows came back; an empty result leaves no current
    // row.
    if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
}

void TFmLedgerPeriod::BtnSearchClick() {
    // The dates are checked in order, so focus goes to the first edit that is not a full date.
    for (qz::ui::DateEdit *d : {DeGiGan_1, DeGiGan_2}) {
        if (!d->isValidDate()) {
            MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
            d->setFocus();
            return;
        }
    }
    // Equal dates pass, giving a one-day period; only a later start date is refused.
    if (DeGiGan_2->date() < DeGiGan_1->date()) {
        MessageBox::information(this, QStringLiteral("뒤에 있는 날짜가 앞의 날짜보다 커야 합니다."));
        DeGiGan_1->setFocus();
        return;
    }
    // guarded reports whether the read ran without failing. The "no data" message follows only a
    // read that succeeded with zero rows, so a failed read gets no such message.
    const bool opened = qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        openList(DeGiGan_1->dateText(), DeGiGan_2->dateText(), QString());
    });
    if (opened && GridCarFix->rowCount() == 0) MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
}

void TFmLedgerPeriod::GridCarFixTitleClick(int column) {
    // Clicks outside the model's columns, such as a negative section, are ignored.
    if (column < 0 || column >= GridCarFix->model()->columnCount()) return;
    const QString field = GridCarFix->model()->column(column).field;
    if (!LedgerPeriodSortsBy(field)) return;
    // This step skips the search's date checks: each edit's text goes to the query as typed. An
    // unfinished date then finds nothing instead of raising a message.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { openList(typed(DeGiGan_1), typed(DeGiGan_2), field); });
}

// The collections period list: SUKEUM is summed in the footer, and the first column carries the "합
// 계" label.
LedgerPeriodSetup TFmCarAccBizSt::Setup() {
    return {QStringLiteral("FmCarAccBizSt"),
            QStringLiteral("기간별 수금 현황"),
            CollectionsLedger(),
            QStringLiteral("수금기간"),
            {GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("수금일자(▼)")).footerLabel(QStringLiteral("합 계")),
             GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("거래처명(▼)"), 145),
             GridColumn::money(QStringLiteral("SUKEUM"), QStringLiteral("수금액"), 135).sum(),
             GridColumn::text(QStringLiteral("BIGO"), QStringLiteral("비 고"), 250),
             GridColumn::text(QStringLiteral("RUN_ID"), QStringLiteral("일련번호(▼)"), 109)}};
}

TFmCarAccBizSt::TFmCarAccBizSt(QWidget *parent) : TFmLedgerPeriod(Setup(), parent) {}

LedgerPeriodSetup TFmCarSupplyTot::Setup() {
    // The owner payments period list: PAYKEUM is summed, and the client name, ENTERNAME, follows
    // the amount.
    return {QStringLiteral("FmCarSupplyTot"),
            QStringLiteral("기간별 지급 현황"),
            OwnerPaymentsLedger(),
            QStringLiteral("지급기간"),
            {GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("지급일자(▼)")).footerLabel(QStringLiteral("합 계")),
             GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("지급차주(▼)"), 135),
             GridColumn::money(QStringLiteral("PAYKEUM"), QStringLiteral("지급금액"), 120).sum(),
             GridColumn::text(QStringLiteral("ENTERNAME"), QStringLiteral("거래처명(▼)"), 140),
             GridColumn::text(QStringLiteral("BIGO"), QStringLiteral("비 고"), 190),
             GridColumn::text(QStringLiteral("RUN_ID"), QStringLiteral("일련번호(▼)"), 109)}};
}

TFmCarSupplyTot::TFmCarSupplyTot(QWidget *parent) : TFmLedgerPeriod(Setup(), parent) {}
