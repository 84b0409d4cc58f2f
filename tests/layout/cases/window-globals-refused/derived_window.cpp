// A window built on another window class of the program.
#include <QWidget>

class TFmCar : public QWidget {};

class TFmCarEdit : public TFmCar {};
inline TFmCarEdit *FmCarEdit = nullptr;
