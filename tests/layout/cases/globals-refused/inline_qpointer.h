// One pointer shared by every file that includes the header.
class TFmCar : public QWidget {
    Q_OBJECT
};

inline QPointer<TFmCar> FmCar;
