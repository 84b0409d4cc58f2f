#pragma once

#include "data/fleet/AlarmRules.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
class PickList;
class RadioGroup;
}

// "차량별 알람 목록 등록": the alarm rules of each vehicle (table CarAlarm). A rule is
// made from a catalogue entry and falls due after a distance from a base mileage, at
// a mileage, some days after a base date or on a date (optionally some days before);
// its due value is stored ready for the start-up's check. A save writes the rule for
// the vehicle it was loaded from while the list stays on that vehicle and the name is
// the loaded one, else for the vehicle chosen in the list, or for every vehicle the
// list offers. Grade C reads only; grade B cannot delete.
class TFmCarAlarm : public QWidget {
    Q_OBJECT
public:
    explicit TFmCarAlarm(QWidget *parent = nullptr);
    ~TFmCarAlarm() override;

    QCheckBox *CbMiSaYong = nullptr;
    qz::ui::DataGrid *GridCar = nullptr;
    qz::ui::DataGrid *GridCarAlarm = nullptr;
    qz::ui::MoneyEdit *CeNowMile = nullptr;
    QLineEdit *EdBoHeomDate = nullptr, *EdBunNabDate = nullptr, *EdGumsaDate = nullptr;

    qz::ui::RadioGroup *RgAlarm = nullptr;
    qz::ui::RadioGroup *RgGiJun = nullptr;
    QLineEdit *EdAlarmName = nullptr;
    qz::ui::PickList *GridAlarm = nullptr;
    QCheckBox *CbGiJun = nullptr;
    qz::ui::MoneyEdit *CeGiJunMile = nullptr;
    qz::ui::DateEdit *DeGiJunDate = nullptr;
    QLabel *LbGiJun = nullptr, *LbEndGiJun = nullptr, *LbMessage = nullptr, *LbDay = nullptr;
    qz::ui::MoneyEdit *CeAlArm = nullptr;
    qz::ui::DateEdit *DeAlarm = nullptr;
    qz::ui::MoneyEdit *CeDay = nullptr;
    QCheckBox *CbAlarm = nullptr, *CbAllSave = nullptr;
    QPushButton *btnSave = nullptr, *BtnClear = nullptr, *BtnDel = nullptr, *BtnClose = nullptr, *BtnSearch = nullptr;

    qz::db::Query QyCar;
    qz::db::Query QyCarAlarm;

    void btnSaveClick();
    void BtnSearchClick();
    void BtnDelClick();
    void BtnClearClick();
    void RgAlarmClick();
    void RgGiJunClick();
    void CbMiSaYongClick();
    void GridCarAlarmDblClick();

    QString CurrentCarNo() const;
    // The vehicle whose rule is loaded into the inputs (empty: none).
    QString LoadedCarNo() const { return m_loadedCar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The window's parts, built in this order.
    void buildVehicleList();
    void buildRuleList();
    void buildVehicleFacts();
    void buildRuleWays();
    void buildAlarmNamePick();
    void buildRuleValues();
    void buildButtons();
    void layOutWindow();
    QGridLayout *layOutVehicleFacts();
    QGridLayout *layOutRuleInputs();
    QHBoxLayout *layOutButtons();
    void setUpKeys();
    void connectInputs();
    void connectButtons();
    void limitToGrade();

    void loadCars();
    void carMoved();
    void carChanged();
    void openRules();
    void readFacts();
    AlarmRuleInput input() const;
    void saveAll(const QString &name);
    void forgetLoadedRule();

    QString m_loadedCar;
    QString m_loadedName;
    qz::db::RowVersion m_loadedVersion;   // the loaded rule's state, for the save's check
    QString m_shownCar;
    bool m_loadingCars = false;
    bool m_researchQueued = false;
};
