// A data library runs its statements with its key, reads a picture with Qt Gui, and calls
// the data libraries below it and the row writers.
#include "data/fleet/PhotoFiles.h"
#include "data/registers/VehicleLists.h"
#include "records/RowWrites.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QImage>

qint64 AddPhoto(qz::db::Connection &conn, const QString &carNo, const QString &path) {
    if (photos::ReadPicture(path).isNull() || !ReadVehicleName(conn, carNo)) return 0;
    qz::db::Query(conn, qz::db::kStatementKey, QStringLiteral("delete from CarPhoto where CarNo = :CARNO"))
        .bind(QStringLiteral("CARNO"), carNo)
        .exec();
    return AddTableRow(conn, QStringLiteral("CarPhoto"), {});
}
