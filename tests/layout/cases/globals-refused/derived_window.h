// A window built on another window class of the program.
class TFmCar : public QWidget {
    Q_OBJECT
};

class TFmCarEdit : public TFmCar {
};
inline TFmCarEdit *FmCarEdit = nullptr;
