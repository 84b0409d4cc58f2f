#pragma once

#include "accounts/FmLedger.h"

#include <QPointer>

class VehicleLookup;

// The owner payments ledger "지급 현황": lump sums paid to a vehicle's owner
// (CarSupply), each with an optional client name, the vehicle's outstanding payable
// over all dates against the payable amounts of its dispatch rows (with or without
// the payables' tax, the same SUKEUMVAT choice as the collections), and its latest
// dispatch rows. The vehicle must be registered.
class TFmCarSupply : public TFmLedger {
    Q_OBJECT
public:
    explicit TFmCarSupply(QWidget *parent = nullptr);
    ~TFmCarSupply() override;

    static LedgerWindowSetup Setup();

    // The same controls under the names of this ledger.
    qz::ui::MoneyEdit *cePayKeum = nullptr;
    qz::ui::MoneyEdit *ceUnPayKeum = nullptr;
    VehicleLookup *CarLookup = nullptr;   // the panel PlCar with GridCarList
};
