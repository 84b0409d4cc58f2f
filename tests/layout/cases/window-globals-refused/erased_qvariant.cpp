// A QVariant, which holds a window as well as a number (QVariant::fromValue(window)).
#include <QVariant>

static QVariant s_kept;
