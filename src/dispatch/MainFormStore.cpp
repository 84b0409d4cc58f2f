// The tax invoice window's stored invoices (save, delete, the history page, stepping through
// it) and its product list.

#include "dispatch/MainForm.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/db/Formats.h"
#include "app/Changes.h"
#include "app/DM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Amounts as the history list shows them: the won sign, then "#,0".
GridColumn wonColumn(const QString &field, const QString &title) {
    // A null amount gives an empty cell rather than a lone won sign; any stored value, zero
    // included, gets the sign before formatWon's text.
    return GridColumn::money(field, title, 100).shownAs([](const qz::db::Field &f) {
        return f.isNull() ? QString() : QStringLiteral("₩") + qz::db::formatWon(f.asInt());
    });
}

// The save text goes to Guarded::save for invoices and products alike, the work text to
// Guarded::remove for both deletes, and the lists text to runReported after a save that already
// succeeded, so a failed reload is never reported as a failed save.
QString saveFailedText() { return QStringLiteral("자료 저장중에 오류가 발생 했습니다."); }
QString workFailedText() { return QStringLiteral("자료 처리중에 오류가 발생 했습니다."); }
QString listsFailedText() { return QStringLiteral("자료는 저장되었으나 목록을 다시 불러오지 못했습니다."); }

} // namespace

// Builds the search bar (recipient, two dates, 새로고침) above a grid over Query1, with every widget
// parented to the page, and wires the refresh button and the grid's row choice to their handlers.
QWidget *TMainForm::BuildHistoryPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *v = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    t_cust = new QComboBox(page);
    t_cust->setObjectName(QStringLiteral("t_cust"));
    t_cust->setEditable(true);
    qz::ui::limitBytes(t_cust->lineEdit(), 80);   // taxmain.T_COMPANY
    // NoInsert keeps a typed search name out of the drop-down, which only offers names from
    // elsewhere.
    t_cust->setInsertPolicy(QComboBox::NoInsert);
    t_cust->setMinimumWidth(180);
    t_date1 = new qz::ui::DateEdit(page);
    t_date1->setObjectName(QStringLiteral("t_date1"));
    t_date2 = new qz::ui::DateEdit(page);
    t_date2->setObjectName(QStringLiteral("t_date2"));
    ToolButton6 = ToolButton(page, "ToolButton6", QStringLiteral("새로고침(&R)"));
    bar->addWidget(new QLabel(QStringLiteral("거래처"), page));
    bar->addWidget(t_cust);
    bar->addWidget(new QLabel(QStringLiteral("일자"), page));
    bar->addWidget(t_date1);
    bar->addWidget(new QLabel(QStringLiteral("~"), page));
    bar->addWidget(t_date2);
    bar->addWidget(ToolButton6);
    bar->addStretch();
    v->addLayout(bar);

    DBGridEh1 = new qz::ui::DataGrid(page);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({
        GridColumn::date(QStringLiteral("T_DATE"), QStringLiteral("발행일자")),
        GridColumn::text(QStringLiteral("T_COMPANY"), QStringLiteral("회사명"), 180),
        GridColumn::text(QStringLiteral("T_PRESIDENT"), QStringLiteral("대표자이름"), 100),
        wonColumn(QStringLiteral("T_MONEY"), QStringLiteral("공급가액")),
        wonColumn(QStringLiteral("T_TAX"), QStringLiteral("세액")),
        wonColumn(QStringLiteral("T_TOTAL"), QStringLiteral("합계")),
    });
    // The grouping set just below puts heading rows between the invoices, so a grid row is not a
    // Query1 row; ShowInvoiceRecord converts with queryRow and StepInvoice skips the headings.
    DBGridEh1->setKeyField(QStringLiteral("T_KEY"));
    DBGridEh1->setQuery(&Query1);
    // Each recipient's invoices under a heading of its firm name.
    DBGridEh1->setGroupField(QStringLiteral("T_COMPANY"), [](const QString &firm, int invoices) {
        // For example, a firm "ABC" with 3 invoices gets the heading "ABC (3건)"; a blank firm name
        // is shown as "(회사명 없음)".
        return QStringLiteral("%1 (%2건)").arg(firm.isEmpty() ? QStringLiteral("(회사명 없음)") : firm).arg(invoices);
    });
    v->addWidget(DBGridEh1, 1);

    connect(ToolButton6, &QToolButton::clicked, this, &TMainForm::ToolButton6Click);
    // Choosing a row switches to the entry page and loads that invoice (DBGridEh1DblClick).
    connect(DBGridEh1, &qz::ui::DataGrid::rowChosen, this, &TMainForm::DBGridEh1DblClick);
    return page;
}

// Builds an edit panel (name, standard, price) above a grid over Query2, with its four buttons
// wired to refresh, new, save and delete.
QWidget *TMainForm::BuildProductPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *v = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    ToolButton11 = ToolButton(page, "ToolButton11", QStringLiteral("새로고침(&R)"));
    ToolButton12 = ToolButton(page, "ToolButton12", QStringLiteral("신규입력(&N)"));
    ToolButton13 = ToolButton(page, "ToolButton13", QStringLiteral("자료저장(&S)"));
    ToolButton14 = ToolButton(page, "ToolButton14", QStringLiteral("자료삭제(&D)"));
    for (QToolButton *b : {ToolButton11, ToolButton12, ToolButton13, ToolButton14}) bar->addWidget(b);
    bar->addStretch();
    v->addLayout(bar);

    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("Panel14"));
    auto *g = new QGridLayout(panel);
    p_name = new QLineEdit(panel);
    p_name->setObjectName(QStringLiteral("p_name"));
    qz::ui::limitBytes(p_name, 50);
    p_spec = new QLineEdit(panel);
    p_spec->setObjectName(QStringLiteral("p_spec"));
    qz::ui::limitBytes(p_spec, 50);
    p_price = new qz::ui::MoneyEdit(panel);
    p_price->setObjectName(QStringLiteral("p_price"));
    // The price may be left blank, which ToolButton13Click tells apart from an entered amount
    // through isBlank, and the panel starts blank.
    p_price->setBlankAllowed(true);
    p_price->setAmount(std::nullopt);
    g->addWidget(new QLabel(QStringLiteral("상품명"), panel), 0, 0);
    g->addWidget(p_name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("규격"), panel), 0, 2);
    g->addWidget(p_spec, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("단가"), panel), 0, 4);
    g->addWidget(p_price, 0, 5);
    for (QWidget *w : std::initializer_list<QWidget *>{p_name, p_spec, p_price}) qz::ui::KeyNav::install(w);
    v->addWidget(panel);

    DBGridEh2 = new qz::ui::DataGrid(page);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({
        GridColumn::text(QStringLiteral("P_NAME"), QStringLiteral("상품명"), 200),
        GridColumn::text(QStringLiteral("P_SPEC"), QStringLiteral("규격"), 160),
        GridColumn::money(QStringLiteral("P_PRICE"), QStringLiteral("단가"), 100),
    });
    // P_NAME is the row key: a save locates its row again by the name and a delete removes by the
    // name.
    DBGridEh2->setKeyField(QStringLiteral("P_NAME"));
    DBGridEh2->setQuery(&Query2);
    v->addWidget(DBGridEh2, 1);

    connect(ToolButton11, &QToolButton::clicked, this, &TMainForm::ToolButton11Click);
    connect(ToolButton12, &QToolButton::clicked, this, &TMainForm::ToolButton12Click);
    connect(ToolButton13, &QToolButton::clicked, this, &TMainForm::ToolButton13Click);
    connect(ToolButton14, &QToolButton::clicked, this, &TMainForm::ToolButton14Click);
    connect(DBGridEh2, &qz::ui::DataGrid::rowChosen, this, &TMainForm::DBGridEh2DblClick);
    return page;
}

void TMainForm::L1Click() { PageControl1->setCurrentWidget(TabSheet2); }

void TMainForm::N5Click() { PageControl1->setCurrentWidget(TabSheet3); }

// ---- stored invoices ----

void TMainForm::ReopenLists() {
    // The party queries are reopened before FillPartyLists so the drop-downs are refilled from
    // fresh rows; then each grid reloads around reopening its query. Nothing is caught here, so an
    // error reaches ToolButton2Click's runReported.
    ZQuery1.close();
    ZQuery1.open();
    ZQuery2.close();
    ZQuery2.open();
    FillPartyLists();
    DBGridEh1->reload([this] {
        Query1.close();
        Query1.open();
    });
    DBGridEh2->reload([this] {
        Query2.close();
        Query2.open();
    });
}

// Checks the entry, asks, fills in a missing kind, stores under Guarded, then takes the returned
// key as the shown invoice's key and reloads the lists.
void TMainForm::ToolButton2Click() {
    TaxInvoice invoice = CurrentInvoice();
    if (const std::optional<InvoiceProblem> problem = CheckTaxInvoiceForSave(invoice)) {
        Refuse(*problem);
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("입력한 자료를 저장 하겠습니까?"), QStringLiteral("확인"))) return;
    // A negative kind means none is chosen; both the combo and the invoice become index 1 (청구), so
    // the page shows what is stored.
    if (invoice.kind < 0) {
        t_kind->setCurrentIndex(1);
        invoice.kind = 1;
    }
    QString key;
    // Guarded::save runs the store and returns false when it failed, having shown saveFailedText;
    // key is filled through the reference capture only on success.
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, saveFailedText())
                           .run([&] { key = StoreTaxInvoice(DM->AdoConnR, invoice); });
    if (!saved) return;   // the entry page keeps what was typed
    // An empty key from StoreTaxInvoice is treated as the row having been deleted elsewhere, and
    // the page keeps its t_key.
    if (key.isEmpty()) {
        MessageBox::information(this, QStringLiteral("이 세금계산서는 다른 곳에서 삭제되어 저장하지 못했습니다.\r\r"
                                                     "\"신규입력\" 후 다시 입력하여 저장하세요."));
        return;
    }
    // With the key in t_key, a later save or delete addresses this stored row.
    t_key->setText(key);
    // What was stored, shown as stored.
    t1_number->setEditText(invoice.supplier.number);
    T_NUMBER->setEditText(invoice.recipient.number);
    // Other windows are told before the lists reload, so they hear of the save even when the
    // reload fails.
    qz::app::changes().taxInvoicesChanged(this);
    qz::ui::runReported(this, [this] { ReopenLists(); }, listsFailedText());
}

void TMainForm::ToolButton4Click() {
    // An empty key means the shown invoice was never stored, so there is nothing to delete and no
    // question is asked.
    const QString key = t_key->text();
    if (key.isEmpty()) return;
    if (!MessageBox::question(this, QStringLiteral("현재 자료를 삭제 하겠습니까?"), QStringLiteral("질문"))) return;
    if (qz::ui::Guarded::remove(this, DM->AdoConnR, workFailedText()).run([&] { DeleteTaxInvoice(DM->AdoConnR, key); }))
        qz::app::changes().taxInvoicesChanged(this);
    // After a confirmed delete the window closes, whether Guarded::remove reported success or
    // failure.
    close();
}

// The invoice `step` rows before or after the current one, over the recipients' headings;
// the current row stays where it is at either end.
void TMainForm::StepInvoice(int step) {
    // Walks from the current row by step, skipping headings. With rows 0 heading, 1 invoice, 2
    // heading, 3 invoice: from 1, step 1 lands on 3; step -1 reaches 0, a heading, then leaves the
    // grid and stays on 1.
    const qz::ui::GridModel *m = DBGridEh1->model();
    int row = DBGridEh1->currentRow();
    if (row < 0) return;
    for (int next = row + step; next >= 0 && next < DBGridEh1->rowCount(); next += step) {
        if (m->isGroupHeading(next)) continue;
        row = next;
        break;
    }
    DBGridEh1->setCurrentRow(row);
}

// The row is shown again even when the step stayed put at the first invoice.
void TMainForm::ToolButton7Click() {
    StepInvoice(-1);
    ShowInvoiceRecord();
}

void TMainForm::ToolButton8Click() {
    StepInvoice(1);
    ShowInvoiceRecord();
}

// A partly typed date is refused and focused; only a blank date passes without being valid.
void TMainForm::ToolButton6Click() {
    for (qz::ui::DateEdit *d : {t_date1, t_date2})
        if (!d->isEmpty() && !d->isValidDate()) {
            MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
            d->setFocus();
            return;
        }
    // A date left blank leaves that end of the period open.
    const TaxInvoiceSearch search{t_cust->currentText().trimmed(), t_date1->dateText(), t_date2->dateText()};
    // LIKE compares CP949 bytes; only names that hold the text as whole characters count.
    if (search.customer.isEmpty()) DBGridEh1->model()->setRowFilter({});
    else
        DBGridEh1->model()->setRowFilter([customer = search.customer](const qz::db::Query &q, int row) {
            // Each row's firm name is tested against the trimmed typed text with
            // PickList::matches; an empty text clears the filter so every row shows.
            return qz::ui::PickList::matches(q.at(row, QStringLiteral("T_COMPANY")).asText(), customer);
        });
    // The reload goes through qz::ui::guarded on the read connection with no message text of its
    // own.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        DBGridEh1->reload([&] { OpenTaxInvoiceHistory(Query1, search); });
    });
}

void TMainForm::DBGridEh1DblClick() {
    // The entry page is made current first, so the loaded invoice is what the user sees.
    I1Click();
    ShowInvoiceRecord();
}

void TMainForm::ShowInvoiceRecord() {
    const qz::ui::GridModel *m = DBGridEh1->model();
    // On a recipient's heading: its first invoice.
    if (m->isGroupHeading(DBGridEh1->currentRow())) StepInvoice(1);
    const int row = DBGridEh1->currentRow();
    // m_loading is set around ClearEntry so no entry rule rewrites the blanked fields, and reset
    // at once so later typing is checked again.
    if (!Query1.isOpen() || m->dataRowCount() == 0 || row < 0 || m->isGroupHeading(row)) {
        m_loading = true;
        ClearEntry();
        m_loading = false;
        return;
    }
    // For example, with 12 invoices under several headings and the current row the fifth invoice,
    // the label reads "전체 12 건 중에서 5 번째 "; headings are not counted.
    Label50->setText(QStringLiteral("전체 %1 건 중에서 %2 번째 ").arg(m->dataRowCount()).arg(m->dataRowNumber(row)));
    // queryRow turns the grid row, headings included, into the Query1 row the invoice is read
    // from.
    ShowInvoice(TaxInvoiceAt(Query1, m->queryRow(row)));
}

// ---- product list ----

void TMainForm::ToolButton11Click() {
    // Reopens Query2 through the grid's reload, then fills the panel from whatever row is current
    // afterwards.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        DBGridEh2->reload([this] {
            Query2.close();
            Query2.open();
        });
    });
    ShowProductRecord();
}

// Only the panel is cleared; nothing changes in the stored list until 자료저장.
void TMainForm::ToolButton12Click() {
    p_name->clear();
    p_spec->clear();
    p_price->setAmount(std::nullopt);
    p_name->setFocus();
}

void TMainForm::ToolButton13Click() {
    // The product is built before the check; blankness of the price is passed to CheckProduct
    // separately from its value.
    const Product product{p_name->text(), p_spec->text(), p_price->value()};
    if (const std::optional<InvoiceProblem> problem = CheckProduct(product.name, product.standard, !p_price->isBlank())) {
        MessageBox::information(this, problem->message);
        // Focus goes to the field named by the problem's column, and any column other than the two
        // names falls to the price.
        if (problem->column == u"P_NAME") p_name->setFocus();
        else if (problem->column == u"P_SPEC") p_spec->setFocus();
        else p_price->setFocus();
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("입력한 자료를 저장 하겠습니까?"), QStringLiteral("확인"))) return;
    // On a failed save the panel keeps what was typed and no change is announced.
    if (!qz::ui::Guarded::save(this, DM->AdoConnR, saveFailedText()).run([&] { StoreProduct(DM->AdoConnR, product); }))
        return;
    qz::app::changes().codeListChanged(qz::app::CodeList::Products, this);
    qz::ui::runReported(this, [this] {
        DBGridEh2->reload([this] {
            Query2.close();
            Query2.open();
        });
        // After the reload the grid moves to the saved product's name, so the current row is the
        // one just stored.
        DBGridEh2->locateKey(p_name->text());
    }, listsFailedText());
}

// With an empty name there is nothing to delete. Whether the user confirms or declines,
// ToolButton11Click then reloads and refills the panel from the grid's current row, replacing any
// edits.
void TMainForm::ToolButton14Click() {
    const QString name = p_name->text();
    if (name.isEmpty()) return;
    if (MessageBox::question(this, QStringLiteral("현재 자료를 삭제 하겠습니까?"), QStringLiteral("질문"))
        && qz::ui::Guarded::remove(this, DM->AdoConnR, workFailedText()).run([&] { DeleteProduct(DM->AdoConnR, name); }))
        qz::app::changes().codeListChanged(qz::app::CodeList::Products, this);
    ToolButton11Click();
}

void TMainForm::DBGridEh2DblClick() { ShowProductRecord(); }

// With no current row the panel is blanked; a null stored price becomes a default-constructed
// InvoiceAmount rather than a number.
void TMainForm::ShowProductRecord() {
    if (!DBGridEh2->hasCurrentRow()) {
        p_name->clear();
        p_spec->clear();
        p_price->setAmount(std::nullopt);
        return;
    }
    p_name->setText(DBGridEh2->currentField(QStringLiteral("P_NAME")).asText());
    p_spec->setText(DBGridEh2->currentField(QStringLiteral("P_SPEC")).asText());
    const qz::db::Field price = DBGridEh2->currentField(QStringLiteral("P_PRICE"));
    p_price->setAmount(price.isNull() ? InvoiceAmount() : InvoiceAmount(price.asInt()));
}
