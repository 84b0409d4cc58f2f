#pragma once

#include "data/fleet/InsuranceContracts.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class VehicleLookup;

namespace qz::db {
class Query;
}

namespace qz::ui {
class DateEdit;
class DecimalEdit;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// The contract part of the insurance window: the vehicle (with its lookup) and contract
// date, the policy, the parties, the period of cover, the rates, the eight coverages
// with their premiums, the special terms and the instalment counts with the ledger's
// totals. It shows a contract row, checks what the user typed and says it as the
// contract to write; the window reads and writes.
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

    VehicleLookup *Lookup = nullptr;
    QCheckBox *CbMiSaYong = nullptr;   // never shown: the lookup's in-use filter

    // The loaded contract's key; 0 for none (the next save adds one).
    qint64 loadedKey() const;
    void setLoadedKey(qint64 addNo);

    // The vehicle number typed, trimmed, and the contract date.
    QString carNo() const;
    QString contractDay() const;
    // A vehicle and contract date to search (an earlier contract chosen from its list).
    void setSearchKey(const QString &carNo, const QString &day);
    void setContractDay(const QString &day);

    // Each check tells the user and puts the focus on the input when it answers false.
    // The vehicle number is typed (the search and the save say it each in its words).
    bool checkVehicle(const QString &missing);
    bool checkContractDay();
    // What a save writes, in two steps that the ledger's date checks go between: the
    // contract date and the dates of cover are dates; then the cover does not end
    // before it starts, the next instalment's date is a date or empty, and the
    // premiums' total fits its column.
    bool checkDates();
    bool checkTerms();

    // What a search found: the contract of the query's current row, or none when the
    // query is empty (the parties and the terms empty; the vehicle stays, with its name
    // when none is typed). The focus goes to the policy number.
    void showFound(const qz::db::Query &found, const QString &carName);
    // Nothing of a contract: the parties and the terms empty; the vehicle and date stay.
    void clearFields();
    // "화면지우기": no contract, no vehicle, today's date; the focus and the lookup's hint
    // on the vehicle number.
    void startOver();
    // A renewal on screen: a new contract that keeps the vehicle, the insurer and the
    // parties; its own terms and policy number start again, the focus on the period.
    void startRenewal();
    void showLedgerSummary(const LedgerSummary &summary);
    // "계약자와 동일": the policyholder is the insured person.
    void copyPolicyholder();

    InsuranceContract contract() const;

    // The inputs in the order Enter walks them: the contract's terms and premiums, and
    // the instalment counts and date that the window puts after the ledger's inputs.
    QList<QWidget *> termInputs() const;
    QList<QWidget *> instalmentInputs() const;
    // Where the focus goes after the last coverage's "미가입" is ticked.
    void setAfterCoverages(QWidget *next) { m_afterCoverages = next; }

signals:
    // A vehicle was picked from the lookup: the contract date is set (today when none
    // was typed) and has the focus.
    void vehiclePicked();

private:
    void fill(const qz::db::Query &contract);
    void clearTerms();
    void updateSum();

    QWidget *m_afterCoverages = nullptr;
};
