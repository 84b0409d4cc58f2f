#pragma once

#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

#include <array>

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

// "차량 보험": the insurance contracts of each vehicle (table BoHeom), found by vehicle
// and contract date, with up to eight coverages priced separately, and the contract's
// premium ledger (NabBuKeum): payments and premium changes with the balance after
// each. A save writes the contract with the payment and change typed, recomputes the
// ledger and moves the vehicle's alarm rules linked to the insurance expiry and
// instalment dates. One contract per vehicle and date, whoever made it.
class TFmBoHeom : public QWidget {
    Q_OBJECT
public:
    explicit TFmBoHeom(QWidget *parent = nullptr);
    ~TFmBoHeom() override;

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
    static constexpr int Coverages = 8;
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
    qz::db::Query QyNabBu;
    qz::db::Query QyOldData;

    bool ReconnectPending = false;

    void BtnSearchClick();
    void btnSaveClick();
    void BtnBoDelClick();
    void BitBtn1Click();
    void BtnJaeGyeYakClick();
    void BtnOldDataClick();
    void btnFreshClick();
    void BtnSameAddClick();
    void BtnPictureClick();
    void BtnDelClick();    // "보험료 삭제": the selected payment
    void BtnDel2Click();   // "보험변경삭제": the selected change
    void BtnClearClick();
    void BtnClear2Click();
    void GridNabBuDblClick();

    qint64 LoadedKey() const;

    // Coverage columns of BoHeom, in the order of the arrays above.
    static QString CoverageColumn(int i);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Typed {
        QString payDate, payWay, payRemark, changeDate, changeRemark;
        qint64 paid = 0, change = 0;
        bool operator==(const Typed &) const = default;
    };
    Typed typedLedger() const;
    bool search(const QString &carNo, const QString &date, bool tellLatest);
    void fillFromContract();
    void clearContractFields();
    // The contract's own terms: cover, rates, coverages, terms text, instalments and totals.
    void clearTerms();
    void openLedger(qint64 addNo);
    void loadLatestLedgerRows();
    void updateSum();
    void deleteLedgerRow(const QString &kind);
    bool saveContract();
    // The loaded contract was deleted on another PC: said so, and the next save adds.
    void contractGone();
    void bindContract(qz::db::Query &q) const;

    bool m_first = true;
    Typed m_loadedLedger;   // the payment and change inputs as the last search left them
    bool m_hasLoaded = false;
};

extern QPointer<TFmBoHeom> FmBoHeom;
