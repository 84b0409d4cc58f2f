#pragma once

#include <QObject>

namespace qz::app {

// What the windows hear besides the tables a commit changed and the connection's
// reopens (those come from the data layer, qz::db::TableChanges, and a window declares
// what it shows with qz::ui::TableWatch). No window calls another to refresh it.
class VehicleManagementNotifier : public QObject {
    Q_OBJECT
public:
    static VehicleManagementNotifier &instance();

signals:
    // Vehicle management was switched on or off (SetVehicleManagementOn): the main
    // window shows or hides its entries.
    void vehicleManagementChanged(bool on);

private:
    VehicleManagementNotifier() = default;
};

inline VehicleManagementNotifier &vehicleManagementNotifier() { return VehicleManagementNotifier::instance(); }

// Whether vehicle management is switched on (KELM.INI [VESK] CARMANAGE=YES), as last
// set; read from the settings until the main window set it at its start.
bool VehicleManagementOn();
// The main window at its start, and the options window when it is shown and when
// the box is clicked; a change is told once on the notifier, and nobody who hears it
// sets it again.
void SetVehicleManagementOn(bool on);
// The main window is gone: the settings file answers again.
void ForgetVehicleManagement();

} // namespace qz::app
