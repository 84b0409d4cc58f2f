#pragma once

#include "data/fleet/InsuranceContracts.h"
#include "fleet/PremiumLedgerPanel.h"
#include "platform/db/Query.h"

#include <QWidget>

#include <optional>

class InsuranceContractPanel;
class InsuranceRenewalPanel;
class QLabel;
class QPushButton;

namespace qz::ui {
class DataGrid;
}

// "차량 보험": the insurance contracts of each vehicle, found by vehicle and contract
// date, with the contract's premium ledger. The window is made of three parts, each
// owning its inputs and checking them: the contract (InsuranceContractPanel), the
// premium ledger (PremiumLedgerPanel: its list, the payment and change typed and what
// a save writes of them, the delete of a row) and the renewal panel
// (InsuranceRenewalPanel). The window composes them: it searches, saves and deletes a
// contract; a save writes the contract with the payment and change typed and the
// ledger worked out again (AddContractWithLedger, ChangeContractWithLedger), and moves
// the vehicle's alarm rules linked to the insurance expiry and instalment dates. One
// contract per vehicle and date, whoever made it.
class TFmBoHeom : public QWidget {
    Q_OBJECT
public:
    explicit TFmBoHeom(QWidget *parent = nullptr);
    ~TFmBoHeom() override;

    // The parts, each with its own inputs.
    InsuranceContractPanel *Contract = nullptr;
    PremiumLedgerPanel *Ledger = nullptr;
    InsuranceRenewalPanel *Renewal = nullptr;

    QPushButton *BtnSearch = nullptr, *BtnOldData = nullptr, *btnSave = nullptr, *BtnBoDel = nullptr, *BitBtn1 = nullptr,
                *BtnPicture = nullptr, *btnFresh = nullptr, *BtnSameAdd = nullptr, *BtnClose = nullptr;

    // Earlier contracts
    qz::ui::DataGrid *GridDay = nullptr;
    QLabel *LbOldData = nullptr;

    qz::db::Query QyBoHeom;
    qz::db::Query QyOldData;

    void BtnSearchClick();
    void btnSaveClick();
    void BtnBoDelClick();
    void BitBtn1Click();
    void BtnOldDataClick();
    void btnFreshClick();
    void BtnSameAddClick();
    void BtnPictureClick();
    // The renewal panel's "갱 신" on a whole date.
    void renewOn(const QString &day);

    qint64 LoadedKey() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void installKeys();
    bool search(const QString &carNo, const QString &date, bool tellLatest);
    // The contract shown read again after a change elsewhere, unless typed into since.
    void refreshContract();
    // The loaded contract was deleted on another PC: said so, and the next save adds.
    void contractGone();

    bool m_first = true;
    // What the last search showed, to tell a refresh whether anything was typed since.
    PremiumLedgerPanel::Typed m_loadedLedger;
    std::optional<InsuranceContract> m_shownContract;
};
