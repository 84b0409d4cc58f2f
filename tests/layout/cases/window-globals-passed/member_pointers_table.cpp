// A table of pointers to a window's members, made with the window's class: it names
// the window's edits, and holds no window.
#include <QLineEdit>
#include <QWidget>

class TFmCar : public QWidget {
public:
    QLineEdit *EdName = nullptr;
    QLineEdit *EdTel = nullptr;
};

template <class Window>
struct Field {
    QLineEdit *Window::*edit;
    const char16_t *objectName;
};

const Field<TFmCar> kCarFields[] = {
    {&TFmCar::EdName, u"EdName"},
    {&TFmCar::EdTel, u"EdTel"},
};
