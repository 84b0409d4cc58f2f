#pragma once

#include "parts/data/PartLists.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class PartChoice;
class SearchedList;
class PartPicker;
class PeriodChoice;
class SummaryList;
class VehicleLookup;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// "부품 출고 현황": the parts issued to repairs in a period (dated by the issue's own
// day), of every part or one, of every vehicle or one, with the total quantity and
// amount; printed as "출고 부품 리스트" (TFmPrBupumState). A user who does not see
// every row sees the issues he entered.
class TFMBupumState : public QWidget {
    Q_OBJECT
public:
    explicit TFMBupumState(QWidget *parent = nullptr);
    ~TFMBupumState() override;

    PeriodChoice *Period = nullptr;
    PartChoice *PartBox = nullptr;           // the part choice below
    qz::ui::RadioGroup *JePumRB = nullptr;   // "전체 제품" / "한개 제품"
    QGroupBox *JePumGB = nullptr;
    QLineEdit *JePumCodeEdit = nullptr;
    QLineEdit *JePumEdit = nullptr;
    PartPicker *Parts = nullptr;
    QCheckBox *CheckBox1 = nullptr;          // "차량별"
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    VehicleLookup *Lookup = nullptr;         // GridCar
    qz::ui::MoneyEdit *MaeIb1Edit = nullptr; // "출고 수량 :"
    qz::ui::MoneyEdit *EdTotal = nullptr;    // "출고 금액 :"
    QPushButton *SearchBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;          // "인 쇄(&P)"
    QPushButton *BitBtn2 = nullptr;          // "종료(F12)"
    SummaryList *List = nullptr;             // MaeIbGrid over the list
    qz::ui::DataGrid *MaeIbGrid = nullptr;

    qz::db::Query MaeIbQY;
    // The last search: its rows, totals and labels.
    std::unique_ptr<SearchedList> Searched;

    void SearchBtnClick();
    void BitBtn1Click();
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shownOnce = false;
};
