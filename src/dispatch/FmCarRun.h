#pragma once

#include <QPointer>
#include <QWidget>

// The daily dispatch window ("일일배차"). Other dispatch windows reach it through FmCarRun.
class TFmCarRun : public QWidget {
    Q_OBJECT
public:
    explicit TFmCarRun(QWidget *parent = nullptr);
    ~TFmCarRun() override;

    // The day list is closed and opened again with its own statement and the
    // current row loaded into the entry fields (after a change made elsewhere).
    void ReloadDayList();
};

extern QPointer<TFmCarRun> FmCarRun;
