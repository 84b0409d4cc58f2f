// Text that names a window is no pointer to one.
class TFmCar : public QWidget {
    Q_OBJECT
};

static const char *name = "TFmCar";
// static TFmCar *inAComment;
