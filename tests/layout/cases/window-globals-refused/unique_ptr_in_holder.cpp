// A window owned by a struct at namespace scope.
#include <memory>
#include <QWidget>

class TFmCar : public QWidget {};

namespace {
struct Owner {
    std::unique_ptr<TFmCar> car;
};
Owner owner;
} // namespace

void showCar() { owner.car->show(); }
