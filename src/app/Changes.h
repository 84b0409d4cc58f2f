#pragma once

#include <QObject>

namespace qz::app {

// What the windows hear besides the tables a commit changed (those come from the
// data layer: qz::db::TableChanges, and a window declares what it shows with
// qz::ui::TableWatch). No window calls another to refresh it.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    static ChangeNotifier &instance();

signals:
    // A window had to reopen the lost connection and then searched again with
    // success: the windows that keep a list of their own open (vehicles, operators,
    // the day's dispatches, other expenses, insurance) search again, all but `by`.
    void connectionRestored(QObject *by);

    // The options switched vehicle management on or off.
    void vehicleManagementChanged(bool on);

private:
    ChangeNotifier() = default;
};

inline ChangeNotifier &changes() { return ChangeNotifier::instance(); }

// Whether vehicle management is switched on (KELM.INI [VESK] CARMANAGE=YES), as the
// main window last applied it; read from the settings until the main window did.
bool VehicleManagementOn();
// The main window applies the setting; windows that care hear it on the notifier.
void SetVehicleManagementOn(bool on);
// The main window is gone: the settings file answers again.
void ForgetVehicleManagement();

} // namespace qz::app
