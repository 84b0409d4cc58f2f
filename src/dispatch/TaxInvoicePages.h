#pragma once

#include "data/dispatch/TaxInvoice.h"
#include "platform/db/Query.h"

#include <QToolButton>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
} // namespace qz::ui

// A tool bar's text button of the tax invoice window, which never takes the focus from
// the entry fields.
inline QToolButton *TaxInvoiceToolButton(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// What the tax invoice window says when a write or the lists after it failed.
inline QString TaxInvoiceSaveFailedText() { return QStringLiteral("자료 저장중에 오류가 발생 했습니다."); }
inline QString TaxInvoiceWorkFailedText() { return QStringLiteral("자료 처리중에 오류가 발생 했습니다."); }
inline QString TaxInvoiceListsFailedText() { return QStringLiteral("자료는 저장되었으나 목록을 다시 불러오지 못했습니다."); }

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

// The tax invoice window's product list ("제품 및 상품목록"): names, standards and unit
// prices, kept apart from the invoices.
class TaxInvoiceProductPage : public QWidget {
    Q_OBJECT
public:
    explicit TaxInvoiceProductPage(QWidget *parent = nullptr);

    QToolButton *ToolButton11 = nullptr, *ToolButton12 = nullptr, *ToolButton13 = nullptr, *ToolButton14 = nullptr;
    QLineEdit *p_name = nullptr, *p_spec = nullptr;
    qz::ui::MoneyEdit *p_price = nullptr;
    qz::ui::DataGrid *DBGridEh2 = nullptr;

    void Refresh();       // 새로고침: the list again (a failure is told), the current product shown
    void NewProduct();    // 신규입력
    void SaveProduct();   // 자료저장
    void RemoveProduct(); // 자료삭제
    void ShowCurrent();   // the current row into the fields
    // The list again; database errors pass on to the caller.
    void Reload();
    // The list has been read.
    bool IsRead() const { return m_rows.isOpen(); }

private:
    qz::db::Query m_rows;
};
