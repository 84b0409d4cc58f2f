/*
 * Runs the dispatch statistics window: it sets a StatisticsForm into itself, wires the form's
 * buttons, keys and grid to its handlers, and owns qyTourSearch, the query the grid reads its rows
 * from. A grid search checks the form's inputs and builds bound SQL from the form's filter and
 * order. It then closes, refills and opens qyTourSearch inside the grid's reload, and after that
 * the footer's receivable total is read again. Outputs get either a fresh BoundSql from
 * OutputSearch or the rows ticked in the grid, and go to the five output objects built in the
 * constructor on one shared host. Two table watches reread the grid or the company list after
 * saves to their tables, and m_gridReads counts grid rereads so the editor path does not read
 * twice.
 */
#include "dispatch/FmFixPrint.h"
#include "dispatch/DispatchRights.h"
#include "data/dispatch/Statement.h"

#include "dispatch/StatisticsForm.h"
#include "dispatch/StatisticsInvoice.h"
#include "dispatch/StatisticsLists.h"
#include "dispatch/StatisticsSheets.h"
#include "dispatch/StatisticsStatements.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/WindowOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using qz::db::BoundSql;
using qz::ui::DataGrid;
using qz::ui::MessageBox;

TFmFixPrint::TFmFixPrint(QWidget *parent)
    : QWidget(parent), qyTourSearch(DM->AdoConnR) {
    // The window deletes itself when closed, and the output objects it holds through unique_ptr
    // are destroyed with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmFixPrint"));
    // The last search read again after any save of dispatch rows; the issuing firms as stored.
    m_gridWatch = new qz::ui::TableWatch(this, {u"CARMILE"}, [this] { ReopenGrid(); });
    // This watch is not kept in a member, since nothing here calls it later; only the grid's watch
    // is needed again, for markRead.
    new qz::ui::TableWatch(this, {u"CARUSER", u"CARUSERLIST"}, [this] { RefreshCompanyList(); });
    setWindowTitle(QStringLiteral("배차통계"));
    setFont(qz::ui::Fonts::gulim(12));

    Form = new StatisticsForm(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Form);
    // The grid shows whatever qyTourSearch holds, so every close and open of that query inside a
    // reload changes the rows on screen.
    Form->GridCarFix->setQuery(&qyTourSearch);
    // A title click orders by a new search.
    Form->GridCarFix->model()->setSortHandler([this](int, Qt::SortOrder) {
        Form->ShowPanel1(true);
        BuildGridQuery();
        Form->ShowPanel1(false);
    });
    // Runs after the form and its grid exist and the grid has its query, since every connection
    // reaches into them.
    ConnectHandlers();

    // All five outputs share this host: the window, PlDisplay and a callback that hides panel 1.
    const StatisticsHost host{this, Form->PlDisplay, [this] { Form->ShowPanel1(false); }};
    m_lists = std::make_unique<StatisticsLists>(host);
    m_sheets = std::make_unique<StatisticsSheets>(host);
    m_statements = std::make_unique<StatisticsStatements>(host);
    m_invoice = std::make_unique<StatisticsInvoice>(host);
    m_bulk = std::make_unique<StatisticsBulk>(host);

    // The query is still closed here, so this only blanks the footer and shows or hides the
    // receivable column by whether a client name is typed.
    ShowTotalReceivable();
    // An empty keep number makes ReadCompanyList choose the firm's own company, or else the first
    // row.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { ReadCompanyList(QString()); });
}

TFmFixPrint::~TFmFixPrint() = default;

void TFmFixPrint::ConnectHandlers() {
    StatisticsForm *f = Form;
    connect(f->btnPreview, &QPushButton::clicked, this, &TFmFixPrint::btnPreviewClick);
    connect(f->GridCarFix, &DataGrid::rowChosen, this, &TFmFixPrint::GridCarFixDblClick);
    // The frozen titles pass their clicks on to these.
    connect(f->GridCarFix->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFmFixPrint::GridCarFixTitleClick);
    connect(f, &StatisticsForm::startDayOrderChosen, this, &TFmFixPrint::SortByStartDay);
    connect(f->btnAllSel, &QPushButton::clicked, this, &TFmFixPrint::btnAllSelClick);
    connect(f->btnAllCls, &QPushButton::clicked, this, &TFmFixPrint::btnAllClsClick);
    connect(f->SbJobTime, &QToolButton::clicked, this, &TFmFixPrint::SbJobTimeClick);
    connect(f->btnBizAllMisu, &QPushButton::clicked, this, &TFmFixPrint::btnBizAllMisuClick);
    connect(f->btnLog, &QPushButton::clicked, this, &TFmFixPrint::btnLogClick);
    connect(f->btnTax, &QPushButton::clicked, this, &TFmFixPrint::btnTaxClick);
    connect(f->btnSuKeum, &QPushButton::clicked, this, &TFmFixPrint::btnSuKeumClick);
    connect(f->btnPay, &QPushButton::clicked, this, &TFmFixPrint::btnPayClick);
    connect(f->btnApp_SuKeum, &QPushButton::clicked, this, &TFmFixPrint::btnApp_SuKeumClick);
    connect(f->btnApp_pay, &QPushButton::clicked, this, &TFmFixPrint::btnApp_payClick);
    connect(f->BtnDel2, &QPushButton::clicked, this, &TFmFixPrint::BtnDel2Click);
    connect(f->BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });

    connect(f->BtnPicture, &QPushButton::clicked, this, &TFmFixPrint::BtnPictureClick);
    connect(f->btnMagam, &QPushButton::clicked, this, &TFmFixPrint::btnMagamClick);
    connect(f->JobSpotPrt, &QToolButton::clicked, this, &TFmFixPrint::JobSpotPrtClick);
    connect(f->BtnPrint, &QPushButton::clicked, this, &TFmFixPrint::BtnPrintClick);
    connect(f->btnJobSpot, &QPushButton::clicked, this, &TFmFixPrint::btnJobSpotClick);
    connect(f->BtnExcel, &QPushButton::clicked, this, &TFmFixPrint::BtnExcelClick);
    connect(f->RxSpeedButton1, &QToolButton::clicked, this, &TFmFixPrint::RxSpeedButton1Click);
    connect(f->RxSpeedButton2, &QToolButton::clicked, this, &TFmFixPrint::RxSpeedButton2Click);
    connect(f->RxSpeedButton3, &QToolButton::clicked, this, &TFmFixPrint::RxSpeedButton3Click);
    connect(f->BtnSearch, &QPushButton::clicked, this, &TFmFixPrint::BtnSearchClick);
    connect(f->RxSpeedButton4, &QToolButton::clicked, this, &TFmFixPrint::RxSpeedButton4Click);
    connect(f->btnTaxCal, &QPushButton::clicked, this, &TFmFixPrint::btnTaxCalClick);

    // Enter in a panel's date runs its marking.
    const auto enterRuns = [](std::function<void()> action) {
        qz::ui::KeyNavOptions o;
        o.onEnter = [action] {
            action();
            return true;
        };
        return o;
    };
    qz::ui::KeyNav::install(f->deSuday, enterRuns([this] { btnApp_SuKeumClick(); }));
    qz::ui::KeyNav::install(f->dePayDay, enterRuns([this] { btnApp_payClick(); }));
    // Enter in either date field runs the same apply handler as its panel's button, so both paths
    // validate the date the same way.
    qz::ui::KeyNav::installCloseOnF12(this);
    // F2 goes through btnPreviewClick, so it gets the same reset of sort marker, ticks and scroll
    // position as the button.
    qz::ui::KeyNav::installSearchOnF2(this, [this] { btnPreviewClick(); });
    qz::ui::KeyNav::addEscapeHandler(this, [this] {
        // Escape hides both date panels and reports whether either was visible; with no panel open
        // it reports false.
        const bool shown = Form->plSuKeum->isVisible() || Form->plPay->isVisible();
        Form->HideDatePanels();
        return shown;
    });
}

void TFmFixPrint::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Maximising happens on the first show only; a later show after a hide keeps the size the user
    // left.
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}

void TFmFixPrint::SetRgPrintItemIndex(int index) { Form->SetRgPrintItemIndex(index); }

// ---- issuing companies ----

void TFmFixPrint::ReadCompanyList(const QString &keepSaupNo) {
    const IssuingCompanies read = ReadIssuingCompanies(DM->AdoConnR);
    std::vector<StatisticsForm::Company> companies;
    // keep is the row matching keepSaupNo and ownRow the row of the firm's own number; the first
    // match wins for each, and -1 means none.
    int keep = -1, ownRow = -1;
    for (const IssuingCompany &c : read.companies) {
        const int r = int(companies.size());
        companies.push_back({c.sangHo, c.daePyo, c.saupNo});
        if (keep < 0 && !keepSaupNo.isEmpty() && c.saupNo.trimmed() == keepSaupNo.trimmed()) keep = r;
        if (ownRow < 0 && !read.ownSaupNo.isEmpty() && c.saupNo.trimmed() == read.ownSaupNo) ownRow = r;
    }
    // Example: keepSaupNo is empty and the own number sits on row 2, so row 2 is chosen; with no
    // own match either, row 0; with an empty list, -1.
    int chosen = keep >= 0 ? keep : ownRow;
    if (chosen < 0 && !companies.empty()) chosen = 0;
    Form->ShowCompanies(companies, chosen);
}

void TFmFixPrint::RefreshCompanyList() {
    // The selected number is read before the reread, because ShowCompanies replaces the list it
    // comes from.
    const QString keep = Form->SelectedSaupNo();
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { ReadCompanyList(keep); });
}

void TFmFixPrint::SbJobTimeClick() {
    qz::app::OpenWindow(QStringLiteral("TFmUser"));
    // Rereads as soon as OpenWindow returns, keeping the company chosen before.
    RefreshCompanyList();
}

void TFmFixPrint::btnBizAllMisuClick() {
    qz::app::OpenWindow(QStringLiteral("TFmTotalBiz"));
}

void TFmFixPrint::btnLogClick() { qz::app::OpenWindow(QStringLiteral("TfmCarLog")); }

// ---- search and grid ----

bool TFmFixPrint::BuildGridQuery() {
    if (!Form->CheckInputs()) {
        // On bad inputs the query is closed through the grid's reload, so rows of an earlier
        // search do not stay under filters that no longer match them.
        Form->GridCarFix->reload([this] { qyTourSearch.close(); });
        ShowTotalReceivable();
        return false;
    }
    const BoundSql s = DispatchGridSql(Form->CurrentFilter(), Form->CurrentOrder());
    // The footer's total follows the grid, whether or not the search went through.
    const QScopeGuard total([this] { ShowTotalReceivable(); });
    // The old query is closed before the new SQL and bound values are applied, then opened; if
    // opening throws, the error leaves this method after the scope guard has refreshed the footer.
    Form->GridCarFix->reload([&] {
        qyTourSearch.close();
        s.applyTo(qyTourSearch);
        qyTourSearch.open();
    });
    return true;
}

std::optional<BoundSql> TFmFixPrint::OutputSearch(DispatchOutput output) {
    // Unlike BuildGridQuery this touches neither the grid nor qyTourSearch; the output runs its
    // own query from the returned statement.
    if (!Form->CheckInputs()) return std::nullopt;
    return DispatchOutputSql(Form->CurrentFilter(), output, Form->CurrentOrder());
}

void TFmFixPrint::btnPreviewClick() {
    // A list left open would lie over the rows the search brings.
    Form->ClosePickLists();
    Form->ShowPanel1(true);
    // A new search is a new list: dispatch-date order and no ticks.
    Form->GridCarFix->model()->clearSortMarker();
    Form->GridCarFix->model()->tickAll(false);
    // A connection lost meanwhile is opened again and the search runs again; what cannot be mended shows its text.
    const qz::ui::SearchOutcome found =
        qz::ui::searchWithReconnect(this, DM->AdoConnR, [this] { BuildGridQuery(); }, qz::app::LostConnectionMessage());
    // A new list is read from its start: the first row, the first column, the left edge.
    if (found.ok && Form->GridCarFix->rowCount() > 0) {
        QTableView *view = Form->GridCarFix->view();
        view->selectionModel()->clearCurrentIndex();
        Form->GridCarFix->setCurrentRow(0);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
    // Panel 1 is hidden on every path, whether the search was found or not.
    Form->ShowPanel1(false);
}

void TFmFixPrint::ReopenGrid() {
    // A closed query stays closed: there is no SQL to rerun yet.
    if (!qyTourSearch.isOpen()) return;
    // The counter rises before the reread, so GridCarFixDblClick can tell that a reread has
    // already happened while its editor was open.
    ++m_gridReads;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        // Reruns the statement already applied to qyTourSearch, so the last search's filters and
        // order are kept even if the form's inputs changed since.
        Form->GridCarFix->reload([this] {
            qyTourSearch.close();
            qyTourSearch.open();
        });
    });
    ShowTotalReceivable();
}

void TFmFixPrint::ShowTotalReceivable() {
    // The column's visibility follows the client box alone, while the total needs both a client
    // and an open query.
    const QString client = Form->EdBusiness->text().trimmed();
    qz::ui::GridModel *m = Form->GridCarFix->model();
    // Example: client typed but no search run yet, so the column is shown with a blank footer; no
    // client, so it is hidden.
    if (client.isEmpty() || !qyTourSearch.isOpen()) {
        m->setFooterText(StatisticsForm::ColJanKeum, QString());
        Form->GridCarFix->setColumnHidden(StatisticsForm::ColJanKeum, client.isEmpty());
        return;
    }
    Form->GridCarFix->setColumnHidden(StatisticsForm::ColJanKeum, false);
    qint64 total = 0;
    const bool read = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { total = ClientTotalReceivable(DM->AdoConnR, client); });
    // A failed read leaves the footer blank rather than showing a zero total.
    m->setFooterText(StatisticsForm::ColJanKeum, read ? qz::db::formatWon(total) : QString());
}

void TFmFixPrint::GridCarFixTitleClick(int column) {
    // Nothing happens without loaded rows, for an index outside the model, or for a column whose
    // field IsDispatchSortField does not accept.
    if (!qyTourSearch.isOpen() || qyTourSearch.isEmpty()) return;
    if (column < 0 || column >= Form->GridCarFix->model()->columnCount()) return;
    if (!IsDispatchSortField(Form->GridCarFix->model()->column(column).field)) return;
    // A title click always sorts ascending; it is guarded because the model's sort handler set in
    // the constructor runs a new search.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { Form->GridCarFix->model()->sort(column, Qt::AscendingOrder); });
    Form->ShowPanel1(false);
}

// The start-day menu sorts one fixed column in either direction, with the same loaded-rows
// condition as a title click.
void TFmFixPrint::SortByStartDay(bool descending) {
    if (!qyTourSearch.isOpen() || qyTourSearch.isEmpty()) return;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        Form->GridCarFix->model()->sort(StatisticsForm::ColStartDay, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    Form->ShowPanel1(false);
}

void TFmFixPrint::GridCarFixDblClick() {
    if (!qyTourSearch.isOpen() || qyTourSearch.isEmpty() || !Form->GridCarFix->hasCurrentRow()) return;
    // The editor is modal: none is open while this grid takes a double click.
    const QString edited = Form->GridCarFix->currentKey();
    const int readsBefore = m_gridReads;
    // The window deletes itself on close, so the pointer is checked after the editor returns
    // before any member is touched.
    const QPointer<TFmFixPrint> self(this);
    qz::app::OpenWindow(QStringLiteral("TFmCarRunEdit"), qz::app::Over(this, {{QStringLiteral("rowId"), edited.toLongLong()}}));
    if (!self) return;
    // Closed, saved or not: the grid and the receivables under it are read again, once
    // (the watch on the dispatch rows may have read them for the editor's save already;
    // another PC may have changed rows meanwhile), and the grid stands on the edited
    // row by its ID, wherever the new order puts it.
    if (m_gridReads == readsBefore) {
        ReopenGrid();
        m_gridWatch->markRead();
    }
    Form->GridCarFix->locateKey(edited);
}

void TFmFixPrint::btnAllSelClick() { TickAllRows(true, QStringLiteral("선택할 자료가 없습니다.")); }

void TFmFixPrint::btnAllClsClick() { TickAllRows(false, QStringLiteral("해제할 자료가 없습니다.")); }

void TFmFixPrint::TickAllRows(bool ticked, const QString &nothingThere) {
    // A search never run and a search with no rows get different messages.
    if (!qyTourSearch.isOpen()) {
        MessageBox::information(this, QStringLiteral(" '검색하기'를 눌러 자료를 불러오세요."));
        return;
    }
    if (qyTourSearch.isEmpty()) {
        MessageBox::information(this, nothingThere);
        return;
    }
    // Ticks cover every row of the loaded search, not only those in view.
    Form->GridCarFix->model()->tickAll(ticked);
    // As after walking the list from the first row to the last.
    Form->GridCarFix->setCurrentRow(Form->GridCarFix->rowCount() - 1);
}

// ---- bulk collection, payment and delete of the ticked rows ----

bool TFmFixPrint::TickedRowsReady(const QString &nothingTicked) {
    // The open query is checked before the tick count, so with no search the user sees the search
    // hint rather than nothingTicked.
    if (!qyTourSearch.isOpen()) {
        MessageBox::information(this, QStringLiteral(" '검색하기'를 눌러 자료를 불러오세요."));
        return false;
    }
    if (Form->GridCarFix->model()->tickedCount() == 0) {
        MessageBox::information(this, nothingTicked);
        return false;
    }
    return true;
}

void TFmFixPrint::btnSuKeumClick() {
    // This only opens the date panel; the marking itself runs from the panel's apply button or
    // from Enter in its date field.
    if (TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 수금처리할 자료를 선택(체크박스에 체크표시)해 주세요.")))
        Form->OpenDatePanel(Form->plSuKeum, Form->deSuday);
}

void TFmFixPrint::btnPayClick() {
    if (TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 지급처리할 자료를 선택(체크박스에 체크표시)해 주세요.")))
        Form->OpenDatePanel(Form->plPay, Form->dePayDay);
}

void TFmFixPrint::btnApp_SuKeumClick() {
    RunMarking(StatisticsBulk::Action::Collect, Form->deSuday, QStringLiteral("수금일을 바르게 입력하세요"));
}

void TFmFixPrint::btnApp_payClick() {
    RunMarking(StatisticsBulk::Action::Pay, Form->dePayDay, QStringLiteral("지급일자를 바르게 입력하세요"));
}

void TFmFixPrint::RunMarking(StatisticsBulk::Action action, qz::ui::DateEdit *day, const QString &badDate) {
    // A whole date: "2024-3-5" is refused.
    if (!day->isValidDate()) {
        MessageBox::information(this, badDate);
        day->setFocus();
        return;
    }
    // The checked date goes on as text in the field's own format.
    RunBulk(action, day->dateText());
}

void TFmFixPrint::BtnDel2Click() {
    if (!TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 삭제할 자료를 선택해주세요."))) return;
    // Deleting needs ticked rows and a yes to the question; a delete carries an empty date.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제하면 복구가 불가능합니다.\r\r정말로 삭제하시겠습니까?"),
                              QStringLiteral("질문"), true))
        return;
    RunBulk(StatisticsBulk::Action::Delete, QString());
}

void TFmFixPrint::RunBulk(StatisticsBulk::Action action, const QString &day) {
    // Grade B only reads; the buttons are off for him already.
    if (DispatchReadOnly()) return;
    // The panel is chosen before HideDatePanels so that a failed collect or pay can show it again;
    // a delete has none.
    QFrame *panel = action == StatisticsBulk::Action::Collect ? Form->plSuKeum
                    : action == StatisticsBulk::Action::Pay   ? Form->plPay
                                                              : nullptr;
    Form->HideDatePanels();
    const QList<qz::db::ShownRow> ticked = Form->GridCarFix->model()->tickedShownRows();
    // The ticks are read again at this point: with none left, for example Enter in an open panel
    // after clearing them, nothing is written and no message shows.
    if (ticked.isEmpty()) return;
    // On failure the grid keeps its rows and ticks, and a marking's panel shows again with
    // its date as typed: the same marking is one press away.
    const bool written = m_bulk->Run(action, ticked, day, Form->GridCarFix, [&] {
        ReopenGrid();
        if (action == StatisticsBulk::Action::Delete && Form->GridCarFix->model()->tickedCount() > 0) {
            // Rows left ticked were not deleted (not the user's own): untick them and stay on the first.
            const QString first = Form->GridCarFix->model()->tickedKeys().value(0);
            Form->GridCarFix->model()->tickAll(false);
            Form->GridCarFix->locateKey(first);
        }
    });
    // A failed delete reopens nothing, since it has no panel.
    if (!written && panel) Form->ShowDatePanelAgain(panel);
}

// ---- transaction statements ----

qz::report::TableRows TFmFixPrint::TickedStatementRows() {
    // The current row moves to the last ticked ID when the grid still shows it, so the grid ends
    // on the last of them.
    const QList<qint64> ids = Form->TickedIds();
    if (!ids.isEmpty()) {
        const int last = Form->GridCarFix->model()->rowOfKey(QString::number(ids.last()));
        if (last >= 0) Form->GridCarFix->setCurrentRow(last);
    }
    // The rows come from qyTourSearch as loaded, so the statement lists what the grid shows, not a
    // new search.
    return StatementCheckedRows(qyTourSearch, ids);
}

void TFmFixPrint::BtnPictureClick() {
    // Needs a statement name and a ready issue date, then a search built from the current inputs
    // rather than the grid's loaded rows.
    if (!Form->StatementNameGiven() || !Form->StatementIssueDateReady()) return;
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Other);
    if (!search) return;
    // A statement that could not be made leaves the issue date as the check set it.
    if (m_statements->Preview(StatementOf::SearchResult, Form->CurrentStatementInputs(), *search)) Form->ResetStatementIssueDate();
}

void TFmFixPrint::btnMagamClick() {
    if (!TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요."))) return;
    // The name only heads the statement: ticked rows of other parties stay on it.
    if (!Form->StatementNameGiven() || !Form->StatementIssueDateReady()) return;
    qz::report::TableRows rows = TickedStatementRows();
    if (m_statements->Preview(StatementOf::CheckedRows, Form->CurrentStatementInputs(), rows)) Form->ResetStatementIssueDate();
}

void TFmFixPrint::JobSpotPrtClick() {
    // Partners are refused, and the job site must not be blank; unlike the other statements, no
    // statement name is required here.
    if (Form->SelectedParty() == PartyKind::Partner) {
        MessageBox::information(this, QStringLiteral("거래처에서만 미리보기(출력)가 가능합니다. 위의 콤보박스를 클릭하여 거래처로 바꾸세요"));
        Form->cbBiz->setFocus();
        return;
    }
    if (Form->EdJobSpot->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("작업장소를 입력하세요"));
        Form->EdJobSpot->setFocus();
        return;
    }
    if (!Form->StatementIssueDateReady()) return;
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Other);
    if (!search) return;
    if (m_statements->Preview(StatementOf::JobSite, Form->CurrentStatementInputs(), *search)) Form->ResetStatementIssueDate();
}

// ---- statements as page pictures ----

void TFmFixPrint::RxSpeedButton1Click() {
    Form->Timer1Timer();
    if (!Form->StatementNameGiven() || !Form->StatementIssueDateReady()) return;
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Other);
    if (!search) return;
    // The statement takes the issue date before the field lets go of today's date.
    const auto written = m_statements->WritePictures(StatementOf::SearchResult, Form->CurrentStatementInputs(), *search,
                                                     [this] { Form->ResetStatementIssueDate(); });
    // The notice stands at a fixed point here, while the ticked-rows variant lines its x up with
    // btnMagam.
    if (written) Form->ShowJpgNotice(written->pages, written->folder, QPoint(218, 250));
}

void TFmFixPrint::RxSpeedButton2Click() {
    Form->Timer1Timer();
    if (!TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요."))) return;
    if (!Form->StatementNameGiven() || !Form->StatementIssueDateReady()) return;
    qz::report::TableRows rows = TickedStatementRows();
    // The inputs are taken before the reset, so the pictures carry the typed issue date even
    // though the field is reset before they are written.
    const StatementInputs inputs = Form->CurrentStatementInputs();
    Form->ResetStatementIssueDate();
    const auto written = m_statements->WritePictures(StatementOf::CheckedRows, inputs, rows);
    if (written) Form->ShowJpgNotice(written->pages, written->folder, QPoint(Form->btnMagam->mapTo(this, QPoint(0, 0)).x(), 246));
}

// ---- lists and spreadsheets ----

void TFmFixPrint::BtnPrintClick() {
    const int kind = Form->RgPrint->itemIndex();
    // Print kinds 3 and 4 go to the vehicle expense report, which has its own two input messages;
    // kind 3 makes the report by day.
    if (kind == 3 || kind == 4) {
        if (!Form->CheckInputs(QStringLiteral("차량번호를 입력하세요"),
                         QStringLiteral("기타경비를 입력하세요!\r\r기타경비로 검색하지 않을려면 체크를 해제시켜 주세요.")))
            return;
        StatisticsLists::ExpenseHeading heading;
        heading.period = QStringLiteral("기간 : %1 ~ %2").arg(Form->DeGiGan1->dateText(), Form->DeGiGan2->dateText());
        heading.car = QStringLiteral("차량 : 전체");
        // Example: RgCar on 1 names the typed car number; otherwise RgCarKubun 1 or 2 picks
        // company or private cars; else the heading keeps all vehicles.
        if (Form->RgCar->itemIndex() == 1) heading.car = QStringLiteral("차량 : ") + Form->EdCarNo->text().trimmed();
        else if (Form->RgCarKubun->itemIndex() == 1) heading.car = QStringLiteral("차량 : 회사(전체)");
        else if (Form->RgCarKubun->itemIndex() == 2) heading.car = QStringLiteral("차량 : 자가(전체)");
        heading.byDay = kind == 3;
        m_lists->ExpenseReport(ExpenseOutputSql(Form->CurrentExpenseFilter(), kind), heading);
        return;
    }
    Form->ShowPanel1(true);
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Print);
    if (!search) return;
    // Every other kind prints the period sheet of a fresh search for the period chosen on the
    // form.
    m_lists->PeriodSheet(*search, Form->SelectedPeriod());
}

void TFmFixPrint::btnJobSpotClick() {
    Form->ShowPanel1(true);
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::JobSpot);
    if (!search) return;
    m_lists->JobSpotSheet(*search, Form->EdBusiness->text());
}

void TFmFixPrint::BtnExcelClick() {
    // The connection is probed first; on the pay-day period the remittance sheet comes from a new
    // search, and with no open search this returns quietly.
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    if (Form->SelectedPeriod() == PeriodOf::PayDay) {
        if (const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Print)) m_lists->RemittanceSheet(*search);
        return;
    }
    // Every other period writes the grid's loaded rows as they stand, so a search must be open and
    // hold rows.
    if (!qyTourSearch.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 호출하세요."));
        return;
    }
    if (qyTourSearch.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    m_lists->GridSheet(*Form->GridCarFix);
}

void TFmFixPrint::RxSpeedButton3Click() {
    if (!Form->StatementNameGiven() || !Form->StatementIssueDateReady()) return;
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Other);
    if (!search) return;
    // The sheet has the date already (in the inputs); the field does not keep today's.
    m_sheets->StatementSheet(*search, Form->CurrentStatementInputs(), [this] { Form->ResetStatementIssueDate(); });
}

void TFmFixPrint::BtnSearchClick() { BuildOwnerSheet(false); }

void TFmFixPrint::RxSpeedButton4Click() { BuildOwnerSheet(true); }

void TFmFixPrint::BuildOwnerSheet(bool withTax) {
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Other);
    if (!search) return;
    // withTax picks the supply-and-tax sheet over the payable one; the title names the typed car
    // only when RgCar is on 1.
    m_sheets->OwnerSheet(*search, withTax ? OwnerSheetKind::SupplyAndTax : OwnerSheetKind::Payable,
                         OwnerSheetTitle(Form->RgCar->itemIndex() == 1, Form->EdCarNo->text()));
}

void TFmFixPrint::btnTaxClick() {
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::TaxReport);
    if (!search) return;
    // The VAT box decides how the performance sheet treats tax.
    m_sheets->PerformanceSheet(*search, Form->CbVat->isChecked());
}

// ---- the tax invoice ----

std::optional<TaxInvoiceOpening> TFmFixPrint::TaxInvoiceOpeningOfSearch() {
    // The checks run in order: client party, client name, search inputs, billed total, issue date,
    // then the parties; the first failure ends with nothing.
    if (Form->SelectedParty() != PartyKind::Client) {
        MessageBox::information(this, QStringLiteral("거래처에서만 발행됩니다. 콤보박스를 클릭하여 거래처로 바꾸세요"));
        Form->cbBiz->setFocus();
        return std::nullopt;
    }
    if (Form->EdBusiness->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("거래처명을 입력하세요"));
        Form->EdBusiness->setFocus();
        return std::nullopt;
    }
    const std::optional<BoundSql> search = OutputSearch(DispatchOutput::Other);
    if (!search) return std::nullopt;
    const std::optional<qint64> billed = m_invoice->BilledTotal(*search);
    if (!billed) return std::nullopt;

    TaxInvoiceOpening opening;
    opening.billedTotal = *billed;
    opening.vatSeparate = Form->CbVat->isChecked();
    // An empty issue date means today, while a typed but malformed one is refused, so a half-typed
    // date is never replaced by today.
    if (!Form->deMyeongSe->isEmpty() && !Form->deMyeongSe->isValidDate()) {
        MessageBox::information(this, QStringLiteral("발행일자를 바르게 입력하세요"));
        Form->deMyeongSe->setFocus();
        return std::nullopt;
    }
    opening.date = Form->deMyeongSe->isEmpty() ? qz::os::today() : Form->deMyeongSe->date();
    // The parties are read for the selected issuing company and the client typed in EdBusiness,
    // filling the same opening.
    if (!m_invoice->ReadParties(opening, Form->SelectedSaupNo(), Form->EdBusiness->text())) return std::nullopt;
    return opening;
}

void TFmFixPrint::btnTaxCalClick() {
    // The invoice window opens only when every check in TaxInvoiceOpeningOfSearch has passed.
    if (const std::optional<TaxInvoiceOpening> opening = TaxInvoiceOpeningOfSearch()) m_invoice->Open(*opening);
}
