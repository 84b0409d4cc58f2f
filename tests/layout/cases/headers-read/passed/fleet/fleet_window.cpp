// A fleet window reads its own folder, the floors below it (the list windows' bases, the
// dispatch windows, its data library, the session, the kit) and Qt Widgets.
#include "fleet/CostDayWindow.h"
#include "listwindows/ListEditWindow.h"
#include "dispatch/DispatchRights.h"
#include "data/fleet/CostRecords.h"
#include "app/DM.h"
#include "platform/ui/Guarded.h"

#include <QtWidgets/QMessageBox>

QString CostRowsTable() { return CostTableName(CostTable::Fuel) + DispatchRowOwner(); }
