#include "registers/ItemBox.h"

#include "platform/db/Query.h"
#include "platform/ui/ItemCombo.h"

#include <QStringList>

void FillItemBox(qz::ui::ItemCombo *box, qz::db::Query &q, const QString &sql) {
    q.close();
    q.setSql(sql);
    q.open();
    QStringList items;
    for (int r = 0; r < q.rowCount(); ++r) items << q.at(r, 0).asText();
    q.close();
    box->setItems(items);
    box->choose(items.isEmpty() ? -1 : 0);
}

bool RefillItemBox(qz::ui::ItemCombo *box, qz::db::Query &q, const QString &sql) {
    const QString chosen = box->chosenText();
    try {
        FillItemBox(box, q, sql);
    } catch (const std::exception &) {
        return false;
    }
    box->chooseText(chosen);
    return true;
}
