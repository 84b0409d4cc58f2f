#pragma once

#include "accounts/data/Deductions.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace qz::ui {
class DataGrid;
class ProgressPanel;
} // namespace qz::ui

// "차량별 세부 공제 내역서": for one calendar month, the vehicles with other expenses
// against the expense items, each cell the vehicle's sum under the item, a total
// per vehicle and the sums of every column in the footer; exported to a sheet.
// The item columns are made by each search from the items used in CarFee. It only
// reads.
//
// The table's fields are named by position (the fixed ones by their role, the items
// ITEM1, ITEM2 ...), and only the titles carry the item names, so that an item
// called like a fixed column (합계, 톤수) is a column of its own.
class TFMCarGongJae : public QDialog {
    Q_OBJECT
public:
    explicit TFMCarGongJae(QWidget *parent = nullptr);
    ~TFMCarGongJae() override;

    QComboBox *cbYear_1 = nullptr;
    QComboBox *cbMonth_1 = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *BtnExcel = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnPreview = nullptr;   // never shown
    QPushButton *btnPrint = nullptr;     // never shown
    qz::ui::DataGrid *GridMonth = nullptr;
    qz::ui::ProgressPanel *PlProcess = nullptr;
    QLabel *PlDisplay = nullptr;         // "검색버튼을 누르면 자료가 불러옵니다."
    QTimer *Timer1 = nullptr;

    // The cross table: SOSOK, CARNO, CARJU, BOSS, TON, ITEM1 .. ITEMn, HAP.
    qz::db::Query RDMaeChul;

    void btnSearchClick();
    void BtnExcelClick();
    void btnPreviewClick();
    void btnPrintClick();
    void Timer1Timer();

    // The item names of the table's columns, in column order.
    const QStringList &Items() const { return m_items; }
    static QString ItemField(int item) { return QStringLiteral("ITEM%1").arg(item + 1); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(const DeductionTable &table);
    bool tableReady();

    QStringList m_items;
    QString m_searchedYear, m_searchedMonth;
    bool m_shownOnce = false;
};
