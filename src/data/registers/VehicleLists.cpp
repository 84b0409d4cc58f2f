/*
 * Builds the statements behind the vehicle pick lists on table Car and looks up a single vehicle's
 * name by its number. VehiclePickSql puts together the select list, a LIKE match on the number or
 * the name, and optionally an owner filter and the in-use condition, and binds every value it adds
 * except :TEXT. VehicleInUseCondition only names :INUSE, so any statement that uses it outside
 * VehiclePickSql must also go through BindVehicleInUse.
 */
#include "data/registers/VehicleLists.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

namespace {

// Every list reads the number and the name plus its own columns. LoadAndTon, and any value the
// switch does not name, falls through to the load-and-ton list.
QString pickColumns(VehiclePickFields fields) {
    switch (fields) {
    case VehiclePickFields::KindAndUse: return QStringLiteral("CarNo, CarJong, CarUse, CarName");
    case VehiclePickFields::OwnerAndBizNo: return QStringLiteral("CarNo, CarName, WorkSpot, Boss, BizNo, Tel");
    case VehiclePickFields::Owner: return QStringLiteral("CarNo, CarName, Boss, WorkSpot, Tel");
    case VehiclePickFields::LoadAndTon: break;
    }
    return QStringLiteral("CarNo, CarName, Load, Ton");
}

QString inUseMark() { return QStringLiteral("사용"); }

} // namespace

qz::db::BoundSql VehiclePickSql(const VehiclePick &pick) {
    // The chosen column both filters and orders the list, so a search by name also comes back
    // sorted by name.
    const QString column = pick.byName ? QStringLiteral("CarName") : QStringLiteral("CarNo");
    qz::db::BoundSql s(qz::db::kStatementKey);
    QString &sql = s.sqlText(qz::db::kStatementKey);
    sql = QStringLiteral("select ") + pickColumns(pick.fields) + QStringLiteral(" from Car where ") + column
          + QStringLiteral(" like :TEXT escape '\\'");
    sql += qz::db::OwnerFilter(pick.owner);
    // The owner's value is bound only when an owner is given, alongside whatever OwnerFilter
    // appended.
    if (!pick.owner.isEmpty()) s.values(qz::db::kStatementKey).append({QStringLiteral("USERNO"), pick.owner});
    if (pick.inUseOnly) {
        sql += QStringLiteral(" and ") + VehicleInUseCondition();
        s.values(qz::db::kStatementKey).append({QStringLiteral("INUSE"), inUseMark()});
    }
    sql += QStringLiteral(" order by ") + column;
    return s;
}

QString VehicleInUseCondition(const QString &alias) {
    const QString c = alias.isEmpty() ? QStringLiteral("CARSAYONG") : alias + QStringLiteral(".CARSAYONG");
    // Vehicles registered before the mark existed, or saved with it blank, are in use.
    return QStringLiteral("((%1=:INUSE) OR (%1 IS NULL) OR (TRIM(%1)=''))").arg(c);
}

void BindVehicleInUse(qz::db::Query &q) { q.bind(QStringLiteral("INUSE"), inUseMark()); }

std::optional<QString> ReadVehicleName(qz::db::Connection &conn, const QString &carNo) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select CarName from Car where CarNo=:CARNO"));
    q.bind(QStringLiteral("CARNO"), carNo.trimmed());
    q.open();
    // An unregistered number gives nullopt rather than an empty name, so callers can tell the two
    // apart.
    if (q.isEmpty()) return std::nullopt;
    return q.at(0, 0).asText();
}
