// Structs that hold windows, used as members and locals; and a static holder of
// names and numbers only.
class TFmCar : public QWidget {
    Q_OBJECT
};

struct Opened {
    QPointer<TFmCar> window;
    static int count;
};

struct Widths {
    QString name;
    QList<int> widths;
};

class Panel : public QWidget {
    Opened m_opened;
};

static Widths kept;

void f() {
    Opened here;
    QList<Opened> several;
}
