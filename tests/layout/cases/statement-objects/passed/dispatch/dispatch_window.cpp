// A dispatch window opens what its data library made and names its keys, widgets and
// messages as it likes.
#include "app/DM.h"
#include "data/dispatch/DispatchSearch.h"
#include "platform/ui/MessageBox.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QWidget>

void ShowList(QWidget *window, qz::db::Query &list) {
    new QShortcut(QKeySequence(QStringLiteral("Delete")), window);
    (new QLabel(window))->setObjectName(QStringLiteral("Update"));
    DispatchGridSql({}, {}).applyTo(list);
    list.open();
    if (list.isEmpty())
        qz::ui::MessageBox::information(window, QStringLiteral("조회"), QStringLiteral("자료가 없습니다."));
}
