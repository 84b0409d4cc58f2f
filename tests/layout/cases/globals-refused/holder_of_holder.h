// A class holding a struct that holds a window, as a static member.
class TFmCar : public QDialog {
    Q_OBJECT
};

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
