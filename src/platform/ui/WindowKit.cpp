#include "platform/ui/WindowKit.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/WindowFront.h"

#include <QLineEdit>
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
