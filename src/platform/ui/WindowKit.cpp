#include "platform/ui/WindowKit.h"

#include "platform/ui/WindowFront.h"

#include <QMdiSubWindow>
#include <QPushButton>

QPushButton *NamedButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void MaximiseInWorkspace(QWidget *window) {
    if (QMdiSubWindow *sub = qz::ui::mdiSubWindowOf(window)) sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
}
