// A constructor's braced initialisers of window members, its locals, and functions
// and plain statics after Qt's macros.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("caption", "차량 등록")
public:
    enum class Mode { View, Edit };
    Q_ENUM(Mode)
    static TFmCar *create(QWidget *parent);
    Q_INVOKABLE static int count();
};

class Panel : public QWidget {
public:
    Panel();

private:
    TFmCar *m_car;
    QPointer<TFmCar> m_other;
};

Panel::Panel() : m_car{nullptr}, m_other{m_car} {
    TFmCar *here = m_car;
    static int opened = 0;
    ++opened;
    (void)here;
}
