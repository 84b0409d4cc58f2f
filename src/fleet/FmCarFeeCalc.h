#pragma once

#include "data/fleet/CostReports.h"
#include "platform/report/Layout.h"
#include "app/WindowOpen.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class VehicleLookup;
class CostReportForm;

namespace qz::ui {
class DateEdit;
class PickList;
class ProgressPanel;
class RadioGroup;
} // namespace qz::ui

// "차량 통계": the cost report selector. The user picks a period, every vehicle or one,
// a report kind and its filters; the window opens the rows of the cost tables and
// previews or prints them with the cost report forms, or writes them to a spreadsheet.
// It writes nothing to the database and adds nothing up itself.
class TFmCarFeeCalc : public QDialog {
    Q_OBJECT
public:
    explicit TFmCarFeeCalc(QWidget *parent = nullptr);
    ~TFmCarFeeCalc() override;

    // Chooses a report kind as the user would (the openers' preset).
    void SetRgPrintItemIndex(int index);

    // Checks the inputs and opens QyTemp on the rows of kinds 0-1, 2-3 and 4-5: false after
    // the message when an input is wrong or nothing was found.
    bool OpenRepairReportQuery();
    bool OpenFuelReportQuery();
    bool OpenExpenseReportQuery();
    // The parts of the combined kind: false, with the rows closed, when a part found none.
    bool OpenCombinedRepairQuery();
    bool OpenCombinedFuelQuery();
    bool OpenCombinedExpenseQuery();

    // The conditions the controls give now (every text trimmed); `kind` chooses the filters.
    CostReportFilter CurrentFilter(int kind) const;
    QString PeriodLabel() const;
    QString CarLabel() const;

    qz::ui::DateEdit *DeGiGan1 = nullptr;
    qz::ui::DateEdit *DeGiGan2 = nullptr;
    qz::ui::RadioGroup *RgDate = nullptr;      // 오늘, 금월, 전월, 금년
    qz::ui::RadioGroup *RgCar = nullptr;       // 전체 차량, 한대 차량
    QGroupBox *GbOneCar = nullptr;
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    QCheckBox *CheckBox1 = nullptr;            // 수리내용, 주유소명 or 기타경비 by kind
    QLineEdit *EdCarUser = nullptr;
    QCheckBox *CheckBox2 = nullptr;            // 수리업체
    QLineEdit *EdCarFixCom = nullptr;
    qz::ui::RadioGroup *RgPrint = nullptr;     // the seven report kinds
    QCheckBox *cbCarNo = nullptr;              // 차량번호순, for the combined kind
    qz::ui::RadioGroup *RgCarKubun = nullptr;  // never shown; stays on 전체
    QPushButton *btnPreview = nullptr, *BtnPrint = nullptr, *BtnExcel = nullptr, *BtnClose = nullptr;
    QLabel *Panel1 = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;
    QProgressBar *PbProce = nullptr;
    VehicleLookup *GridCar = nullptr;
    qz::ui::PickList *GridRunUser = nullptr;   // the list of filter 1
    qz::ui::PickList *GridFixCom = nullptr;    // the list of filter 2 (repair shops)

    CostRows QyTemp, CarFixQy, CarOilQy, CarFeeQy;

    void RgDateClick();
    void RgPrintClick();
    void RgCarClick();
    void CheckBox1Click();
    void CheckBox2Click();
    // Preview ("검색하기(&V)") and print ("인 쇄(&P)"), told apart by `direct`.
    void BtnPrintClick(bool direct);
    void BtnExcelClick();

private:
    bool OpenReportQuery(CostTable table);
    // The date and vehicle checks every kind makes; false after the message.
    bool CheckPeriodAndCar();
    bool Refuse(const QString &message, QWidget *focus);
    void ShowPanel1(bool shown);
    // Hands the forms as one job to `output` (a print), the progress panel stepped by their rows
    // where there are many.
    void WithProgress(const QList<CostReportForm *> &forms, int rows, const std::function<void(const qz::report::Job &)> &output);
};

// The expense report of the rows another window selected (the dispatch statistics window's
// expense kinds): `args` carries the statement "sql" with its "params" (name -> text), the
// labels "period" and "car", the group column "group" ("WorkDay" or "CarNo") and
// "printDirect" (print on the default printer at once, else preview).
void PrintExpenseRows(QWidget *parent, const qz::app::WindowArgs &args);
