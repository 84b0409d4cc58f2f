#pragma once

#include "fleet/InsuranceContracts.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qz::db {
class Query;
}

namespace qz::ui {
class DateEdit;
class DecimalEdit;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// The contract part of the insurance window: the vehicle and contract date, the
// policy, the parties, the period of cover, the rates, the eight coverages with their
// premiums, the special terms and the instalment counts with the ledger's totals.
// It shows a contract row and says what the user typed; the window reads and writes.
class InsuranceContractPanel : public QWidget {
    Q_OBJECT
public:
    explicit InsuranceContractPanel(QWidget *parent);
    ~InsuranceContractPanel() override;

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
    std::array<qz::ui::RadioGroup *, InsuranceCoverages> RgCoverage{};   // RgDaeIn1 ... RgLaw
    std::array<qz::ui::MoneyEdit *, InsuranceCoverages> CeCoverage{};    // CeDaeIn1 ... CeLaw
    QPlainTextEdit *MmYakKwan = nullptr;
    qz::ui::MoneyEdit *CeSum = nullptr, *CeSumNabIb = nullptr, *CeAddNabIb = nullptr, *CeUseNabIb = nullptr;
    qz::ui::MoneyEdit *CeHwanKeub = nullptr, *CeRealSum = nullptr;
    qz::ui::DateEdit *DeBunNab = nullptr;

    qint64 loadedKey() const;
    void setLoadedKey(qint64 addNo);

    // Every field of a contract row (the query's current row).
    void fill(const qz::db::Query &contract);
    // Nothing of a contract: the parties and the terms empty; the vehicle and date stay.
    void clearFields();
    // The contract's own terms (a renewal keeps the vehicle, the insurer and the parties).
    void clearTerms();
    void showLedgerSummary(const LedgerSummary &summary);
    // "계약자와 동일": the policyholder is the insured person.
    void copyPolicyholder();

    InsuranceContract contract() const;

    // Where the focus goes after the last coverage's "미가입" is ticked.
    void setAfterCoverages(QWidget *next) { m_afterCoverages = next; }

private:
    void updateSum();

    QWidget *m_afterCoverages = nullptr;
};
