// A window owned by a struct at namespace scope.
class TFmCar : public QWidget {
    Q_OBJECT
};

namespace {
struct Owner {
    std::unique_ptr<TFmCar> car;
};
Owner owner;
}
