/*
 * Configures the generic TFmLedger as the collections ledger and adds the client code to its
 * entries. The hidden CodeEdit holds the code, set when a client is picked, after a party search
 * and when a grid row is loaded. PartyChecksPass accepts the party only if its name is registered
 * and its registered code equals CodeEdit, and EntryTexts saves the code with each entry.
 */
#include "accounts/FmCarAcc.h"

#include "data/dispatch/ClientCheck.h"
#include "data/dispatch/ClientNameWidth.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "app/WindowOpen.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

// Holds all the texts, labels, linked windows and list columns the base ledger shows. vatOption
// turns on the choice of balance with or without tax.
LedgerWindowSetup TFmCarAcc::Setup() {
    LedgerWindowSetup s;
    s.objectName = QStringLiteral("FmCarAcc");
    s.caption = QStringLiteral("수금 현황");
    s.ledger = CollectionsLedger();
    s.owed = CollectionsOwed();
    s.partyLabel = QStringLiteral("거래처명");
    s.partyBytes = kClientNameBytes;
    s.periodLabel = QStringLiteral("수금일");
    s.totalButton = QStringLiteral("거래처별 총미수금");
    s.totalWindow = QStringLiteral("TFmTotal");
    s.periodButton = QStringLiteral("기간별 수금현황");
    s.periodWindow = QStringLiteral("TFmCarAccBizSt");
    s.dateLabel = QStringLiteral("수금일자");
    s.amountLabel = QStringLiteral("수 금 액");
    s.balanceLabel = QStringLiteral("총미수금");
    s.vatOption = true;
    s.listColumns = {
        GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("수금일자")),
        GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("거래처명"), 140),
        GridColumn::money(QStringLiteral("SUKEUM"), QStringLiteral("수금액"), 105),
        GridColumn::text(QStringLiteral("BIGO"), QStringLiteral("비 고"), 255),
        GridColumn::text(QStringLiteral("CUSTNO"), QStringLiteral("고객번호")).hide(),
        GridColumn::text(QStringLiteral("RUN_ID"), QStringLiteral("일련번호"), 109),
    };
    s.noParty = QStringLiteral("거래처를 불러오세요");
    s.searchFirst = QStringLiteral("먼저 검색 버튼을 눌러 거래처 불러오기를 하세요.");
    s.partyRequired = QStringLiteral("거래처명을 반드시 입력하세요.");
    s.partyAgain = QStringLiteral("거래처명을 다시 불러와 주세요.");
    s.saveFailed = QStringLiteral("등록이 안된 거래처를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r"
                                  "만약 등록이 안된 거래처인 경우 먼저 거래처등록 메뉴에서 거래처를 등록하세요.");
    return s;
}

TFmCarAcc::TFmCarAcc(QWidget *parent) : TFmLedger(Setup(), parent) {
    // These point to the base ledger's amount and balance edits, renamed here; no new controls are
    // made.
    ceSuKeum = ceAmount;
    ceSuKeum->setObjectName(QStringLiteral("ceSuKeum"));
    ceMisuKeum = ceBalance;
    ceMisuKeum->setObjectName(QStringLiteral("ceMisuKeum"));
    CodeEdit = new QLineEdit(EntryPanel);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeEdit->setReadOnly(true);
    CodeEdit->hide();

    ClientLookup = MakeClientPick(EdCarNo, this);
    // Picking fills the name and code and then searches at once.
    connect(ClientLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarNo->setText(row.text(QStringLiteral("CarNo")));
        CodeEdit->setText(row.text(QStringLiteral("CustNo")));
        BtnSearchClick();
    });
    connect(BtnPrint, &QPushButton::clicked, this, &TFmCarAcc::BtnPrintClick);
}

TFmCarAcc::~TFmCarAcc() = default;

void TFmCarAcc::BtnPrintClick() { qz::app::OpenWindow(QStringLiteral("TFmCarAccTot")); }

// A name typed over another client's after picking keeps the old code, so the second check refuses
// it and asks for the name again.
bool TFmCarAcc::PartyChecksPass() {
    const std::optional<QString> code = RegisteredClientCode(DM->AdoConnR, PartyName());
    if (!code) {
        MessageBox::information(this, QStringLiteral("해당 거래처가 등록되지 않았습니다. 등록하여 사용하십시오."));
        EdCarNo->setFocus();
        return false;
    }
    if (*code != CodeEdit->text().trimmed()) {
        MessageBox::information(this, QStringLiteral("고객번호가 일치하지 않습니다. 거래처명을 다시 불러와 주세요."));
        EdCarNo->setFocus();
        return false;
    }
    return true;
}

void TFmCarAcc::AfterPartySearched() {
    // An unregistered name leaves the code empty, so a later save fails the first check.
    CodeEdit->setText(RegisteredClientCode(DM->AdoConnR, PartyName()).value_or(QString()));
}

QStringList TFmCarAcc::EntryTexts() const { return {CodeEdit->text()}; }

void TFmCarAcc::LoadEntryTexts(int row) {
    // The code is copied from the row's hidden CUSTNO column.
    CodeEdit->setText(GridCarFix->model()->field(row, QStringLiteral("CUSTNO")).asText());
}
