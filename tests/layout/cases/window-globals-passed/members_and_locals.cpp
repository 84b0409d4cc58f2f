// Members and locals without static storage.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

class Panel : public QWidget {
    TFmCar *m_car = nullptr;
    QPointer<TFmCar> m_other;
    // A static member function is declared here, not stored window state.
    static TFmCar *create(QWidget *parent);
};

void f() {
    auto *w = new TFmCar;
    TFmCar *p = w;
    p->show();
    // The only function-local static holds an int, raised on each call.
    static int count = 0;
    ++count;
    // The lambda copies pointer w, so it shows the same window.
    auto later = [w] { w->show(); };
    later();
}
