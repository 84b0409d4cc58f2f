// A window kept through a class it is built on, and read back with a cast.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {
    Q_OBJECT
};

namespace {
QPointer<QObject> s_statistics;
}

void showStatistics() {
    if (!s_statistics) s_statistics = new TFmCar;
    qobject_cast<TFmCar *>(s_statistics.data())->show();
}
