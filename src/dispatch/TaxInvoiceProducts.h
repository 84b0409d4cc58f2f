#pragma once

#include "platform/db/Query.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
} // namespace qz::ui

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
