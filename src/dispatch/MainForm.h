#pragma once

#include "data/dispatch/TaxInvoice.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPrinter;
class QRadioButton;
class QShortcut;
class QTabWidget;
class QToolButton;
class TaxInvoiceHistoryPage;
class TaxInvoiceProductPage;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
} // namespace qz::ui

// The tax invoice window ("세금계산서 발행"): one invoice, prefilled by the statistics
// window from its search (supplier, recipient, one line "거래내역" with the billed total),
// corrected by the user and printed on the two-copy form. It also stores invoices, finds
// them again on a history page (Ctrl+L; its menu entry is not shown) and keeps a product
// list on a page that no entry reaches.
//
// The statistics window opens it modally:
//   TMainForm form(opening, this);
//   form.exec();
class TMainForm : public QDialog {
    Q_OBJECT
public:
    // An empty invoice; with an opening, prefilled from the statistics window's search.
    explicit TMainForm(QWidget *parent = nullptr);
    explicit TMainForm(const TaxInvoiceOpening &opening, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The invoice as the entry page holds it (registration numbers in their 3-2-5 form).
    TaxInvoice CurrentInvoice() const;
    // Shows a stored invoice as it was stored: no entry rule rewrites a date or an amount.
    // `version` is its state as read: a save or a delete goes only over that state.
    void ShowInvoice(const TaxInvoice &invoice, qz::db::RowVersion version);

    // ---- menu, tool bar ----
    QMenuBar *MainMenu = nullptr;
    QAction *N2 = nullptr;         // 프린터 셋업(&P)
    QAction *Exit1 = nullptr;      // 종료(&X), Ctrl+X (an edit's own Ctrl+X cuts)
    QAction *I1 = nullptr;         // 세금계산서 입력(&I), Ctrl+I
    QAction *P1 = nullptr;         // 세금계산서 출력(&P), Ctrl+P
    QAction *L1 = nullptr;         // 세금계산서 발행 내역(&L): not shown
    QAction *N5 = nullptr;         // 제품 및 상품목록(&P): not shown, no shortcut
    QShortcut *L1Shortcut = nullptr;   // Ctrl+L, working while L1 is hidden
    QToolButton *ToolButton1 = nullptr;   // 신규입력(&N)
    QToolButton *ToolButton2 = nullptr;   // 자료저장(&S), not shown
    QToolButton *ToolButton4 = nullptr;   // 자료삭제(&D), not shown
    QToolButton *ToolButton5 = nullptr;   // 계산서출력(&P)
    QToolButton *ToolButton7 = nullptr;   // 이전(&P), not shown
    QToolButton *ToolButton8 = nullptr;   // 다음(&N), not shown
    QToolButton *ToolButton3 = nullptr;   // 종료(&X)
    QRadioButton *R1 = nullptr;           // 프린터
    QRadioButton *R2 = nullptr;           // 미리보기

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;         // 세금계산서(&T)
    QWidget *TabSheet2 = nullptr;         // 세금계산서 발행 내역(&L)
    QWidget *TabSheet3 = nullptr;         // 제품 및 상품목록(&K)
    QLabel *Label50 = nullptr;

    // ---- entry page ----
    QFrame *Panel3 = nullptr;
    QComboBox *t1_number = nullptr;
    QLineEdit *t1_company = nullptr, *t1_president = nullptr, *t1_address = nullptr, *t1_upte = nullptr,
              *t1_jongmok = nullptr;
    QComboBox *T_NUMBER = nullptr;
    QLineEdit *t_company = nullptr, *t_president = nullptr, *t_address = nullptr, *t_upte = nullptr,
              *t_jongmok = nullptr;
    qz::ui::DateEdit *t_date = nullptr;
    qz::ui::MoneyEdit *t_money = nullptr, *t_tax = nullptr;
    QLineEdit *t_remark = nullptr;
    struct LineFields {
        QLineEdit *monthDay = nullptr, *item = nullptr, *standard = nullptr;
        qz::ui::MoneyEdit *quantity = nullptr, *unitPrice = nullptr, *supply = nullptr, *tax = nullptr;
    };
    std::array<LineFields, kInvoiceLines> lines;   // t_11 .. t_47
    qz::ui::MoneyEdit *t_total = nullptr, *t_cash = nullptr, *t_check = nullptr, *t_dmoney = nullptr,
                      *t_credit = nullptr;
    QComboBox *t_kind = nullptr;                   // 영수, 청구
    QLineEdit *t_book1 = nullptr, *t_book2 = nullptr, *t_book3 = nullptr;
    QLineEdit *t_key = nullptr;                    // hidden: the shown stored invoice's key

    // ---- history page (the page's own widgets) ----
    QComboBox *t_cust = nullptr;
    qz::ui::DateEdit *t_date1 = nullptr, *t_date2 = nullptr;
    QToolButton *ToolButton6 = nullptr;            // 새로고침(&R)
    qz::ui::DataGrid *DBGridEh1 = nullptr;

    // ---- product page (the page's own widgets) ----
    QToolButton *ToolButton11 = nullptr, *ToolButton12 = nullptr, *ToolButton13 = nullptr, *ToolButton14 = nullptr;
    QLineEdit *p_name = nullptr, *p_spec = nullptr;
    qz::ui::MoneyEdit *p_price = nullptr;
    qz::ui::DataGrid *DBGridEh2 = nullptr;

    // ---- datasets ----
    qz::db::Query ZQuery1;  // the stored suppliers of the drop-down list
    qz::db::Query ZQuery2;  // the stored recipients of the drop-down list

    // ---- handlers ----
    void ToolButton1Click();   // 신규입력
    void ToolButton5Click();   // 계산서출력: preview, or straight to the printer
    void N2Click();            // 프린터 셋업
    void I1Click();            // the entry page
    void RecalcInvoiceAmounts(int line = -1);
    void SupplierCloseUp();
    void RecipientCloseUp();

    // Stored invoices; the history and product pages do the work of their handlers.
    void ToolButton2Click();   // 자료저장
    void ToolButton4Click();   // 자료삭제
    void ToolButton7Click();   // 이전
    void ToolButton8Click();   // 다음
    void L1Click();            // the history page
    void ToolButton6Click();   // history search
    void DBGridEh1DblClick();
    void ShowInvoiceRecord();
    void ToolButton11Click();  // product list again
    void ToolButton12Click();  // new product
    void ToolButton13Click();  // save product
    void ToolButton14Click();  // delete product
    void DBGridEh2DblClick();
    void ShowProductRecord();

    // The printer "프린터 셋업" chose; null until then (the system's default printer is used).
    QPrinter *chosenPrinter() const { return m_printer.get(); }

    bool SumsOnly = false;
    bool ClearingEntry = false;

private:
    void BuildMenu();
    void BuildToolBar(QWidget *bar);
    QWidget *BuildEntryPage();
    void ConnectRules();
    void Prefill(const TaxInvoiceOpening &opening);

    void ItemChanged(int line);
    void DateChanged();
    void ClearEntry();
    // The field that holds a column (T_DATE, T_22 ...), to put the focus on.
    QWidget *FieldOf(const QString &column) const;
    void SetParty(bool supplier, const InvoiceParty &party);
    void Refuse(const InvoiceProblem &problem);
    void LookUpParty(bool supplier);
    void ReopenLists();
    // What the window has read of the stored invoices and products, read again as it
    // stands (a list never read stays unread); errors pass on to the caller.
    void RefreshLists();
    void FillPartyLists();

    TaxInvoiceHistoryPage *m_history = nullptr;
    TaxInvoiceProductPage *m_products = nullptr;

    std::unique_ptr<QPrinter> m_printer;
    QHash<QString, QWidget *> m_fields;   // the field of each column
    bool m_loading = false;               // a stored invoice is being shown: no entry rule runs
    qz::db::RowVersion m_loadedVersion;   // the shown stored invoice's state (t_key's row)
};
