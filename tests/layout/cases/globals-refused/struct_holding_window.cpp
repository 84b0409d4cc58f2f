// A struct that holds a window, kept in a static.
class TFmCar : public QWidget {
    Q_OBJECT
};

struct Opened {
    QString name;
    QPointer<TFmCar> window;
};

static Opened last;
