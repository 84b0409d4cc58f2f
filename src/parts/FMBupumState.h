#pragma once

#include "parts/PartListWindow.h"
#include "data/parts/PartLists.h"


class QCheckBox;
class QLineEdit;
class VehicleLookup;

namespace qz::ui {
class MoneyEdit;
}

// "부품 출고 현황": the parts issued to repairs in a period (dated by the issue's own
// day), of every part or one, of every vehicle or one, with the total quantity and
// amount; printed as "출고 부품 리스트" (TFmPrBupumState). A user who does not see
// every row sees the issues he entered.
class TFMBupumState : public TPartListWindow {
    Q_OBJECT
public:
    explicit TFMBupumState(QWidget *parent = nullptr);
    ~TFMBupumState() override;

    // JePumRB: "전체 제품" / "한개 제품"; MaeIb1Edit: "출고 수량 :".
    QCheckBox *CheckBox1 = nullptr;          // "차량별"
    QLineEdit *EdCarNo = nullptr;
    QLineEdit *EdCarName = nullptr;
    VehicleLookup *Lookup = nullptr;         // GridCar
    qz::ui::MoneyEdit *EdTotal = nullptr;    // "출고 금액 :"

    void SearchBtnClick() override;
    void BitBtn1Click() override;
    void CheckBox1Click();
};
