/*
 * Fills an item combo with the first column of a query's rows, and refills it later while keeping
 * the name chosen before. MakeItemBox builds the combo and its list button as one row widget.
 * FillItemBox rebinds, reads and closes the query, and RefillItemBox wraps that in a catch.
 */
#include "registers/ItemBox.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Query.h"
#include "platform/ui/ItemCombo.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QToolButton>

namespace {

// All rows are read before the box is touched, so a throw from open or at leaves the old items in
// place.
void fillFrom(qz::ui::ItemCombo *box, qz::db::Query &q) {
    q.open();
    QStringList items;
    for (int r = 0; r < q.rowCount(); ++r) items << q.at(r, 0).asText();
    q.close();
    box->setItems(items);
    box->choose(items.isEmpty() ? -1 : 0);
}

template <class Fill>
bool refill(qz::ui::ItemCombo *box, const Fill &fill) {
    const QString chosen = box->chosenText();
    try {
        fill();
    } catch (const std::exception &) {
        return false;
    }
    box->chooseText(chosen);
    return true;
}

} // namespace

void FillItemBox(qz::ui::ItemCombo *box, qz::db::Query &q, const qz::db::BoundSql &names) {
    // Closing first lets the same query be reused even when an earlier read left it open.
    q.close();
    names.applyTo(q);
    fillFrom(box, q);
}

bool RefillItemBox(qz::ui::ItemCombo *box, qz::db::Query &q, const qz::db::BoundSql &names) {
    return refill(box, [&] { FillItemBox(box, q, names); });
}

ItemBoxRow MakeItemBox(QWidget *parent, const QString &listCaption) {
    ItemBoxRow r;
    r.box = new qz::ui::ItemCombo(parent);
    r.box->setObjectName(QStringLiteral("CbFeeList"));
    r.box->setMaxVisibleItems(20);
    r.box->setMinimumWidth(150);
    r.button = new QToolButton(parent);
    r.button->setObjectName(QStringLiteral("Sb_AsGoJang"));
    r.button->setText(QStringLiteral("..."));
    r.button->setToolTip(listCaption);
    r.button->setFocusPolicy(Qt::NoFocus);
    r.row = new QWidget(parent);
    auto *lay = new QHBoxLayout(r.row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    lay->addWidget(r.box, 1);
    lay->addWidget(r.button);
    return r;
}
