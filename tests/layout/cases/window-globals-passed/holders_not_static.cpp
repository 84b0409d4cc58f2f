// Structs that hold windows, used as members and locals; and a static holder of
// names and numbers only.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TFmCar : public QWidget {};

struct Opened {
    QPointer<TFmCar> window;
    static int count;
};
int Opened::count = 0;

struct Widths {
    QString name;
    QList<int> widths;
};

class Panel : public QWidget {
    Opened m_opened;
};

static Widths kept;

int f() {
    Opened here;
    QList<Opened> several;
    return several.size() + (here.window ? 1 : 0);
}
