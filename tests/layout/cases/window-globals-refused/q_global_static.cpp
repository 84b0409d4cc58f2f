// Qt's macro for a global.
#include <QGlobalStatic>
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

Q_GLOBAL_STATIC(QPointer<TFmCar>, carWindow)
