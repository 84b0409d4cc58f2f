#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace qz::test {

// Workbooks for the import tests, made as a spreadsheet program would save them.
// A row is a list of values: a QString is a text cell, an int, qint64 or double a
// number cell, a QDate a number cell formatted as a date; a null QVariant leaves
// the cell empty.
using SheetRows = QList<QList<QVariant>>;

// .xlsx through the program's own spreadsheet writer.
void writeXlsx(const QString &path, const SheetRows &rows);
// .xls (BIFF8) through Debian's python3-xlwt; the workbook may count its days from 1904.
void writeXls(const QString &path, const SheetRows &rows, bool date1904 = false);
// An .xlsx made of the given parts as they stand (name -> XML), for what a
// writer would not make on request.
void writeRawXlsx(const QString &path, const QMap<QString, QByteArray> &parts);

} // namespace qz::test
