// A window held under another name: an alias of the pointer type.
#pragma once
class TFmCar : public QWidget {
    Q_OBJECT
};

using CarWindow = QPointer<TFmCar>;
inline CarWindow openCar;
