// A function's static in a constructor whose members are initialised with braces.
#include <QWidget>

class TFmCar : public QWidget {};

class Panel : public QWidget {
public:
    Panel();

private:
    int m_a;
};

Panel::Panel() : m_a{1} {
    static TFmCar *w = nullptr;
    if (!w) w = new TFmCar;
}
