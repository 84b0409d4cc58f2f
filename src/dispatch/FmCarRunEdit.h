#pragma once

#include "platform/db/Query.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class TDispatchEntry;

// The single dispatch record editor ("배차 현황"): a modal twin of the daily
// window's entry panel for the one row whose ID its opener gives it.
//
// The statistics window opens it on the row of its grid, through the window opener:
//   qz::app::OpenWindow("TFmCarRunEdit", qz::app::Over(this, {{"rowId", id}}));
// It loads the row when shown and frees itself when closed.
// A save reloads the daily window's list (when open) and closes the editor;
// closing, with or without a save, reopens the statistics window's grid.
class TFmCarRunEdit : public QDialog {
    Q_OBJECT
public:
    TFmCarRunEdit(qint64 rowId, QWidget *parent = nullptr);
    ~TFmCarRunEdit() override;

    // The ID of the row it edits.
    qint64 RowId() const { return m_rowId; }

    // Loads the row (when shown, and on F2).
    void BtnSearchClick();
    // "수정 저장(&A)".
    void BtnESaveClick();
    // The work time list refills "작업시간" through this when it closes.
    bool RefillJobTime();

    TDispatchEntry *Panel3 = nullptr;
    QComboBox *cbJobTime = nullptr;
    QPushButton *BtnESave = nullptr;
    QPushButton *BtnClose = nullptr;

    qz::db::Query QyCarMile;   // the loaded row

protected:
    void showEvent(QShowEvent *event) override;

private:
    const qint64 m_rowId;
    bool m_shown = false;
    bool m_jobTimesRead = false;   // the work time classes are in their box
};
