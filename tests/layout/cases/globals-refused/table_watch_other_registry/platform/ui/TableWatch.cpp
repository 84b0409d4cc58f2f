// A registry of windows in the kit's table-watch file, under the name its own
// registries use.
class TFmCar : public QWidget {
    Q_OBJECT
};

namespace {
QList<QPointer<TFmCar>> &openCars() {
    static QList<QPointer<TFmCar>> all;
    return all;
}
}
