// A list of windows kept outside the opener.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class TFmCar : public QWidget {};

static QHash<QString, QPointer<TFmCar>> windows;

void keep(TFmCar *w) { windows.insert(QStringLiteral("car"), w); }
