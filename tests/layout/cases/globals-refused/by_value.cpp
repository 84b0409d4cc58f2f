// A window held by value for the life of the program.
class TFmCar : public QWidget {
    Q_OBJECT
};

TFmCar carWindowItself;
