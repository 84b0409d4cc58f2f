#pragma once

#include "accounts/FmLedger.h"

#include <QPointer>

namespace qz::ui {
class PickList;
}

// The collections ledger "수금 현황": lump sums collected from a client (CarAcc),
// the client's outstanding balance over all dates against its billed dispatch rows
// (with or without their tax), and its latest dispatch rows. The client must be
// registered, and the entry carries its client code.
class TFmCarAcc : public TFmLedger {
    Q_OBJECT
public:
    explicit TFmCarAcc(QWidget *parent = nullptr);
    ~TFmCarAcc() override;

    static LedgerWindowSetup Setup();

    // "기간조회·인쇄(&P)": the reports per travel agency. The button stays hidden and
    // disabled, as the ledger has always had it; only this handler opens them.
    void BtnPrintClick();

    // The same controls under the names of this ledger.
    qz::ui::MoneyEdit *ceSuKeum = nullptr;
    qz::ui::MoneyEdit *ceMisuKeum = nullptr;
    QLineEdit *CodeEdit = nullptr;       // hidden: the client's code (CustNo)
    qz::ui::PickList *ClientLookup = nullptr;

protected:
    bool PartyChecksPass() override;
    void AfterPartySearched() override;
    QStringList EntryTexts() const override;
    void LoadEntryTexts(int row) override;
};
