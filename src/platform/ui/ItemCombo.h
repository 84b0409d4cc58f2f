#pragma once

#include <QComboBox>

namespace qz::ui {

// A drop-down of fixed items (expense items, payment items) that still takes
// Korean typing: a box that does not accept text gets no input-method
// composition, so this one is editable and limited to its items. What the user
// types offers, at once, the items that contain it; only an item's exact text is
// a choice, and leaving the box with any other text empties it (or takes the one
// item that contains the text). A box without items (its list not read yet, the
// server away) keeps what was typed, which is no choice until the items come.
// Nothing is ever added to the items by typing.
class ItemCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ItemCombo(QWidget *parent = nullptr);

    // Replaces the items; nothing is chosen afterwards.
    void setItems(const QStringList &items);
    QStringList items() const;

    // The item whose text the box holds exactly, or -1.
    int chosenIndex() const;
    QString chosenText() const;   // empty when nothing is chosen
    // -1 empties the box.
    void choose(int index);
    // Chooses the first item equal to the text; false (and nothing chosen) when none is.
    bool chooseText(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void settle();
};

} // namespace qz::ui
