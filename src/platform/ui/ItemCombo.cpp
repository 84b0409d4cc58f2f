#include "platform/ui/ItemCombo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

namespace qz::ui {

ItemCombo::ItemCombo(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto *completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
    lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, true);
    setCurrentIndex(-1);
}

void ItemCombo::setItems(const QStringList &list) {
    clear();
    addItems(list);
    choose(-1);
}

QStringList ItemCombo::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

int ItemCombo::chosenIndex() const {
    const QString t = currentText();
    if (t.isEmpty()) return -1;
    return findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QString ItemCombo::chosenText() const {
    const int i = chosenIndex();
    return i < 0 ? QString() : itemText(i);
}

void ItemCombo::choose(int index) {
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        setEditText(QString());
        return;
    }
    setCurrentIndex(index);
    setEditText(itemText(index));
}

bool ItemCombo::chooseText(const QString &text) {
    const int i = text.isEmpty() ? -1 : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    choose(i);
    return i >= 0;
}

void ItemCombo::settle() {
    // No items to judge it by (its list could not be read yet): what was typed stays, and
    // names an item, or none, once the list is there. It is no choice meanwhile.
    if (count() == 0) return;
    if (currentText().isEmpty() || chosenIndex() >= 0) {
        choose(chosenIndex());
        return;
    }
    // Typed text that names no item: the one item that holds it, else nothing.
    const QString typed = currentText().trimmed();
    int only = -1;
    for (int i = 0; i < count(); ++i) {
        if (!itemText(i).contains(typed, Qt::CaseInsensitive)) continue;
        if (only >= 0) {
            only = -1;
            break;
        }
        only = i;
    }
    choose(only);
}

void ItemCombo::focusOutEvent(QFocusEvent *event) {
    // The completer's list takes the focus while it is up; that is not leaving.
    if (!(completer() && completer()->popup() && completer()->popup()->isVisible()) && !view()->isVisible()) settle();
    QComboBox::focusOutEvent(event);
}

} // namespace qz::ui
