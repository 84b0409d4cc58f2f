// A dispatch window that declares a generic writer of the row writers itself and saves a
// row by the table's name.
#include "app/DM.h"

#include <QPair>
#include <QVariant>

using ColumnValues = QList<QPair<QString, QVariant>>;
qint64 AddTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values,
                   const QString &returning = QString());

void SaveLog() { AddTableRow(DM->AdoConnR, QStringLiteral("CarMileLog"), {}); }
