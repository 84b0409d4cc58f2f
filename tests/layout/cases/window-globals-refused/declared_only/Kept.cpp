// A global pointer to a window that its file only declares.
class TFmCar;

TFmCar *keptCar = nullptr;
