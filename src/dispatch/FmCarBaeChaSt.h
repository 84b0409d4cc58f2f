#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace qz::ui {
class DateEdit;
}

// "일일 배차 현황": previews the dispatch team's result of one day (report
// TFmPrDayBaecha). It reads only.
class TfmCarBaeChaSt : public QDialog {
    Q_OBJECT
public:
    explicit TfmCarBaeChaSt(QWidget *parent = nullptr);
    ~TfmCarBaeChaSt() override;

    qz::ui::DateEdit *DeStartDay = nullptr;   // "배차일자"
    QPushButton *btnPreview = nullptr;        // "일일배차현황 미리보기"
    QPushButton *BtnClose = nullptr;

    void btnPreviewClick();

    // Each member's figures of the day and of all days, one row per member.
    qz::db::Query QyMaeChulList;

protected:
    void showEvent(QShowEvent *event) override;
};
