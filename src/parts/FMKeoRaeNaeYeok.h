#pragma once

#include "parts/PartListWindow.h"
#include "data/parts/PartLists.h"
#include "platform/db/Query.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// "부품 매입 현황": the purchase lines of a period preset, of every supplier or one,
// of every part or one, with the total quantity and amount; printed as "매입 부품
// 리스트" (TJePumPrFM). It reads only.
class TFMKeoRaeNaeYeok : public TPartListWindow {
    Q_OBJECT
public:
    explicit TFMKeoRaeNaeYeok(QWidget *parent = nullptr);
    ~TFMKeoRaeNaeYeok() override;

    // Period: DateEdit, TodayRB .. GiGanRB, GiGan1Edit, GiGan2Edit; JePumRB: "전체 부품" /
    // "한개 부품"; Parts: JePumGrid over SangpumQY.
    qz::ui::RadioGroup *UpCherRB = nullptr;  // "전체 거래처" / "한개 거래처 "
    QGroupBox *UpCherGB = nullptr;
    QLineEdit *KeoRaeEdit = nullptr;         // "거래처명 / 고객명"
    QLineEdit *KoGaekNoEdit = nullptr;       // "고객번호": the supplier the list filters on
    QPushButton *SpeedButton1 = nullptr;     // "거래처 불러오기"
    qz::ui::MoneyEdit *MaeIb2Edit = nullptr; // total amount
    QFrame *UpCherPL = nullptr;              // "거래처 찾기"
    QLineEdit *UpCherEdit = nullptr;
    qz::ui::DataGrid *KeRaeGrid = nullptr;
    QPushButton *BitBtn4 = nullptr;          // "닫 기"

    qz::db::Query UpCherQY;

    void SearchBtnClick() override;
    void BitBtn1Click() override;
    void KeoRaeEditEnter();
    void SpeedButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The parts and the suppliers.
    void openPickLists() override;

private:
    void showPanel(bool focusList);
    void takeSupplier();
    void openSuppliers();
};
