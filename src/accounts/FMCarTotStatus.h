#pragma once

#include "data/accounts/Deductions.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class VehicleLookup;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class ProgressPanel;
} // namespace qz::ui

// "차량 발송용 공제내역서": for one vehicle and settlement month, what the firm paid
// for the vehicle (CarPay) against what is deducted from its owner (CarFee), item
// by item, with both totals and their difference; shown, previewed or printed, and
// exported. It only reads.
//
// The statement keeps the vehicle, month, work site and owner it was searched for,
// and prints and exports those; changing the vehicle or the month drops it, so that
// nothing is printed under another vehicle's heading.
class TFMCarTotStatus : public QWidget {
    Q_OBJECT
public:
    explicit TFMCarTotStatus(QWidget *parent = nullptr);
    ~TFMCarTotStatus() override;

    QComboBox *cbYear = nullptr;
    QComboBox *cbMonth = nullptr;
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    QLineEdit *edWorkSpot = nullptr;   // hidden: the vehicle's work site
    QLineEdit *edBoss = nullptr;       // hidden: its representative
    QCheckBox *CbMiSaYong = nullptr;
    qz::ui::MoneyEdit *cePayHap = nullptr;
    qz::ui::MoneyEdit *ceGongJaeHap = nullptr;
    qz::ui::MoneyEdit *ceChaHap = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *BtnExcel = nullptr;
    QPushButton *BitBtn2 = nullptr;
    qz::ui::DataGrid *MaeIbGrid = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;
    VehicleLookup *Lookup = nullptr;

    // The statement's lines: JEOGYO (적요), PAYHAP (지급액), GONGJAEHAP (공제액).
    qz::db::Query RdJaeKo;

    void SearchBtnClick();
    void btnPreviewClick();
    void btnPrintClick();
    void BtnExcelClick();

    // The statement of the last search, while its vehicle and month stand.
    const std::optional<DeductionStatement> &Statement() const { return m_statement; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(const DeductionStatement &statement);
    // The statement shown read again after a change elsewhere.
    void refreshStatement();
    void dropStatement();
    void showReport(bool print);

    std::optional<DeductionStatement> m_statement;
    bool m_shown = false;
    bool m_filling = false;
};
