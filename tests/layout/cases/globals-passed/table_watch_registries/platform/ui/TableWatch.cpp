// The kit's registries of the widgets that ask for its services.
class TableWatch : public QObject {
    Q_OBJECT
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
}
