#pragma once

#include "data/dispatch/TaxInvoice.h"
#include "platform/db/Query.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QToolButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
} // namespace qz::ui

// The tax invoice window's history page ("세금계산서 발행 내역"): the stored invoices, each
// recipient's under a heading, searched by recipient and period. The window shows the
// invoice the page has current; the page never touches the entry page.
class TaxInvoiceHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit TaxInvoiceHistoryPage(QWidget *parent = nullptr);

    QComboBox *t_cust = nullptr;
    qz::ui::DateEdit *t_date1 = nullptr, *t_date2 = nullptr;
    QToolButton *ToolButton6 = nullptr;   // 새로고침(&R)
    qz::ui::DataGrid *DBGridEh1 = nullptr;

    // "새로고침": the invoices of the recipient and period typed (a blank date leaves that end open).
    void Search();
    // The list read again, as after a save: the last search, before any every invoice by date;
    // database errors pass on to the caller.
    void Reload();
    // The list has been read (by a search, or after a save).
    bool IsRead() const { return m_rows.isOpen(); }
    // Moves `step` invoices before or after the current one, over the headings; the current
    // row stays where it is at either end.
    void Step(int step);
    // The invoice of the current row (on a heading: its first invoice), with where it stands
    // ("전체 n 건 중에서 m 번째 ") and its state as read; nothing when there is none.
    struct Current {
        TaxInvoice invoice;
        QString position;
        qz::db::RowVersion version;   // the invoice's state as the list read it
    };
    std::optional<Current> CurrentInvoice();

signals:
    // The user chose a row (double click or Enter).
    void chosen();

private:
    qz::db::Query m_rows;
    bool m_searched = false;   // the rows are those of a search, not every invoice
};
