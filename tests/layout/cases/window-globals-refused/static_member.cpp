// The window keeps its own instance in a static member.
#include <QWidget>

class TFmCar : public QWidget {
    Q_OBJECT
public:
    static TFmCar *instance;
};
