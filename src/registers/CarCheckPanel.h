#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QGroupBox>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
} // namespace qz::ui

// The group "검사 유효 기간" of the vehicle register: the inspection periods (table
// CarCheck) of the vehicle that is current in the register's list, their saves (the
// vehicle's inspection alarms may follow its latest end day) and deletes (the alarms
// keep their dates), and the inspection list of every vehicle. A period is known by its
// vehicle and start day: no two periods of one vehicle share a start day, and older
// databases have no other key.
class CarCheckPanel : public QGroupBox {
    Q_OBJECT
public:
    // What the panel asks of the register it is part of.
    struct Register {
        // The vehicle current in the list; empty when none is.
        std::function<QString()> currentVehicle;
        // The list is read and holds no vehicle at all.
        std::function<bool()> listEmpty;
        // The register's check of the connection before an output (it says what failed).
        std::function<bool()> connectionOk;
    };

    CarCheckPanel(Register owner, QWidget *parent);
    ~CarCheckPanel() override;

    qz::ui::DataGrid *GridCheck = nullptr;
    qz::ui::DateEdit *DeStartDay = nullptr;   // "시작일"
    qz::ui::DateEdit *DeEndDay = nullptr;     // "종료일"
    QLineEdit *EdCheck = nullptr;             // "검사시행 장소"
    QPushButton *btnASave = nullptr;          // "추가저장"
    QPushButton *BtnESave = nullptr;          // "수정저장"
    QPushButton *BtnDel = nullptr;            // "삭 제"
    QPushButton *BtnClear = nullptr;          // "화면지우기"
    QPushButton *btnGumsaSt = nullptr;        // "검사현황"

    qz::db::Query QyCarCheck;
    qz::db::Query QyGumsaSt;   // every vehicle's latest period, for the inspection list

    // The periods of the register's current vehicle, read again; a period loaded from
    // another vehicle is no longer the one "수정저장" would write. Throws the database's error.
    void refresh();
    // An empty list (the read of it failed).
    void closeList();

    void GridCheckDblClick();   // double click and Enter: the period into the entry controls
    void BtnClearClick();
    // Both save buttons: "추가저장" adds a period, "수정저장" writes the one loaded;
    // then the vehicle's inspection alarms may follow its latest end day.
    void btnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void btnGumsaStClick();

    // The start day of the period loaded into the entry controls (its key within
    // the vehicle); empty when none is loaded.
    const QString &loadedCheckStart() const { return m_loadedStart; }

private:
    void forgetLoaded();
    void reopenList(const QString &startDay);
    QString conflict(const QString &carNo, const QString &start, const QString &end, const QString &loadedStart) const;
    QString latestEndDayAfter(const QString &carNo, const QString &excludedStart, const QString &addedEnd) const;

    Register m_register;
    QString m_loadedCar;
    QString m_loadedStart;
    qz::db::RowVersion m_loadedVersion;   // the period's state as its fields show it
};
