// Hidden in an anonymous namespace: still one pointer for the whole program.
class TFmCar : public QWidget {
    Q_OBJECT
};

namespace {
std::unique_ptr<TFmCar> car;
}
