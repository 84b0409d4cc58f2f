#include "app/VehicleManagement.h"

#include "app/DM.h"
#include "platform/os/Profile.h"

#include <optional>

namespace qz::app {

VehicleManagementNotifier &VehicleManagementNotifier::instance() {
    // Lives as long as the process; windows that connect to it are disconnected by Qt
    // when they are destroyed.
    static VehicleManagementNotifier *notifier = new VehicleManagementNotifier;
    return *notifier;
}

namespace {
std::optional<bool> g_vehicleManagement;
}

bool VehicleManagementOn() {
    if (g_vehicleManagement) return *g_vehicleManagement;
    return qz::os::Profile::readString(TDM::SettingsFile(QStringLiteral("KELM.INI")), QStringLiteral("VESK"),
                                       QStringLiteral("CARMANAGE"), QStringLiteral("NO"))
           == QLatin1String("YES");
}

void SetVehicleManagementOn(bool on) {
    const bool changed = !g_vehicleManagement || *g_vehicleManagement != on;
    g_vehicleManagement = on;
    if (changed) emit vehicleManagementNotifier().vehicleManagementChanged(on);
}

void ForgetVehicleManagement() { g_vehicleManagement.reset(); }

} // namespace qz::app
