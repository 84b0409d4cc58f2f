#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

class QLineEdit;

namespace qz::ui {
class ColumnFields;
class DataGrid;
} // namespace qz::ui

// The fields of the register windows keyed "YYYY-MM-DD-NNNNN" and their list.

// The register's row at `row` into its entry: the key (keyColumn) into keyEdit, every
// field from its column. Returns the row's state as the list read it (what the save
// passes as loaded); nothing is loaded, and the state is not known, without such a row.
qz::db::RowVersion LoadRegisterRow(const qz::ui::DataGrid &grid, int row, const QString &keyColumn, QLineEdit *keyEdit,
                                   const qz::ui::ColumnFields &fields);

// Enter in a register's find box: the first row whose `column` begins with the typed
// text (or, `anywhere`, holds it) becomes current. A blank text finds nothing. The row, or -1.
int LocateRegisterRow(qz::ui::DataGrid &grid, const QString &column, const QString &typed, bool anywhere = false);
