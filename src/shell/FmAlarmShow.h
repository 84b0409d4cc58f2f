#pragma once

#include "data/fleet/DueAlarms.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;

// "알람 경보": the maintenance alarms due at start-up. The user ticks the alarms to
// release (they stop coming back) or suppresses the window for the rest of the day.
// "종료(F12)" writes the releases; F12, Esc and the window's close write nothing.
// Users of grades B and C see the list and change nothing.
class TFmAlarmShow : public QDialog {
    Q_OBJECT
public:
    // The rows in the order they are shown; `today` is the day the suppression names.
    TFmAlarmShow(const std::vector<DueAlarm> &alarms, const QDate &today, QWidget *parent = nullptr);

    enum Column { ColCarNo, ColAlarmName, ColWay, ColGiJunValue, ColRealValue, ColNowValue, ColRelease, ColumnCount };

    QTableWidget *GridAlarm = nullptr;
    QCheckBox *CbAlarm = nullptr;   // "금일 알람 경보 그만 발생하기"
    QCheckBox *CbFree = nullptr;    // "전체 알람 경보 발생 해제"
    QPushButton *BtnClose = nullptr;

    void CbFreeClick();
    void CbAlarmClick();
    void BtnCloseClick();

    bool released(int row) const;
    const std::vector<DueAlarm> &alarms() const { return m_alarms; }

private:
    std::vector<DueAlarm> m_alarms;
    QDate m_today;
    bool m_readOnly = false;
};
