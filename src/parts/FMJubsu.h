#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QPointer>
#include <QWidget>

class PartLine;
class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class ItemCombo;
class MoneyEdit;
class PickList;
} // namespace qz::ui

// The parts purchases ("부품매입", table BupumOrder): the purchase lines of one day,
// each a registered part bought from a registered supplier, with quantity, unit
// price and amount. A line keeps copies of the part's number, name, class and
// size and of the supplier's code and name; it changes nothing else.
class TFMJubsu : public QWidget {
    Q_OBJECT
public:
    explicit TFMJubsu(QWidget *parent = nullptr);
    ~TFMJubsu() override;

    qz::ui::DateEdit *DeWorkDay = nullptr;    // "매입일자"
    QPushButton *BtnSearch = nullptr;         // "검 색(F2)"
    QPushButton *BtnSave = nullptr;           // "추가저장(&S)"
    QPushButton *Btn_Edit = nullptr;          // "수정저장(&A)"
    QPushButton *BtnClear = nullptr;          // "화면지우기"
    QPushButton *BtnDel = nullptr;            // "삭 제(&D)"
    QPushButton *Btn_Close = nullptr;         // "종료(F12)"

    qz::ui::ItemCombo *CbHighClass = nullptr; // "분 류 명"
    QLineEdit *EdBupum = nullptr;             // "부 품 명", Enter searches
    QLineEdit *EdBupumNo = nullptr;           // "부품번호", read-only
    QLineEdit *EdSize = nullptr;              // "부품규격", read-only
    qz::ui::MoneyEdit *EdMaeipDan = nullptr;  // "매입단가"
    qz::ui::MoneyEdit *EdNum = nullptr;       // "수    량"
    qz::ui::MoneyEdit *EdMaeip = nullptr;     // "매입금액"
    QLineEdit *EdMaeipCom = nullptr;          // "매 입 처", Enter searches
    qz::ui::PickList *SupplierList = nullptr; // GridCust

    qz::ui::DataGrid *GridJubsu = nullptr;

    PartLine *Line() const { return m_line; }
    const QString &ListDay() const { return m_listDay; }

    void BtnSearchClick();
    // Both save buttons: "추가저장(&S)" adds a line, "수정저장(&A)" changes the line loaded.
    void BtnSaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();
    void GridJubSuDblClick();   // the list's current line into the fields

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList(const QString &day);
    void fillClasses();

    qz::db::Query QyMaeip;
    PartLine *m_line = nullptr;
    QString m_listDay;
    QString m_supplierCode;   // of the supplier picked or loaded
    qint64 m_loadedId = 0;    // ORDERID of the line loaded into the fields
    qz::db::RowVersion m_loadedVersion;   // and its state as loaded, for the change's check
    bool m_shownOnce = false;
};
