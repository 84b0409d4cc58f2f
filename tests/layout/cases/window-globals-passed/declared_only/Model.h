// A class that is a QObject, declared only where its global is.
#pragma once
#include <QObject>

class TCarModel : public QObject {
public:
    int rows = 0;
};
