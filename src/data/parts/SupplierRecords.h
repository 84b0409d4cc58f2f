#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The part suppliers (table BupumCom): a supplier's code is the day it was added and a
// serial of that day ("YYYY-MM-DD-NNNNN") and never changes; names and phone numbers
// may repeat. Every write works inside the caller's transaction and throws the
// database's error.

struct SupplierValues {
    QString name;      // CUSTCOM
    QString tel;       // TEL
    QString fax;       // FAX
    QString address;   // ADDR
    QString info;      // CUSTINFO
};

// A registered supplier with that name, or (when `tel` is not empty) that phone
// number: its name and number as stored.
struct SupplierLike {
    QString name;
    QString tel;
};
std::optional<SupplierLike> FindSupplierLike(qz::db::Connection &conn, const QString &name, const QString &tel);

// Adds the supplier under the next code of today; returns the code. Texts are stored trimmed.
QString AddSupplier(qz::db::Connection &conn, const SupplierValues &supplier);
// Writes the supplier of `code`, loaded in the state `loaded`; false when it is gone. A
// supplier another PC changed since it was loaded is left as it is
// (qz::db::ClaimLoadedRow throws its refusal).
bool ChangeSupplier(qz::db::Connection &conn, const QString &code, qz::db::RowVersion loaded,
                    const SupplierValues &supplier);
// Deletes the supplier of `code` as the list showed it (`shown`); false when it was
// gone, refused as above when it changed since.
bool DeleteSupplier(qz::db::Connection &conn, const QString &code, qz::db::RowVersion shown);

// ---- lists ----
// Every supplier with all its columns and its state as read (qz::db::RowVersionAt),
// by name: the register's list.
void ReadSupplierList(qz::db::Query &q);
// CUSTNO, CUSTCOM, TEL of every supplier by name and code: the list a search takes
// one supplier's code from.
void ReadSupplierCodeList(qz::db::Query &q);
// CUSTNO, CUSTCOM, TEL of the suppliers whose name is like the pattern (:TEXT), by
// name: the pick list of a purchase line.
qz::db::BoundSql SupplierPickSql();
