// Qt's macro for a global, given arguments, and used.
#include <QGlobalStatic>
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

Q_GLOBAL_STATIC_WITH_ARGS(QPointer<TFmCar>, carWindow, (nullptr))

bool carOpen() { return !carWindow->isNull(); }
