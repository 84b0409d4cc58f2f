#pragma once

#include "fleet/InsuranceContracts.h"
#include "fleet/PremiumLedgerPanel.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class InsuranceContractPanel;
class InsuranceRenewalPanel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VehicleLookup;

namespace qz::ui {
class DataGrid;
class DateEdit;
class DecimalEdit;
class MoneyEdit;
class RadioGroup;
}

// "차량 보험": the insurance contracts of each vehicle, found by vehicle and contract
// date, with the contract's premium ledger. The window is made of three parts, each
// with its own work: the contract (InsuranceContractPanel), the premium ledger
// (PremiumLedgerPanel: its list, the payment and change typed, the delete of a row)
// and the renewal panel (InsuranceRenewalPanel). The window searches, saves and
// deletes a contract: a save writes the contract with the payment and change typed
// and the ledger worked out again (SaveContract), and moves the vehicle's alarm rules
// linked to the insurance expiry and instalment dates. One contract per vehicle and
// date, whoever made it.
class TFmBoHeom : public QWidget {
    Q_OBJECT
public:
    explicit TFmBoHeom(QWidget *parent = nullptr);
    ~TFmBoHeom() override;

    InsuranceContractPanel *Contract = nullptr;
    PremiumLedgerPanel *Ledger = nullptr;
    InsuranceRenewalPanel *Renewal = nullptr;

    // The parts' inputs by their names (the parts own them).
    // Contract
    QLineEdit *EdCarNo = nullptr, *EdCarName = nullptr;
    qz::ui::DateEdit *DeGyeYakDay = nullptr;
    QLabel *Lb_ConsulCode = nullptr;   // the loaded contract's key, "0" for none
    QLineEdit *EdInSuNo = nullptr, *EdInSuCompany = nullptr, *EdInSuUser = nullptr, *EdInSuTel = nullptr;
    QLineEdit *EdGyeYakJa = nullptr, *EdGyeYakJaNo = nullptr, *EdPiBoHeomJa = nullptr, *EdPiBoHeomJaNo = nullptr;
    qz::ui::RadioGroup *RgUserAge = nullptr;
    QLineEdit *EdZipCode = nullptr, *EdJuSo = nullptr;
    qz::ui::DateEdit *DeGiGan1 = nullptr, *DeGiGan2 = nullptr;
    QLineEdit *MeStart = nullptr, *MeEnd = nullptr;
    QLineEdit *EdBiGo2 = nullptr;
    qz::ui::DecimalEdit *CeGaIb = nullptr, *CeDaeIn = nullptr, *CeImui = nullptr, *CeStand = nullptr;
    static constexpr int Coverages = InsuranceCoverages;
    std::array<qz::ui::RadioGroup *, Coverages> RgCoverage{};   // RgDaeIn1 ... RgLaw
    std::array<qz::ui::MoneyEdit *, Coverages> CeCoverage{};    // CeDaeIn1 ... CeLaw
    QPlainTextEdit *MmYakKwan = nullptr;
    qz::ui::MoneyEdit *CeSum = nullptr, *CeSumNabIb = nullptr, *CeAddNabIb = nullptr, *CeUseNabIb = nullptr;
    qz::ui::MoneyEdit *CeHwanKeub = nullptr, *CeRealSum = nullptr;
    qz::ui::DateEdit *DeBunNab = nullptr;

    QPushButton *BtnSearch = nullptr, *BtnOldData = nullptr, *btnSave = nullptr, *BtnBoDel = nullptr, *BitBtn1 = nullptr,
                *BtnPicture = nullptr, *btnFresh = nullptr, *BtnSameAdd = nullptr, *BtnClose = nullptr;

    // Earlier contracts
    qz::ui::DataGrid *GridDay = nullptr;
    QLabel *LbOldData = nullptr;

    // Renewal
    QFrame *PlJaeGyeYak = nullptr;
    qz::ui::DateEdit *DeJaeGyeYak = nullptr;
    QPushButton *BtnJaeGyeYak = nullptr, *BtnJaeClose = nullptr;

    // Ledger
    qz::ui::DataGrid *GridNabBu = nullptr;
    qz::ui::DateEdit *DeNabBu = nullptr;
    qz::ui::MoneyEdit *CeNabBuMoney = nullptr;
    qz::ui::RadioGroup *RgPayWay = nullptr;
    QLineEdit *EdBiGo = nullptr;
    QPushButton *BtnDel = nullptr, *BtnClear = nullptr;
    qz::ui::DateEdit *DeChangeDate = nullptr;
    QLineEdit *EdMemo = nullptr;
    qz::ui::MoneyEdit *CeChangeMoney = nullptr;
    QPushButton *BtnDel2 = nullptr, *BtnClear2 = nullptr;

    VehicleLookup *Lookup = nullptr;
    QCheckBox *CbMiSaYong = nullptr;   // never shown: the lookup's in-use filter

    qz::db::Query QyBoHeom;
    qz::db::Query QyOldData;

    void BtnSearchClick();
    void btnSaveClick();
    void BtnBoDelClick();
    void BitBtn1Click();
    void BtnJaeGyeYakClick();
    void BtnOldDataClick();
    void btnFreshClick();
    void BtnSameAddClick();
    void BtnPictureClick();

    qint64 LoadedKey() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void aliasParts();
    void installKeys();
    bool search(const QString &carNo, const QString &date, bool tellLatest);
    // The contract shown read again after a change elsewhere, unless typed into since.
    void refreshContract();
    // The loaded contract was deleted on another PC: said so, and the next save adds.
    void contractGone();

    bool m_first = true;
    PremiumLedgerPanel::Typed m_loadedLedger;   // the payment and change inputs as the last search left them
    bool m_hasLoaded = false;
    std::optional<InsuranceContract> m_shownContract;   // the contract inputs as the last search left them
    bool m_refreshing = false;
};
