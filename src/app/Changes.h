#pragma once

#include <QObject>

namespace qz::app {

// The code lists whose entries other windows offer in their combo boxes and lists.
enum class CodeList {
    WorkTimeClasses,   // CarGubun
    ExpenseItems,      // CarFeeList
    PaymentItems,      // CarPayList
    RepairContents,    // CarRepair
    RepairShops,       // CarFixCom
    FillingStations,   // CarOilCom
    FuelPrices,        // Oil
    PartClasses,       // BupumClass
    PartSuppliers,     // BupumCom
    Alarms,            // Alarm
    Products,          // product
};

// One notifier for the whole program. A window that writes rows emits the kind of
// change after its commit; every window that shows such rows connects in its
// constructor and reads them again. No window calls another to refresh it. `by` is
// the window that wrote, so that it can leave its own echo alone.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    static ChangeNotifier &instance();

signals:
    void dispatchRowsChanged(QObject *by);
    void issuingFirmsChanged(QObject *by);
    void clientsChanged(QObject *by);
    void partnersChanged(QObject *by);
    void vehiclesChanged(QObject *by);
    void inspectionPeriodsChanged(QObject *by);
    void operatorsChanged(QObject *by);
    void codeListChanged(qz::app::CodeList list, QObject *by);
    void ledgersChanged(QObject *by);
    void costsChanged(QObject *by);
    void insuranceChanged(QObject *by);
    void alarmsChanged(QObject *by);
    void partsChanged(QObject *by);
    void taxInvoicesChanged(QObject *by);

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
