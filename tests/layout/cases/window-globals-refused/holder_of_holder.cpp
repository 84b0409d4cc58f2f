// A class holding a struct that holds a window, as a static member.
#include <QDialog>

class TFmCar : public QDialog {};

struct Slot {
    TFmCar *car = nullptr;
};

class Registry {
public:
    Slot slot;
};

class Keeper {
    static Registry registry;
};
Registry Keeper::registry;
