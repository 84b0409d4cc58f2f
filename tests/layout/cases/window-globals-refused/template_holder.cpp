// A static of the program's own template, made with a window.
#include <QWidget>

class TFmCar : public QWidget {};

template <class T>
struct Box {
    T *item = nullptr;
};

static Box<TFmCar> box;
