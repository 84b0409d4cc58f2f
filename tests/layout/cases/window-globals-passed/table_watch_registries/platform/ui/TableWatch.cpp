// The kit's registries of the widgets that ask for its services, each a guarded
// pointer that reaches a window.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TableWatch : public QObject {
public:
    QPointer<QWidget> m_window;
};

namespace {
QList<TableWatch *> &watches() {
    static QList<TableWatch *> all;
    return all;
}

struct ReconnectMember {
    QPointer<QWidget> widget;
    QString group;
};
QList<ReconnectMember> &reconnectMembers() {
    static QList<ReconnectMember> all;
    return all;
}
} // namespace

void enter(TableWatch *w) { watches().append(w); }
void join(QWidget *w) { reconnectMembers().append({w, QStringLiteral("g")}); }
