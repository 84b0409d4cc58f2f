// A signature that takes a window holds none, and `auto` given anything but a window is no window.
class TFmCar : public QWidget {
    Q_OBJECT
};

using FileNameHook = std::function<QString(QWidget *parent, const QString &suggested)>;
static FileNameHook hook;

void title() {
    static const auto caption = TFmCar::tr("차량");
    static auto count = 0;
}
