// A data module: a QObject that holds no window, kept in statics of every form.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TDM : public QObject {
public:
    static TDM &instance();
    QString m_name;
    QList<int> m_ids;
};

TDM &TDM::instance() {
    static TDM one;
    return one;
}

static TDM *DM = nullptr;
QPointer<TDM> s_dm;

struct Changes : QObject {
    TDM *dm = nullptr;
    static Changes *s_instance;
};
Changes *Changes::s_instance = nullptr;
