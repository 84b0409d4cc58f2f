#include "platform/ui/WindowKit.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/WindowFront.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Office users move through a window with Enter and expect the button they arrive
// at to answer it as Space does. A button that gives Enter a meaning of its own
// installs KeyNav, whose filter sees the key first.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // Holding the key down presses the button once.
        if (!key->isAutoRepeat()) {
            auto *button = static_cast<QPushButton *>(watched);
            if (button->isEnabled()) button->click();
        }
        return true;
    }
};

} // namespace

QPushButton *NamedButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->installEventFilter(new EnterPressesButton(b));
    return b;
}

QComboBox *NamedCombo(QWidget *parent, const QString &name) {
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

void MaximiseInWorkspace(QWidget *window) {
    if (QMdiSubWindow *sub = qz::ui::mdiSubWindowOf(window)) sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
}

void PaintCurrentRowHighlighted(qz::ui::DataGrid *grid) {
    grid->setStyleRule([grid](int row, int) {
        qz::ui::CellStyle s;
        if (row >= 0 && row == grid->currentRow()) {
            s.background = grid->palette().color(QPalette::Highlight);
            s.text = Qt::white;
        }
        return s;
    });
}

void PaintOptionEdit(QLineEdit *edit, bool enabled, const QColor &colour) {
    edit->setEnabled(enabled);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, enabled ? colour : edit->palette().color(QPalette::Window));
    edit->setPalette(p);
}
