// The tax invoice window's history page: the stored invoices, searched and stepped through.

#include "dispatch/TaxInvoiceHistory.h"

#include "dispatch/TaxInvoiceShared.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/db/Formats.h"
#include "app/DM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Amounts as the history list shows them: the won sign, then "#,0".
GridColumn wonColumn(const QString &field, const QString &title) {
    // A null amount leaves the cell empty rather than showing a won sign with 0, and the column is
    // 100 wide.
    return GridColumn::money(field, title, 100).shownAs([](const qz::db::Field &f) {
        return f.isNull() ? QString() : QStringLiteral("₩") + qz::db::formatWon(f.asInt());
    });
}

} // namespace

// The query is tied to DM->AdoConnR but nothing is read here, so IsRead() stays false until a
// Search or a Reload opens it.
TaxInvoiceHistoryPage::TaxInvoiceHistoryPage(QWidget *parent) : QWidget(parent), m_rows(DM->AdoConnR) {
    setObjectName(QStringLiteral("TabSheet2"));
    auto *v = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    t_cust = new QComboBox(this);
    t_cust->setObjectName(QStringLiteral("t_cust"));
    t_cust->setEditable(true);
    // The limit counts bytes, not characters.
    qz::ui::limitBytes(t_cust->lineEdit(), 80);   // taxmain.T_COMPANY
    // A typed name is only search text; it is not added to the box's own list of entries.
    t_cust->setInsertPolicy(QComboBox::NoInsert);
    t_cust->setMinimumWidth(180);
    t_date1 = new qz::ui::DateEdit(this);
    t_date1->setObjectName(QStringLiteral("t_date1"));
    t_date2 = new qz::ui::DateEdit(this);
    t_date2->setObjectName(QStringLiteral("t_date2"));
    // The helper's button takes no focus, so clicking it leaves the focus in the search fields.
    ToolButton6 = TaxInvoiceToolButton(this, "ToolButton6", QStringLiteral("새로고침(&R)"));
    bar->addWidget(new QLabel(QStringLiteral("거래처"), this));
    bar->addWidget(t_cust);
    bar->addWidget(new QLabel(QStringLiteral("일자"), this));
    bar->addWidget(t_date1);
    bar->addWidget(new QLabel(QStringLiteral("~"), this));
    bar->addWidget(t_date2);
    bar->addWidget(ToolButton6);
    bar->addStretch();
    v->addLayout(bar);

    DBGridEh1 = new qz::ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({
        GridColumn::date(QStringLiteral("T_DATE"), QStringLiteral("발행일자")),
        GridColumn::text(QStringLiteral("T_COMPANY"), QStringLiteral("회사명"), 180),
        GridColumn::text(QStringLiteral("T_PRESIDENT"), QStringLiteral("대표자이름"), 100),
        wonColumn(QStringLiteral("T_MONEY"), QStringLiteral("공급가액")),
        wonColumn(QStringLiteral("T_TAX"), QStringLiteral("세액")),
        wonColumn(QStringLiteral("T_TOTAL"), QStringLiteral("합계")),
    });
    // The grid tells its rows apart by T_KEY.
    DBGridEh1->setKeyField(QStringLiteral("T_KEY"));
    // The grid only points at m_rows; the page owns the query and fills it in Search and Reload.
    DBGridEh1->setQuery(&m_rows);
    // Each recipient's invoices under a heading of its firm name.
    DBGridEh1->setGroupField(QStringLiteral("T_COMPANY"), [](const QString &firm, int invoices) {
        // A firm "대한상사" with 3 invoices heads as "대한상사 (3건)"; an empty name heads as "(회사명 없음)
        // (3건)".
        return QStringLiteral("%1 (%2건)").arg(firm.isEmpty() ? QStringLiteral("(회사명 없음)") : firm).arg(invoices);
    });
    v->addWidget(DBGridEh1, 1);

    connect(ToolButton6, &QToolButton::clicked, this, &TaxInvoiceHistoryPage::Search);
    // A double click or Enter on a row reaches the window as the page's own chosen() signal.
    connect(DBGridEh1, &qz::ui::DataGrid::rowChosen, this, &TaxInvoiceHistoryPage::chosen);
}

void TaxInvoiceHistoryPage::Reload() {
    DBGridEh1->reload([this] {
        // The last search again; before any, every invoice.
        if (!m_searched) {
            // Until a search has run, a reload reads every invoice.
            ReadTaxInvoiceList(m_rows);
            return;
        }
        // Closing and opening again reruns the statement and bindings that ReadTaxInvoiceHistory
        // last set on m_rows.
        m_rows.close();
        m_rows.open();
    });
}

void TaxInvoiceHistoryPage::Step(int step) {
    const qz::ui::GridModel *m = DBGridEh1->model();
    int row = DBGridEh1->currentRow();
    // With no current row there is nothing to step from, so nothing moves.
    if (row < 0) return;
    // The loop walks grid rows, not invoices, and skips headings; the first data row in range
    // wins. With heading 0, rows 1 and 2, heading 3 and row 4, Step(1) from 2 skips 3 and lands on
    // 4. If no data row is found before an end, row keeps its old value.
    for (int next = row + step; next >= 0 && next < DBGridEh1->rowCount(); next += step) {
        if (m->isGroupHeading(next)) continue;
        row = next;
        break;
    }
    // This is also called when nothing moved; the current row is then set to where it already was.
    DBGridEh1->setCurrentRow(row);
}

void TaxInvoiceHistoryPage::Search() {
    // Both dates are checked in order, and a blank one passes. The first bad date gets the message
    // and the focus, and no search runs.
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
            return qz::ui::PickList::matches(q.at(row, QStringLiteral("T_COMPANY")).asText(), customer);
        });
    // Database errors are taken by guarded. m_searched is set before the read, so from then on
    // Reload reruns the search query rather than the full list.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        DBGridEh1->reload([&] {
            m_searched = true;
            ReadTaxInvoiceHistory(m_rows, search);
        });
    });
}

std::optional<TaxInvoiceHistoryPage::Current> TaxInvoiceHistoryPage::CurrentInvoice() {
    const qz::ui::GridModel *m = DBGridEh1->model();
    // On a recipient's heading: its first invoice.
    if (m->isGroupHeading(DBGridEh1->currentRow())) Step(1);
    const int row = DBGridEh1->currentRow();
    // Nothing is returned when the list is unread or empty, when there is no current row, or when
    // Step found no invoice below the heading.
    if (!m_rows.isOpen() || m->dataRowCount() == 0 || row < 0 || m->isGroupHeading(row)) return std::nullopt;
    // queryRow maps the grid row, which counts headings and filtered rows, to the row of m_rows.
    // With 12 invoices shown and the fifth current, position reads "전체 12 건 중에서 5 번째 ".
    return Current{TaxInvoiceAt(m_rows, m->queryRow(row)),
                   QStringLiteral("전체 %1 건 중에서 %2 번째 ").arg(m->dataRowCount()).arg(m->dataRowNumber(row)),
                   m->rowVersion(row)};
}
