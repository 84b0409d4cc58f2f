// Text that names a window is no pointer to one.
#include <QWidget>

class TFmCar : public QWidget {};

static const char *name = "TFmCar";
// static TFmCar *inAComment;
const char *carName() { return name; }
