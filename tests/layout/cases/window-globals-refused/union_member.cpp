// A window in a union.
#include <QWidget>

class TFmCar : public QWidget {};

union Slot {
    TFmCar *car;
    int id;
};

static Slot slot;
