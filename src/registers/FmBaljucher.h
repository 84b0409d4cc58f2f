#pragma once

#include "registers/FirmRegister.h"

// The partner firms that supply vehicles (table Baljucher).
class TFmBaljucher : public TFmFirmRegister {
    Q_OBJECT
public:
    explicit TFmBaljucher(QWidget *parent = nullptr);
    ~TFmBaljucher() override;
};
