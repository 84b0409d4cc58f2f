// A list of structs that each hold a widget, in a function's static.
#include <QList>
#include <QPointer>
#include <QWidget>

struct Entry {
    QPointer<QWidget> widget;
    int count = 0;
};

QList<Entry> &entries() {
    static QList<Entry> all;
    return all;
}
