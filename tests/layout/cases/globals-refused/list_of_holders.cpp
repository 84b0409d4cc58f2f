// A list of structs that each hold a window, in a function's static.
struct Entry {
    QPointer<QWidget> widget;
    int count = 0;
};

QList<Entry> &entries() {
    static QList<Entry> all;
    return all;
}
