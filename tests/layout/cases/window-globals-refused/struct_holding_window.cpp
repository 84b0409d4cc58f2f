// A struct that holds a window, kept in a static.
#include <QPointer>
#include <QString>
#include <QWidget>

class TFmCar : public QWidget {};

struct Opened {
    QString name;
    QPointer<TFmCar> window;
};

static Opened last;

void remember(TFmCar *w) { last.window = w; }
