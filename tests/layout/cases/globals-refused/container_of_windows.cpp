// A list of windows kept outside the opener.
class TFmCar : public QWidget {
    Q_OBJECT
};

static QHash<QString, QPointer<TFmCar>> windows;
