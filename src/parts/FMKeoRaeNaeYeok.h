#pragma once

#include "parts/data/PartLists.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class PartChoice;
class SearchedList;
class PartPicker;
class PeriodChoice;
class SummaryList;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// "부품 매입 현황": the purchase lines of a period preset, of every supplier or one,
// of every part or one, with the total quantity and amount; printed as "매입 부품
// 리스트" (TJePumPrFM). It reads only.
class TFMKeoRaeNaeYeok : public QWidget {
    Q_OBJECT
public:
    explicit TFMKeoRaeNaeYeok(QWidget *parent = nullptr);
    ~TFMKeoRaeNaeYeok() override;

    PeriodChoice *Period = nullptr;          // DateEdit, TodayRB .. GiGanRB, GiGan1Edit, GiGan2Edit
    qz::ui::RadioGroup *UpCherRB = nullptr;  // "전체 거래처" / "한개 거래처 "
    QGroupBox *UpCherGB = nullptr;
    QLineEdit *KeoRaeEdit = nullptr;         // "거래처명 / 고객명"
    QLineEdit *KoGaekNoEdit = nullptr;       // "고객번호": the supplier the list filters on
    QPushButton *SpeedButton1 = nullptr;     // "거래처 불러오기"
    PartChoice *PartBox = nullptr;           // the part choice below
    qz::ui::RadioGroup *JePumRB = nullptr;   // "전체 부품" / "한개 부품"
    QGroupBox *JePumGB = nullptr;
    QLineEdit *JePumEdit = nullptr;          // "부 품 명"
    QLineEdit *JePumCodeEdit = nullptr;      // "부품번호": the part the list filters on
    PartPicker *Parts = nullptr;             // JePumGrid over SangpumQY
    qz::ui::MoneyEdit *MaeIb1Edit = nullptr; // total quantity
    qz::ui::MoneyEdit *MaeIb2Edit = nullptr; // total amount
    QPushButton *SearchBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;          // "인 쇄(&P)"
    QPushButton *BitBtn2 = nullptr;          // "종료(F12)"
    SummaryList *List = nullptr;             // MaeIbGrid over the list
    qz::ui::DataGrid *MaeIbGrid = nullptr;
    QFrame *UpCherPL = nullptr;              // "거래처 찾기"
    QLineEdit *UpCherEdit = nullptr;
    qz::ui::DataGrid *KeRaeGrid = nullptr;
    QPushButton *BitBtn4 = nullptr;          // "닫 기"

    qz::db::Query MaeIbQY;
    // The last search: its rows, totals and labels.
    std::unique_ptr<SearchedList> Searched;
    qz::db::Query UpCherQY;

    void SearchBtnClick();
    void BitBtn1Click();
    void KeoRaeEditEnter();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPanel(bool focusList);
    void takeSupplier();
    void openSuppliers();

    bool m_shownOnce = false;
};
