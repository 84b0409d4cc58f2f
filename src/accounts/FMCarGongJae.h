#pragma once

#include "data/accounts/Deductions.h"
#include "platform/db/Query.h"
#include "registers/YearMonthDialog.h"

#include <QPointer>

class QComboBox;

namespace qz::ui {
class DataGrid;
}

// "차량별 세부 공제 내역서": for one calendar month, the vehicles with other expenses
// against the expense items, each cell the vehicle's sum under the item, a total
// per vehicle and the sums of every column in the footer; exported to a sheet.
// The item columns are made by each search from the items used in CarFee. It only
// reads.
//
// The table's fields are named by position (the fixed ones by their role, the items
// ITEM1, ITEM2 ...), and only the titles carry the item names, so that an item
// called like a fixed column (합계, 톤수) is a column of its own.
class TFMCarGongJae : public TYearMonthDialog {
    Q_OBJECT
public:
    explicit TFMCarGongJae(QWidget *parent = nullptr);
    ~TFMCarGongJae() override;

    // cbYear_1 and cbMonth_1: "해당 년월". btnPreview and btnPrint are never shown.
    QComboBox *cbMonth_1 = nullptr;
    qz::ui::DataGrid *GridMonth = nullptr;

    // The cross table: SOSOK, CARNO, CARJU, BOSS, TON, ITEM1 .. ITEMn, HAP.
    qz::db::Query RDMaeChul;

    void btnSearchClick() override;
    void BtnExcelClick() override;
    void btnPreviewClick() override;
    void btnPrintClick() override;

    // The item names of the table's columns, in column order.
    const QStringList &Items() const { return m_items; }
    static QString ItemField(int item) { return QStringLiteral("ITEM%1").arg(item + 1); }

private:
    void fill(const DeductionTable &table);
    bool tableReady();

    QStringList m_items;
    QString m_searchedYear, m_searchedMonth;
};
