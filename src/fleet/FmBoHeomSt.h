#pragma once

#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace qz::ui {
class DataGrid;
}

// "보험가입현황 출력물": the current contract of every vehicle (the latest end of
// cover), or every contract, previewed as "보험 가입 현황" or exported to a sheet.
class TFmBoHeomSt : public QWidget {
    Q_OBJECT
public:
    explicit TFmBoHeomSt(QWidget *parent = nullptr);
    ~TFmBoHeomSt() override;

    QCheckBox *CbOldData = nullptr;   // "이전보험계약포함"
    QPushButton *PrintBtn = nullptr, *Btn_Excel = nullptr, *CloseBtn = nullptr;
    qz::ui::DataGrid *Grid_Consul = nullptr;   // never shown: the export's columns
    qz::db::Query QyBoHeomSt;

    void PrintBtnClick();
    void Btn_ExcelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
};
