// The window keeps its own instance in a static member.
class TFmCar : public QWidget {
    Q_OBJECT
public:
    static TFmCar *instance;
};
