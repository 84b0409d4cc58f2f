// A static member right after a macro of Qt's.
#include <QWidget>

class TFmCar : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("caption", "차량 등록")
    static TFmCar *s_instance;
};
