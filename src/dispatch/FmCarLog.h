#pragma once

#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace qz::ui {
class DataGrid;
}

// The change-log viewer "수정로그기록": the rows of CarMileLog, newest first. This
// program writes no such rows; a database without the table shows an empty list.
class TfmCarLog : public QWidget {
    Q_OBJECT
public:
    explicit TfmCarLog(QWidget *parent = nullptr);
    ~TfmCarLog() override;

    QPushButton *BtnSearch = nullptr;   // "검 색(&F2)"
    QPushButton *BtnClose = nullptr;
    qz::ui::DataGrid *GridLog = nullptr;

    void BtnSearchClick();

    qz::db::Query QyCarMile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shownOnce = false;
};
