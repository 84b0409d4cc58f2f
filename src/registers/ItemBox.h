#pragma once

#include <QString>

namespace qz::db {
class BoundSql;
class Query;
} // namespace qz::db

namespace qz::ui {
class ItemCombo;
}

class QToolButton;
class QWidget;

// The item boxes of the entry windows (expense items, payment items) offer the names
// of a code list. `sql` reads them, one column, in the order shown.

// Fills the box through `q` and chooses the first name (none for an empty list).
// Throws when the names cannot be read; the box then keeps what it had.
void FillItemBox(qz::ui::ItemCombo *box, qz::db::Query &q, const qz::db::BoundSql &names);

// The code list changed: its names again, the one chosen before still chosen while
// it is there (else none). False when they could not be read (the box is unchanged).
bool RefillItemBox(qz::ui::ItemCombo *box, qz::db::Query &q, const qz::db::BoundSql &names);

// The box "CbFeeList" with the small button "Sb_AsGoJang" beside it that opens the
// code list (`listCaption` is its tip), in one row for the window's field grid.
struct ItemBoxRow {
    qz::ui::ItemCombo *box = nullptr;
    QToolButton *button = nullptr;
    QWidget *row = nullptr;
};
ItemBoxRow MakeItemBox(QWidget *parent, const QString &listCaption);
