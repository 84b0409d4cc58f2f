// A data library reads its own folder, the data libraries below it, the row writers, the
// statement key, the data layer and the picture and sheet formats.
#include "data/fleet/CostRecords.h"
#include "data/registers/VehicleLists.h"
#include "records/RowWrites.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QImage>

qint64 AddFuelLog(qz::db::Connection &conn) { return AddTableRow(conn, QStringLiteral("CarOil"), {}); }
