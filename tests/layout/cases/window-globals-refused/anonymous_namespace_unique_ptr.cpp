// Hidden in an anonymous namespace: still one pointer for the whole program.
#include <memory>
#include <QWidget>

class TFmCar : public QWidget {};

namespace {
std::unique_ptr<TFmCar> car;
}
