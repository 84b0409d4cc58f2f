// The tax invoice window's product list.

#include "dispatch/TaxInvoiceProducts.h"

#include "data/dispatch/TaxInvoice.h"
#include "dispatch/TaxInvoiceShared.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "app/DM.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

// The button bar, entry panel and grid are built before any signal is connected; the list stays
// unread until Refresh or Reload.
TaxInvoiceProductPage::TaxInvoiceProductPage(QWidget *parent) : QWidget(parent), m_rows(DM->AdoConnR) {
    setObjectName(QStringLiteral("TabSheet3"));
    auto *v = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    ToolButton11 = TaxInvoiceToolButton(this, "ToolButton11", QStringLiteral("새로고침(&R)"));
    ToolButton12 = TaxInvoiceToolButton(this, "ToolButton12", QStringLiteral("신규입력(&N)"));
    ToolButton13 = TaxInvoiceToolButton(this, "ToolButton13", QStringLiteral("자료저장(&S)"));
    ToolButton14 = TaxInvoiceToolButton(this, "ToolButton14", QStringLiteral("자료삭제(&D)"));
    for (QToolButton *b : {ToolButton11, ToolButton12, ToolButton13, ToolButton14}) bar->addWidget(b);
    bar->addStretch();
    v->addLayout(bar);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel14"));
    auto *g = new QGridLayout(panel);
    p_name = new QLineEdit(panel);
    p_name->setObjectName(QStringLiteral("p_name"));
    // The name and the standard are each limited to 50 bytes, not characters.
    qz::ui::limitBytes(p_name, 50);
    p_spec = new QLineEdit(panel);
    p_spec->setObjectName(QStringLiteral("p_spec"));
    qz::ui::limitBytes(p_spec, 50);
    p_price = new qz::ui::MoneyEdit(panel);
    p_price->setObjectName(QStringLiteral("p_price"));
    // The price may stay blank, and it starts blank, so a new entry shows no 0.
    p_price->setBlankAllowed(true);
    p_price->setAmount(std::nullopt);
    g->addWidget(new QLabel(QStringLiteral("상품명"), panel), 0, 0);
    g->addWidget(p_name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("규격"), panel), 0, 2);
    g->addWidget(p_spec, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("단가"), panel), 0, 4);
    g->addWidget(p_price, 0, 5);
    // KeyNav is installed on each of the three entry fields.
    for (QWidget *w : std::initializer_list<QWidget *>{p_name, p_spec, p_price}) qz::ui::KeyNav::install(w);
    v->addWidget(panel);

    DBGridEh2 = new qz::ui::DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({
        GridColumn::text(QStringLiteral("P_NAME"), QStringLiteral("상품명"), 200),
        GridColumn::text(QStringLiteral("P_SPEC"), QStringLiteral("규격"), 160),
        GridColumn::money(QStringLiteral("P_PRICE"), QStringLiteral("단가"), 100),
    });
    // Product names key the rows; SaveProduct relies on this key when it locates the saved product
    // with locateKey.
    DBGridEh2->setKeyField(QStringLiteral("P_NAME"));
    DBGridEh2->setQuery(&m_rows);
    v->addWidget(DBGridEh2, 1);

    connect(ToolButton11, &QToolButton::clicked, this, &TaxInvoiceProductPage::Refresh);
    connect(ToolButton12, &QToolButton::clicked, this, &TaxInvoiceProductPage::NewProduct);
    connect(ToolButton13, &QToolButton::clicked, this, &TaxInvoiceProductPage::SaveProduct);
    connect(ToolButton14, &QToolButton::clicked, this, &TaxInvoiceProductPage::RemoveProduct);
    // Choosing a row copies it into the entry fields.
    connect(DBGridEh2, &qz::ui::DataGrid::rowChosen, this, &TaxInvoiceProductPage::ShowCurrent);
}

void TaxInvoiceProductPage::Reload() {
    // This has no guard, so a database error goes to the caller: Refresh wraps it in guarded, and
    // SaveProduct uses runReported.
    DBGridEh2->reload([this] { ReadProductList(m_rows); });
}

void TaxInvoiceProductPage::Refresh() {
    // ShowCurrent runs whether or not the read succeeded, so the fields follow the current row, or
    // are cleared when there is none.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Reload(); });
    ShowCurrent();
}

// Only the fields are cleared; the grid keeps its current row, and a later save writes whatever is
// typed.
void TaxInvoiceProductPage::NewProduct() {
    p_name->clear();
    p_spec->clear();
    p_price->setAmount(std::nullopt);
    p_name->setFocus();
}

void TaxInvoiceProductPage::SaveProduct() {
    // The product is taken from the fields as typed, before any check.
    const Product product{p_name->text(), p_spec->text(), p_price->value()};
    // CheckProduct is told only whether a price was entered. The problem's column picks the focus:
    // P_NAME goes to the name, P_SPEC to the standard, and anything else to the price.
    if (const std::optional<InvoiceProblem> problem = CheckProduct(product.name, product.standard, !p_price->isBlank())) {
        MessageBox::information(this, problem->message);
        if (problem->column == u"P_NAME") p_name->setFocus();
        else if (problem->column == u"P_SPEC") p_spec->setFocus();
        else p_price->setFocus();
        return;
    }
    // Answering no leaves the fields and the list as they are.
    if (!MessageBox::question(this, QStringLiteral("입력한 자료를 저장 하겠습니까?"), QStringLiteral("확인"))) return;
    // When the write fails, its message has been shown and the list is not read again.
    if (!qz::ui::Guarded::save(this, DM->AdoConnR, TaxInvoiceSaveFailedText())
             .run([&] { SetProduct(DM->AdoConnR, product); }))
        return;
    // The data is stored by now, so a failed reload gets its own message instead of the save
    // message. p_name still holds the saved name, which locateKey uses to find the row.
    qz::ui::runReported(this, [this] {
        Reload();
        DBGridEh2->locateKey(p_name->text());
    }, TaxInvoiceListsFailedText());
}

void TaxInvoiceProductPage::RemoveProduct() {
    const QString name = p_name->text();
    // With no name in the field there is nothing to delete and nothing is refreshed.
    if (name.isEmpty()) return;
    // Whatever the answer and the outcome the list is read again, but for a failure that
    // keeps the user's place (a refresh now would meet the lost server again, and a refusal
    // has the list read again by itself): then the page stays as it was.
    if (MessageBox::question(this, QStringLiteral("현재 자료를 삭제 하겠습니까?"), QStringLiteral("질문"))) {
        bool keepPlace = false;
        // keepPlace is set only by onFailure. The early return needs both a failed run and a
        // failure kind that keeps the place; a success makes the condition false and goes on to
        // Refresh.
        if (!qz::ui::Guarded::remove(this, DM->AdoConnR, TaxInvoiceWorkFailedText())
                 .onFailure([&](qz::ui::ActionFailure kind) { keepPlace = TaxInvoiceDeleteKeepsPlace(kind); })
                 .run([&] { DeleteProduct(DM->AdoConnR, name); })
            && keepPlace)
            return;
    }
    Refresh();
}

void TaxInvoiceProductPage::ShowCurrent() {
    // With no current row, all three fields are cleared, the price to blank.
    if (!DBGridEh2->hasCurrentRow()) {
        p_name->clear();
        p_spec->clear();
        p_price->setAmount(std::nullopt);
        return;
    }
    p_name->setText(DBGridEh2->currentField(QStringLiteral("P_NAME")).asText());
    p_spec->setText(DBGridEh2->currentField(QStringLiteral("P_SPEC")).asText());
    const qz::db::Field price = DBGridEh2->currentField(QStringLiteral("P_PRICE"));
    // A null price shows as a blank amount rather than 0.
    p_price->setAmount(price.isNull() ? InvoiceAmount() : InvoiceAmount(price.asInt()));
}
