#pragma once

#include "platform/db/RowVersion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace qz::db {
class Connection;
}

// The statements every record module writes a row with. The columns come from
// the record module's own constant tables, never from what a user typed; every value
// is a bound parameter named after its column (a null QVariant is NULL).
using ColumnValues = QList<QPair<QString, QVariant>>;

// "insert into <table> (A, B) values (:A, :B)", with "returning <returning>" when
// given: the key the database gave the row, else 0.
qint64 AddTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values,
                   const QString &returning = QString());

// "update <table> set A=:A, B=:B where <keyColumn>=:KEY_": the number of rows written.
qint64 ChangeTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values, const QString &keyColumn,
                      const QVariant &key);

// ChangeTableRow over a row that a window loaded in the state `loaded`: the row is
// claimed first in the caller's transaction (qz::db::ClaimLoadedRow: a row another PC
// changed since it was loaded throws that refusal and nothing is written). 0 when no
// row has the key. Refuses to run without the caller's transaction.
qint64 ChangeLoadedTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values,
                            const QString &keyColumn, const QVariant &key, qz::db::RowVersion loaded);

// "delete from <table> where <keyColumn>=:KEY_" of a row shown in the state `shown`,
// claimed first as above: the number of rows deleted.
qint64 DeleteLoadedTableRow(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key,
                            qz::db::RowVersion shown);
