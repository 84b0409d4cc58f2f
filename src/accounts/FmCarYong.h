#pragma once

#include "accounts/FmLedger.h"

#include <QPointer>

// The partner payments ledger "지급 현황(협력사)": lump sums paid to a partner firm
// (CARYONG, made in the database when it is missing), each with an optional client
// name, the firm's outstanding payable over all dates against the payable amounts
// of the dispatch rows that name it (never with tax), and all those rows. The firm
// must be registered.
class TFmCarYong : public TFmLedger {
    Q_OBJECT
public:
    explicit TFmCarYong(QWidget *parent = nullptr);
    ~TFmCarYong() override;

    static LedgerWindowSetup Setup();

    qz::ui::MoneyEdit *cePayKeum = nullptr;
    qz::ui::MoneyEdit *ceUnPayKeum = nullptr;
    qz::ui::PickList *PartnerLookup = nullptr;   // the panel PlCar with gridCarList
};
