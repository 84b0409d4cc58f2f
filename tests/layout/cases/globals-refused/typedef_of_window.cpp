// The older alias, declared in one place and used in another.
class TFmCar : public QWidget {
    Q_OBJECT
};

typedef TFmCar *CarPtr;
namespace {
CarPtr s_car = nullptr;
}
