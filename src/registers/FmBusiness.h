#pragma once

#include "registers/FirmRegister.h"

// The clients (table Business). The dispatch windows take a client's name from
// here and refuse names that are not registered.
class TFmBusiness : public TFmFirmRegister {
    Q_OBJECT
public:
    explicit TFmBusiness(QWidget *parent = nullptr);
    ~TFmBusiness() override;
};
