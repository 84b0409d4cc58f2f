#pragma once

#include "data/parts/PartLists.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class PartPicker;
class PeriodChoice;
class SummaryList;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class ProgressPanel;
} // namespace qz::ui

// "부품별 입출고 현황": one part's purchases per day and issues per day and vehicle in
// a period, with its latest purchase price and, over all dates, its opening and
// resulting stock; previewed as "부품 입출고 현황" (TFmPrIbGoChulGo).
class TFMBupumInOutSt : public QWidget {
    Q_OBJECT
public:
    explicit TFMBupumInOutSt(QWidget *parent = nullptr);
    ~TFMBupumInOutSt() override;

    PeriodChoice *Period = nullptr;
    QLineEdit *JePumCodeEdit = nullptr;
    QLineEdit *JePumEdit = nullptr;
    PartPicker *Parts = nullptr;
    qz::ui::MoneyEdit *ceIbGoTotal = nullptr;     // "매입수량합"
    qz::ui::MoneyEdit *ceChulGoTotal = nullptr;   // "출고수량합"
    qz::ui::MoneyEdit *ceIniGoTotal = nullptr;    // "초기재고수량", over all dates only
    qz::ui::MoneyEdit *ceJaeGoTotal = nullptr;    // "총재고수량", over all dates only
    QLabel *LbIniGo = nullptr;
    QLabel *LbJaeGo = nullptr;
    QLabel *LbRule = nullptr;                     // how this window counts stock
    QPushButton *SearchBtn = nullptr;
    QPushButton *BtnPreview = nullptr;            // "미리보기(&P)"
    QPushButton *BtnClose = nullptr;
    SummaryList *List = nullptr;             // MaeIbGrid over the list
    qz::ui::DataGrid *MaeIbGrid = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;
    QLabel *LbProcess = nullptr;
    QProgressBar *PbProce = nullptr;

    // 일자, 부품코드, 부품명, 단가, 입고수량, 출고수량, 차량번호 of the last search.
    qz::db::Query RdJaeKo;

    void SearchBtnClick();
    void BtnPreviewClick();

    bool Searched() const { return RdJaeKo.isOpen(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showStockFields();
    // Reads the movements and shows them; false when the read failed (the last result stays).
    bool readMovements(const PartPeriod &period, const QString &code);

    PartMovementsResult m_result;
    std::optional<PartPeriod> m_searchedPeriod;   // the last search's, for a refresh
    QString m_searchedCode;
    bool m_shownOnce = false;
};
