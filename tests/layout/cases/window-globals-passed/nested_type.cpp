// A type declared in a window's class is not the window.
#include <QWidget>

class TFmCar2 : public QWidget {
public:
    using Hook = void (*)();
    enum class Mode { View, Edit };
};
static TFmCar2::Hook hook;
static TFmCar2::Mode mode = TFmCar2::Mode::View;
