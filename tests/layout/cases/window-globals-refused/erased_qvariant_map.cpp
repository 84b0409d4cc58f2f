// A map of settings kept as variants.
#include <QVariantMap>

QVariantMap &state() {
    static QVariantMap values;
    return values;
}
