// Q_GLOBAL_STATIC of a list of variants.
#include <QGlobalStatic>
#include <QVariantList>

Q_GLOBAL_STATIC(QVariantList, s_values)
