// A window held under another name: an alias of the pointer type.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

using CarWindow = QPointer<TFmCar>;
inline CarWindow openCar;
