// A type declared in a window's class is not the window.
class TFmCar : public QWidget {
    Q_OBJECT
};

class TFmCar2 : public QWidget {
public:
    using Hook = std::function<void()>;
};
static TFmCar2::Hook hook;
