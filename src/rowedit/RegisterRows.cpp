/*
 * Copies a register's list row into its entry fields, and finds a row by the text typed into one
 * column. Both functions read through the grid's model.
 */
#include "rowedit/RegisterRows.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/ColumnFields.h"

#include <QLineEdit>

qz::db::RowVersion LoadRegisterRow(const qz::ui::DataGrid &grid, int row, const QString &keyColumn, QLineEdit *keyEdit,
                                   const qz::ui::ColumnFields &fields) {
    // A negative row, or one past the end, loads nothing. It returns a default-constructed
    // version.
    if (row < 0 || row >= grid.rowCount()) return {};
    const qz::ui::GridModel *m = grid.model();
    keyEdit->setText(m->field(row, keyColumn).asText().trimmed());
    fields.load([&](const QString &column) { return m->field(row, column); });
    return m->rowVersion(row);
}

int LocateRegisterRow(qz::ui::DataGrid &grid, const QString &column, const QString &typed, bool anywhere) {
    if (typed.trimmed().isEmpty()) return -1;
    const qz::ui::GridModel *m = grid.model();
    const int row = m->findRow([&](int r) {
        const QString text = m->field(r, column).asText();
        // The match is case-sensitive and the typed text is not trimmed. Typed "AB " with a
        // trailing space only matches text that holds that space.
        return anywhere ? text.contains(typed) : text.startsWith(typed);
    });
    if (row >= 0) grid.setCurrentRow(row);
    return row;
}
