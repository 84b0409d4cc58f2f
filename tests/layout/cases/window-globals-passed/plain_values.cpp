// Statics of values: names, numbers, lists of them, a connection.
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <map>
#include <vector>

static QString s_title;
static QList<int> s_widths;
static QHash<QString, int> s_counts;
static std::map<int, std::vector<QString>> s_names;
static QMetaObject::Connection s_connection;
static const char *const kKinds[] = {"car", "crane"};
thread_local int t_depth = 0;
