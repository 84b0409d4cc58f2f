/*
 * Builds and runs one outstanding-balance summary dialog, shaped by an OutstandingWindowSetup: the
 * constructor lays out the widgets, hides the period controls or the VAT box when the setup has no
 * use for them, and connects the buttons, keys and timer. A search goes SearchBtnClick, then
 * runSearch, which probes the connection, checks the dates, asks setup.source for the sources and
 * runs OutstandingSearch behind a progress panel, then fill, which loads RdJaeKo through List and
 * sets the three totals. Only a successful search records m_searchedPeriod and m_searchedOn, and
 * the print label is built from them. A TableWatch calls refreshAfterChange, which searches again
 * only once RdJaeKo is open. Print and export first need a live connection and a loaded list.
 */
#include "accounts/FmOutstanding.h"

#include "listwindows/SummaryList.h"
#include "platform/db/DbError.h"
#include "platform/os/Today.h"
#include "platform/report/RowSource.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Shown by ProbeConnection when a search or the spreadsheet export finds the server unreachable.
QString searchLost() { return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 검색하세요."); }

} // namespace

// RdJaeKo is built on the read connection here, before the body hands it to the SummaryList, which
// shows it.
TFmOutstanding::TFmOutstanding(const OutstandingWindowSetup &setup, QWidget *parent)
    : QDialog(parent), RdJaeKo(DM->AdoConnR), m_setup(setup) {
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setFont(qz::ui::Fonts::gulimChe(12));
    resize(760, 640);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, setup.caption);

    rg1 = new qz::ui::RadioGroup(QString(), {QStringLiteral("전체")}, 1, TabSheet1);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg2 = new qz::ui::RadioGroup(QString(), {QStringLiteral("배차일자별")}, 1, TabSheet1);
    rg2->setObjectName(QStringLiteral("rg2"));
    DeGiGan_1 = new qz::ui::DateEdit(TabSheet1);
    DeGiGan_1->setObjectName(QStringLiteral("DeGiGan_1"));
    Label19 = new QLabel(QStringLiteral("∼"), TabSheet1);
    Label19->setObjectName(QStringLiteral("Label19"));
    DeGiGan_2 = new qz::ui::DateEdit(TabSheet1);
    DeGiGan_2->setObjectName(QStringLiteral("DeGiGan_2"));
    // With setup.period false, the choice and dates are hidden. runSearch then skips the date
    // check and leaves the period empty, which means all dates.
    for (QWidget *w : {static_cast<QWidget *>(rg1), static_cast<QWidget *>(rg2), static_cast<QWidget *>(DeGiGan_1),
                       static_cast<QWidget *>(Label19), static_cast<QWidget *>(DeGiGan_2)})
        w->setVisible(setup.period);
    SearchBtn = NamedButton(TabSheet1, QStringLiteral("SearchBtn"), QStringLiteral("검 색(F2)"));
    BtnExcel = NamedButton(TabSheet1, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    BtnPrint = NamedButton(TabSheet1, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    // Print stays disabled without a report form; BtnPrintClick checks setup.report as well.
    BtnPrint->setEnabled(setup.report.has_value());
    BtnClose = NamedButton(TabSheet1, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    Label2 = new QLabel(setup.searchLabel, TabSheet1);
    Label2->setObjectName(QStringLiteral("Label2"));
    SearchEdit = new QLineEdit(TabSheet1);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    cbVat = new QCheckBox(QStringLiteral("Vat포함"), TabSheet1);
    cbVat->setObjectName(QStringLiteral("cbVat"));
    cbVat->setVisible(setup.vatOption);

    // The summary table, read only, in the order the search gave it.
    List = new SummaryList(this, TabSheet1, QStringLiteral("GridJaeKo"),
                           {GridColumn::text(setup.fields.value(0), setup.gridTitles.value(0), 200).footerLabel(setup.footerLabel),
                            GridColumn::money(setup.fields.value(1), setup.gridTitles.value(1), 140).sum(),
                            GridColumn::money(setup.fields.value(2), setup.gridTitles.value(2), 130).sum(),
                            GridColumn::money(setup.fields.value(3), setup.gridTitles.value(3), 130).sum()},
                           RdJaeKo);
    GridJaeKo = List->grid();
    // Every column name comes through value(i), so a fields list shorter than four gives an empty
    // name instead of failing.
    GridJaeKo->setKeyField(setup.fields.value(0));
    // Clicking a title does not re-sort, so the rows keep the order the search put them in.
    GridJaeKo->setSortingByTitle(false);
    GridJaeKo->setRowNumbersVisible(true);
    GridJaeKo->view()->horizontalHeader()->setSectionsMovable(true);
    List->scrollSideways();
    List->findWith(SearchEdit, setup.fields.value(0));

    CeRunHap = SummaryTotalEdit(TabSheet1, QStringLiteral("CeRunHap"));
    // The middle edit's object name comes from the setup and defaults to "CeSuKeumHap".
    CeSuKeumHap = SummaryTotalEdit(TabSheet1, setup.settledTotalName);
    CeChaHap = SummaryTotalEdit(TabSheet1, QStringLiteral("CeChaHap"));

    {
        auto *lay = new QVBoxLayout(TabSheet1);
        auto *top = new QHBoxLayout;
        top->addWidget(rg1);
        top->addWidget(rg2);
        top->addWidget(DeGiGan_1);
        top->addWidget(Label19);
        top->addWidget(DeGiGan_2);
        top->addStretch();
        for (QPushButton *b : {SearchBtn, BtnExcel, BtnPrint, BtnClose}) top->addWidget(b);
        lay->addLayout(top);
        auto *find = new QHBoxLayout;
        find->addWidget(Label2);
        find->addWidget(SearchEdit);
        find->addWidget(cbVat);
        find->addStretch();
        lay->addLayout(find);
        lay->addWidget(GridJaeKo, 1);
        auto *totals = new QHBoxLayout;
        const qz::ui::MoneyEdit *edits[] = {CeRunHap, CeSuKeumHap, CeChaHap};
        // Each of the three totals gets a label from totalLabels; a missing label shows as empty
        // text.
        for (int i = 0; i < 3; ++i) {
            totals->addWidget(new QLabel(setup.totalLabels.value(i), TabSheet1));
            totals->addWidget(const_cast<qz::ui::MoneyEdit *>(edits[i]));
        }
        totals->addStretch();
        lay->addLayout(totals);
    }
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(PageControl1);

    // A hint while the window opens, and the progress of a search.
    Panel3 = new QLabel(QStringLiteral("검색버튼을 누르면 자료가 불러옵니다."), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setAutoFillBackground(true);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->resize(360, 40);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Fires once after two seconds: Timer1Timer stops the timer and hides the hint.
    Timer1->setInterval(2000);
    PlDisplay = List->progressPanel();
    LbProcess = List->progressLabel();
    PbProce = List->progressBar();

    connect(SearchBtn, &QPushButton::clicked, this, &TFmOutstanding::SearchBtnClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TFmOutstanding::BtnExcelClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmOutstanding::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    // Each group has one item, so the two groups act as one two-way choice. Only picking item 0
    // acts; setItemIndex(-1) clears a group.
    connect(rg1, &qz::ui::RadioGroup::itemChanged, this, [this](int item) {
        if (item == 0) rg1Click();
    });
    connect(rg2, &qz::ui::RadioGroup::itemChanged, this, [this](int item) {
        if (item == 0) rg2Click();
    });
    // Only a click by the user acts.
    connect(cbVat, &QCheckBox::clicked, this, &TFmOutstanding::cbVatClick);
    connect(Timer1, &QTimer::timeout, this, &TFmOutstanding::Timer1Timer);
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { SearchBtnClick(); });

    // Searched when first shown; writes elsewhere bring an open summary up to date.
    (new qz::ui::TableWatch(this, setup.tables, [this] { refreshAfterChange(); }))->searchOnFirstShow([this] {
        // The first search runs on first show and not in the constructor, so it starts only after
        // HandOverVat has set the VAT box.
        SearchBtnClick();
    });

    // Starts on "전체" with both dates set to today. rg1Click disables the dates, so the first
    // search covers all dates.
    const QDate today = qz::os::today();
    DeGiGan_1->setDate(today);
    DeGiGan_2->setDate(today);
    rg1->setItemIndex(0);
    rg2->setItemIndex(-1);
    rg1Click();
    // Centres the hint at the size set above: ((760 − 360) / 2, (640 − 40) / 2) = (200, 300).
    Panel3->move((width() - Panel3->width()) / 2, (height() - Panel3->height()) / 2);
    Panel3->show();
    Panel3->raise();
    Timer1->start();
}

// Members are destroyed before the QDialog base deletes the child grid, so the grid is detached
// first. Otherwise it would point at a destroyed RdJaeKo.
TFmOutstanding::~TFmOutstanding() { GridJaeKo->setQuery(nullptr); }

void TFmOutstanding::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only the first show moves the window to the screen's top-left corner; later shows keep
    // wherever the user left it.
    if (m_shown) return;
    m_shown = true;
    if (const QScreen *s = screen()) move(s->availableGeometry().topLeft());
}

void TFmOutstanding::Timer1Timer() {
    Timer1->stop();
    Panel3->hide();
}

void TFmOutstanding::rg1Click() {
    // Choosing one group clears the other, and the dates are enabled only while "배차일자별" is chosen.
    rg2->setItemIndex(-1);
    for (QWidget *w : {static_cast<QWidget *>(DeGiGan_1), static_cast<QWidget *>(DeGiGan_2), static_cast<QWidget *>(Label19)})
        w->setEnabled(false);
}

void TFmOutstanding::rg2Click() {
    rg1->setItemIndex(-1);
    for (QWidget *w : {static_cast<QWidget *>(DeGiGan_1), static_cast<QWidget *>(DeGiGan_2), static_cast<QWidget *>(Label19)})
        w->setEnabled(true);
}

void TFmOutstanding::HandOverVat(bool withVat) {
    // Has no effect on windows without the VAT option, so their caption stays as it is.
    if (!m_setup.vatOption) return;
    cbVat->setChecked(withVat);
    PageControl1->setTabText(0, withVat ? m_setup.vatCaptionOn : m_setup.vatCaptionOff);
    PageControl1->tabBar()->setTabTextColor(0, QColor(0, 0, 128));
}

void TFmOutstanding::cbVatClick() {
    // The page caption follows the box, then a full search runs with the connection probe.
    PageControl1->setTabText(0, cbVat->isChecked() ? m_setup.vatCaptionOn : m_setup.vatCaptionOff);
    SearchBtnClick();
}

void TFmOutstanding::SearchBtnClick() { runSearch(true); }

// probe is false only for refreshAfterChange, so a refresh set off by a commit skips the
// connection probe. It returns whether the table was refilled.
bool TFmOutstanding::runSearch(bool probe) {
    if (probe && !qz::app::ProbeConnection(this, searchLost())) return false;
    if (m_setup.period) {
        // Both dates are checked whenever the window has a period, even when "전체" is chosen. The
        // first bad date gets the focus.
        for (qz::ui::DateEdit *d : {DeGiGan_1, DeGiGan_2}) {
            if (!d->isValidDate()) {
                MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
                d->setFocus();
                return false;
            }
        }
    }
    // Left at its default (all dates) unless the window has a period and "배차일자별" is chosen.
    DispatchPeriod period;
    if (m_setup.period && rg2->itemIndex() == 0) period = {DeGiGan_1->dateText(), DeGiGan_2->dateText()};
    // VAT is included only when the window offers the box and it is ticked.
    const OutstandingSource source = m_setup.source(period, m_setup.vatOption && cbVat->isChecked());

    // One panel, a phase after another: the party list, each sum, the filter.
    std::optional<qz::ui::Progress> shown;
    OutstandingProgress progress;
    // Each phase destroys the previous Progress before making the next, so only one panel is open
    // at a time. steps is that phase's count.
    progress.phase = [&](const QString &text, int steps) {
        shown.reset();
        shown.emplace(PlDisplay, text, steps, qz::ui::ProgressOptions{.frozen = GridJaeKo});
    };
    // step uses the current phase's panel. The first phase is opened below, before the search
    // starts, so a panel always exists.
    progress.step = [&] { shown->step(); };
    std::optional<OutstandingResult> result;
    progress.phase(source.progressTexts.value(0), 1);
    // result is set only if the search inside guarded finishes; otherwise it stays empty.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { result = OutstandingSearch(DM->AdoConnR, source, progress); });
    // The panel is closed before filling, so the grid is no longer frozen while it loads.
    shown.reset();
    // A failed search keeps the rows and totals of the last one that went through.
    if (!result) return false;
    // Recorded only here, so the printed period label always matches the rows on screen.
    m_searchedPeriod = period;
    m_searchedOn = qz::os::today();
    fill(*result);
    return true;
}

void TFmOutstanding::fill(const OutstandingResult &result) {
    // Name is text, and owed, settled and outstanding are integers. Each row's outstanding comes
    // from row.outstanding().
    List->fill({{m_setup.fields.value(0), qz::db::LocalType::Text},
                {m_setup.fields.value(1), qz::db::LocalType::Integer},
                {m_setup.fields.value(2), qz::db::LocalType::Integer},
                {m_setup.fields.value(3), qz::db::LocalType::Integer}},
               [&](qz::db::Query &table) {
                   // Rows are added in the order of result.rows, and the grid keeps that order.
                   for (const OutstandingRow &row : result.rows) table.appendLocal({row.name, row.owed, row.settled, row.outstanding()});
               });
    CeRunHap->setValue(result.owedTotal);
    CeSuKeumHap->setValue(result.settledTotal);
    // The difference total comes from the result, not from summing the grid.
    CeChaHap->setValue(result.outstandingTotal());
}

void TFmOutstanding::refreshAfterChange() {
    // Before the first successful search there is nothing to refresh, so a commit elsewhere does
    // nothing.
    if (!Searched()) return;
    // Bad dates skip the refresh quietly, without runSearch's message or focus change.
    if (m_setup.period && rg2->itemIndex() == 0 && (!DeGiGan_1->isValidDate() || !DeGiGan_2->isValidDate())) return;
    runSearch(false);
}

void TFmOutstanding::SearchEditKeyPress() { List->findTyped(); }

// A live connection comes first, then a loaded list. Without one, List shows its message and
// nothing is output.
bool TFmOutstanding::outputReady(const QString &lostMessage) {
    if (!qz::app::ProbeConnection(this, lostMessage)) return false;
    return List->ready(QStringLiteral("자료를 먼저 호출하세요."));
}

void TFmOutstanding::BtnPrintClick() {
    // Print needs a report form and the same readiness checks as the export.
    if (!m_setup.report || !outputReady(qz::app::LostConnectionTryAgainMessage())) return;
    List->output([&] {
        qz::report::QueryRows rows(RdJaeKo);
        // The form reads RdJaeKo's rows and the three edit totals. Its period label comes from the
        // last successful search, not from the date widgets as they are now.
        TFmPrOutstanding form(*m_setup.report, rows, m_setup.fields,
                              {CeRunHap->value(), CeSuKeumHap->value(), CeChaHap->value()},
                              OutstandingPeriodLabel(m_searchedPeriod, m_searchedOn));
        qz::report::preview(form.QuickRep1, this);
    });
}

void TFmOutstanding::BtnExcelClick() {
    if (!outputReady(searchLost())) return;
    List->output([&] {
        // Exports the grid as shown together with the three totals, laid out as setup.sheet says.
        ExportOutstanding(this, *GridJaeKo, m_setup.sheet, {CeRunHap->value(), CeSuKeumHap->value(), CeChaHap->value()});
    });
}
