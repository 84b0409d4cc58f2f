// A static member right after a macro of Qt's that takes an argument.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {
    Q_OBJECT
public:
    enum class Mode { View, Edit };
    Q_ENUM(Mode)
    static QPointer<TFmCar> current;
};
