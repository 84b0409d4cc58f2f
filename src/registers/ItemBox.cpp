#include "registers/ItemBox.h"

#include "platform/db/Query.h"
#include "platform/ui/ItemCombo.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QToolButton>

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
