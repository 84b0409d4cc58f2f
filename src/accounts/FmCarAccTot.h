#pragma once

#include "data/accounts/AgencyReports.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class PickList;
class ProgressPanel;
class RadioGroup;
} // namespace qz::ui

// "여행사별 매출 및 수금 현황": three reports of sales and collections per travel agency
// from the collections ledger, over a range of months, for every agency or for one;
// previewed or printed. It writes nothing.
class TFmCarAccTot : public QDialog {
    Q_OBJECT
public:
    explicit TFmCarAccTot(QWidget *parent = nullptr);
    ~TFmCarAccTot() override;

    qz::ui::RadioGroup *RgDate = nullptr;    // "오늘", "금월", "전월", "금년"
    QComboBox *cbYear_1 = nullptr;
    QComboBox *cbMonth_1 = nullptr;
    QComboBox *cbYear_2 = nullptr;
    QComboBox *cbMonth_2 = nullptr;
    qz::ui::RadioGroup *RgCar = nullptr;     // "전체 투어", "개별 투어"
    QLabel *LbCarNo = nullptr;
    QLineEdit *EdCarNo = nullptr;            // "여행사명"
    QLabel *LbCarName = nullptr;
    QLineEdit *EdCarName = nullptr;          // "코      드"
    qz::ui::RadioGroup *RgPrint = nullptr;   // "출력물 선택"
    QPushButton *BtnPreview = nullptr;       // "검색하기(&V)"
    QPushButton *BtnPrint = nullptr;         // "인 쇄(&P)"
    QPushButton *BtnExcel = nullptr;         // "엑셀 변환": makes nothing for these reports
    QPushButton *BtnClose = nullptr;
    qz::ui::PickList *AgencyLookup = nullptr;
    qz::ui::ProgressPanel *PlDisplay = nullptr;

    qz::db::Query QyTemp;

    void RgDateClick();
    void RgCarClick();
    void RgPrintClick();
    void BtnPreviewClick();
    void BtnPrintClick();

    // The first and the last month of the period, "YYYY-MM".
    QString FirstMonth() const;
    QString LastMonth() const;

private:
    void setMonths(const QDate &first, const QDate &last);
    void prepareReport(bool print);
};
