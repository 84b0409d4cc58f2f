#pragma once

#include "data/accounts/Ledger.h"
#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
class PickList;
} // namespace qz::ui

// What one ledger window is made of: its table, how the party's balance is owed, and
// the words of its captions and messages. The collections ledger is one of these;
// the payment ledgers are others.
struct LedgerWindowSetup {
    QString objectName;          // "FmCarAcc"
    QString caption;             // "수금 현황"
    LedgerTable ledger;
    LedgerOwed owed;

    QString partyLabel;          // "거래처명"
    // What the party edit holds: the register's name column, in CP949 bytes (a pick
    // from the register is taken whole, even where the ledger's own column is narrower).
    int partyBytes = 0;
    QString periodLabel;         // "수금일"; empty: none
    QString totalButton;         // "거래처별 총미수금"
    QString totalWindow;         // "TFmTotal"
    QString periodButton;        // "기간별 수금현황"; empty: no such button
    QString periodWindow;        // "TFmCarAccBizSt"

    QString dateLabel;           // "수금일자"
    QString amountLabel;         // "수 금 액"
    QString balanceLabel;        // "총미수금"
    QString remarkLabel = QStringLiteral("비     고");
    bool vatOption = true;       // the "Vat포함" box (KELM.INI [VESK] SUKEUMVAT)
    // The optional client name of a payment (EdEnterName, "거래처명"), with its pick list.
    bool clientField = false;
    // Up in the read-only balance goes back to the client name and Down to the remark
    // (the partner ledger), instead of to the remark and the add button.
    bool balanceKeysAroundClient = false;
    QList<qz::ui::GridColumn> listColumns;

    // The party must be in its ledger's register before an entry is saved: a payment
    // to a party outside it would count in no balance. A ledger without a register
    // checks the party itself (PartyChecksPass).
    QString notRegistered;

    // The dispatch rows: the latest 50/100/all by the choice (newest first), or,
    // without the choice, every row oldest first. No columns: those of the collections.
    bool salesRowChoice = true;
    QList<qz::ui::GridColumn> salesColumns;

    QString noParty;             // "거래처를 불러오세요"
    QString searchFirst;         // "먼저 검색 버튼을 눌러 거래처 불러오기를 하세요."
    QString partyRequired;       // "거래처명을 반드시 입력하세요."
    QString partyAgain;          // "거래처명을 다시 불러와 주세요."
    QString saveFailed;
};

// A ledger of lump sums for one party at a time: the entries of a period, the party's
// outstanding balance over all dates, and its latest dispatch rows. Entries are added,
// changed (moving to the new date's numbering when the date changes) and deleted;
// "수정 저장" writes the entry that was loaded into the fields, whatever row the list
// stands on afterwards. A write emits ledgersChanged; the window reads its balance
// and dispatch rows again when dispatch rows change elsewhere, and its list when
// another window changed a ledger.
class TFmLedger : public QWidget {
    Q_OBJECT
public:
    ~TFmLedger() override;

    const LedgerWindowSetup &setup() const { return m_setup; }

    void BtnSearchClick();
    void BtnClearClick();
    void btnASaveClick(bool adding);   // "추가 저장(&S)" adds, "수정 저장(&A)" changes
    void BtnDelClick();
    void GridCarFixDblClick();         // the list's current row into the fields
    void ComboBox1Change();            // the number of dispatch rows shown
    void cbVatClick();
    void btnCarAmountClick();
    void btnSupplyTotClick();

    // The key of the entry loaded into the fields (empty: none).
    const QString &LoadedKey() const { return m_loadedKey; }

    // Search bar
    QLineEdit *EdCarNo = nullptr;
    qz::ui::DateEdit *DeGiGan_1 = nullptr;
    qz::ui::DateEdit *DeGiGan_2 = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *btnCarAmount = nullptr;
    QPushButton *btnSupplyTot = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnClose = nullptr;
    // Entry panel
    qz::ui::DateEdit *DeWorkDay = nullptr;
    qz::ui::MoneyEdit *ceAmount = nullptr;
    QLineEdit *EdEnterName = nullptr;       // with clientField only
    qz::ui::PickList *EnterNameLookup = nullptr;
    QLineEdit *edBiGo = nullptr;
    qz::ui::MoneyEdit *ceBalance = nullptr;
    QCheckBox *cbVat = nullptr;
    QPushButton *btnASave = nullptr;
    QPushButton *BtnESave = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnDel = nullptr;
    // Lists
    qz::ui::DataGrid *GridCarFix = nullptr;
    QComboBox *ComboBox1 = nullptr;
    qz::ui::DataGrid *DBGridEh1 = nullptr;

    qz::db::Query QyCarFix;
    qz::db::Query qyMae;

protected:
    TFmLedger(const LedgerWindowSetup &setup, QWidget *parent);
    void showEvent(QShowEvent *event) override;

    // What a ledger adds to the common steps.
    // Further entry checks after the common ones (step 5 on); false after the message.
    virtual bool PartyChecksPass() { return true; }
    // After the list, the balance and before the dispatch rows of a search.
    virtual void AfterPartySearched() {}
    // Values of the ledger's further text columns, from the fields.
    // By default the client name when the ledger has one.
    virtual QStringList EntryTexts() const;
    // The further fields from the list's row (row to entry).
    virtual void LoadEntryTexts(int row);

    // The entry panel's row of fields, for a ledger's further fields.
    QGroupBox *EntryPanel = nullptr;
    QString PartyName() const;

private:
    // The window's parts, built in this order.
    QHBoxLayout *makeSearchBar();
    void makeEntryFields();
    void makeClientField();       // with clientField only
    void makeBalanceEdit();
    void layOutEntryPanel();
    void makeEntryList();
    QGroupBox *makeSalesRows();
    void layOutWindow(QHBoxLayout *bar, QGroupBox *sales);
    void setEntryTabOrder();
    void connectButtons();
    void installKeys();
    void installBalanceKeys();
    void watchTables();
    void showStartValues();

    void openList();
    void showBalance(const QString &party);
    void openSales();
    void afterWrite(const QString &key);
    void loadRow(int row);
    void clearFields();
    bool datesReady();

    LedgerWindowSetup m_setup;
    QString m_searchedName, m_searchedFrom, m_searchedTo;
    QString m_loadedKey;
    qz::db::RowVersion m_loadedVersion;   // the loaded row's state, for the save's check
    bool m_shown = false;
};

// The pick list of registered clients under an edit, by the typed part of the name,
// titled "거래처명" and "전화번호" (the row also gives the client's code, CustNo).
qz::ui::PickList *MakeClientPick(QLineEdit *edit, QObject *parent);
