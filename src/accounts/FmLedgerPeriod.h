#pragma once

#include "data/accounts/Ledger.h"
#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
} // namespace qz::ui

// What one period list is made of: its ledger, its captions and columns.
struct LedgerPeriodSetup {
    QString objectName;        // "FmCarAccBizSt"
    QString caption;           // "기간별 수금 현황"
    LedgerTable ledger;        // CollectionsLedger()
    QString periodLabel;       // "수금기간"
    QList<qz::ui::GridColumn> columns;   // the amount column summed in the footer
};

// The ledger entries of every party over a period of entry dates, with their total;
// the titles marked "(▼)" order the list again. It only reads.
class TFmLedgerPeriod : public QDialog {
    Q_OBJECT
public:
    ~TFmLedgerPeriod() override;

    const LedgerPeriodSetup &setup() const { return m_setup; }

    void BtnSearchClick();
    // A click on a title: the fields that order the list, each with a second key.
    void GridCarFixTitleClick(int column);

    qz::ui::DateEdit *DeGiGan_1 = nullptr;
    qz::ui::DateEdit *DeGiGan_2 = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnClose = nullptr;
    qz::ui::DataGrid *GridCarFix = nullptr;
    qz::db::Query QyCarFix;

protected:
    TFmLedgerPeriod(const LedgerPeriodSetup &setup, QWidget *parent);

private:
    // Ordered by the field of a title (empty: by key).
    void openList(const QString &from, const QString &to, const QString &sortField);

    LedgerPeriodSetup m_setup;
};

// "기간별 수금 현황": the collections (CarAcc) of a period.
class TFmCarAccBizSt : public TFmLedgerPeriod {
    Q_OBJECT
public:
    explicit TFmCarAccBizSt(QWidget *parent = nullptr);
    static LedgerPeriodSetup Setup();
};

// "기간별 지급 현황": the owner payments (CarSupply) of a period.
class TFmCarSupplyTot : public TFmLedgerPeriod {
    Q_OBJECT
public:
    explicit TFmCarSupplyTot(QWidget *parent = nullptr);
    static LedgerPeriodSetup Setup();
};
