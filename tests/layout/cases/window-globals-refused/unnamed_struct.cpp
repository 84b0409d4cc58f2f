// A window held by a struct that has no name, at namespace scope.
#include <QWidget>

class TFmCar : public QWidget {};

namespace {
struct {
    TFmCar *window = nullptr;
} s_kept;
} // namespace

void print() {
    if (!s_kept.window) s_kept.window = new TFmCar;
    s_kept.window->show();
}
