// A static std::function that a window fills with a lambda capturing itself.
#include <QWidget>
#include <functional>

class TFmCar : public QWidget {
public:
    TFmCar() { s_refresh = [this] { update(); }; }
    static std::function<void()> s_refresh;
};
std::function<void()> TFmCar::s_refresh;
