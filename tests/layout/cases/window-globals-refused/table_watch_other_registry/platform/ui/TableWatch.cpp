// A registry of windows in the kit's table-watch file, under the name its own
// registries use.
#include <QList>
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

namespace {
QList<QPointer<TFmCar>> &openCars() {
    static QList<QPointer<TFmCar>> all;
    return all;
}
} // namespace

void keep(TFmCar *w) { openCars().append(w); }
