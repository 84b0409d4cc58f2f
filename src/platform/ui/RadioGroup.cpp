/*
 * Builds a titled group box of radio buttons, each registered in a QButtonGroup under an id equal
 * to its item position, so the index used by itemIndex, setItemIndex and item is simply the button
 * id. Buttons fill the grid column by column, and itemChanged is emitted only for the button that
 * turns on.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace qz::ui {

RadioGroup::RadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent), m_items(new QButtonGroup(this)) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    const int cols = std::max(1, columns);
    // Rows are the item count divided by the columns, rounded up: 5 items in 2 columns give 3
    // rows, so item 4 lands at row 4 % 3 = 1, column 4 / 3 = 1. With no items this is 0, hence the
    // max(1, rows) guard below.
    const int rows = (int(items.size()) + cols - 1) / cols;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        m_items->addButton(b, i);
        // Column by column, as such boxes fill.
        layout->addWidget(b, i % std::max(1, rows), i / std::max(1, rows));
    }
    connect(m_items, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // idToggled fires for the button turned off as well as the one turned on; keeping only
        // `on` emits once per change.
        if (on) emit itemChanged(id);
    });
}

int RadioGroup::itemIndex() const { return m_items->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton *b = m_items->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted briefly
    // to leave none chosen.
    if (QAbstractButton *on = m_items->checkedButton()) {
        m_items->setExclusive(false);
        on->setChecked(false);
        m_items->setExclusive(true);
    }
}

int RadioGroup::count() const { return int(m_items->buttons().size()); }

QRadioButton *RadioGroup::item(int index) const { return qobject_cast<QRadioButton *>(m_items->button(index)); }

} // namespace qz::ui
