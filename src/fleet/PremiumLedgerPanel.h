#pragma once

#include "data/fleet/InsuranceContracts.h"
#include "data/fleet/InsuranceLedger.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// The premium ledger part of the insurance window: the loaded contract's payments and
// premium changes with the balance after each, the payment and change typed for the
// next save (checked here, and worked out into what the save writes of the ledger),
// and the delete of a ledger row.
class PremiumLedgerPanel : public QWidget {
    Q_OBJECT
public:
    explicit PremiumLedgerPanel(QWidget *parent);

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

    qz::db::Query QyNabBu;

    void BtnDelClick();    // "보험료 삭제": the selected payment
    void BtnDel2Click();   // "보험변경삭제": the selected change
    void BtnClearClick();
    void BtnClear2Click();
    void GridNabBuDblClick();

    // The payment and the change as typed.
    struct Typed {
        QString payDate, payWay, payRemark, changeDate, changeRemark;
        qint64 paid = 0, change = 0;
        bool operator==(const Typed &) const = default;
    };
    Typed typed() const;

    // The payment's inputs, then the change's, in the order Enter walks them.
    QList<QWidget *> inputs() const;

    // The dates typed; false (after the message, with the focus on the date) when one is wrong.
    bool checkInputs();

    // What a save of the contract writes of the ledger: the change and the payment typed
    // (a new contract made from a loaded one takes only what was typed since it was
    // loaded), or why nothing may be saved.
    struct SavePlan {
        std::optional<LedgerInput> change, payment;
        QString paidOn;                   // the payment date typed: the list stands on it after the save
        QString refusal;                  // empty when the save may go on
        QWidget *refusedInput = nullptr;  // where the focus goes with the refusal
    };
    // Worked out against the stored ledger of `contract` (0: the save adds a new contract)
    // and the contract's total `premium`, before the save's transaction. Throws the
    // database's error.
    SavePlan planSave(qz::db::Connection &conn, qint64 contract, qint64 premium) const;
    // Says the plan's refusal with the focus on its input; false when it has none.
    bool refuse(const SavePlan &plan);

    // The ledger of the contract (none for 0) loaded in the state `version`, read again.
    void open(qint64 addNo, qz::db::RowVersion version);
    // No contract: an empty list, and nothing loaded into the inputs.
    void close();
    // No contract and empty inputs.
    void startOver();
    qint64 contract() const { return m_addNo; }
    // The contract's state as loaded, carried forward over this panel's own deletes:
    // what the window's save and delete of the contract claim as well.
    qz::db::RowVersion contractVersion() const { return m_version; }
    // Empty inputs, then the latest payment and the latest change of the opened contract
    // loaded into them; the list stays on its first row.
    void loadLatestRows();
    // The list on the payment of that date, when it has one.
    void selectPayment(const QString &date);

signals:
    // A delete worked the ledger out again.
    void recomputed(const LedgerSummary &summary);

private:
    void deleteRow(const QString &kind);

    qint64 m_addNo = 0;
    qz::db::RowVersion m_version;
    std::optional<Typed> m_asLoaded;   // the inputs as the last contract loaded left them
};
