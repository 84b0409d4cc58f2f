// A signature that takes a window holds none, and `auto` given anything but a window is no window.
#include <QString>
#include <QWidget>

class TFmCar : public QWidget {};

using FileNameHook = QString (*)(QWidget *parent, const QString &suggested);
static FileNameHook hook;

int title() {
    static const auto caption = TFmCar::tr("차량");
    static auto count = 0;
    return caption.size() + count;
}
