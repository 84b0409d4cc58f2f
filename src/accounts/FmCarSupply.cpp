/*
 * Configures the shared ledger window for owner payments. Setup fills a LedgerWindowSetup with the
 * ledger and payable sources, labels, the period-list window, the VAT box, the client field, the
 * list columns and the messages, and TFmLedger builds the whole window from it. The constructor
 * only gives the amount and balance edits their names for this ledger and adds a vehicle lookup on
 * the party box.
 */
#include "accounts/FmCarSupply.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "registers/VehicleLookup.h"

#include <QLabel>
#include <QLineEdit>

using qz::ui::GridColumn;

// Static, so the base constructor can receive it before the object exists. salesColumns is left
// empty, so the base shows its own set of dispatch columns.
LedgerWindowSetup TFmCarSupply::Setup() {
    LedgerWindowSetup s;
    s.objectName = QStringLiteral("FmCarSupply");
    s.caption = QStringLiteral("지급 현황");
    s.ledger = OwnerPaymentsLedger();
    s.owed = OwnerPaymentsOwed();
    s.partyLabel = QStringLiteral("지급차주");
    // The party box takes up to 30 bytes; when saving, the base still checks the name against the
    // ledger's own party column.
    s.partyBytes = 30;
    s.periodLabel = QStringLiteral("지급일");
    s.totalButton = QStringLiteral("차주별 총미지급금");
    s.totalWindow = QStringLiteral("TFmTotalSupply");
    s.periodButton = QStringLiteral("기간별 지급현황");
    s.periodWindow = QStringLiteral("TFmCarSupplyTot");
    s.dateLabel = QStringLiteral("지급일자");
    s.amountLabel = QStringLiteral("지급금액");
    s.balanceLabel = QStringLiteral("총미지급금");
    s.remarkLabel = QStringLiteral("비   고");
    s.vatOption = true;
    s.clientField = true;
    s.listColumns = {
        GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("지급일자")),
        GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("지급차주"), 140),
        GridColumn::money(QStringLiteral("PAYKEUM"), QStringLiteral("지급금액"), 105),
        GridColumn::text(QStringLiteral("ENTERNAME"), QStringLiteral("거래처명"), 140),
        GridColumn::text(QStringLiteral("BIGO"), QStringLiteral("비 고"), 190),
        GridColumn::text(QStringLiteral("RUN_ID"), QStringLiteral("일련번호"), 109),
    };
    s.notRegistered = QStringLiteral("해당 차량이 등록되지 않았습니다. 등록하여 사용하십시오.");
    s.noParty = QStringLiteral("지급차주를 불러오세요");
    s.searchFirst = QStringLiteral("먼저 검색 버튼을 눌러 지급차주 불러오기를 하세요.");
    s.partyRequired = QStringLiteral("지급차주명을 반드시 입력하세요.");
    s.partyAgain = QStringLiteral("지급차주를 다시 불러와 주세요.");
    s.saveFailed = QStringLiteral("등록이 안된 차량을 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r"
                                  "만약 등록이 안된 차량인 경우 먼저 차량등록 메뉴에서 차량을 등록하세요.");
    return s;
}

// cePayKeum and ceAmount, and ceUnPayKeum and ceBalance, are each one widget under two names;
// renaming the object changes it for both.
TFmCarSupply::TFmCarSupply(QWidget *parent) : TFmLedger(Setup(), parent) {
    cePayKeum = ceAmount;
    cePayKeum->setObjectName(QStringLiteral("cePayKeum"));
    ceUnPayKeum = ceBalance;
    ceUnPayKeum->setObjectName(QStringLiteral("ceUnPayKeum"));

    CarLookup = new VehicleLookup(VehicleLookup::Kind::OwnerLedger, EdCarNo, nullptr, nullptr, this);
    CarLookup->numberList()->setHint(QStringLiteral("이  동  : 좌우 방향키\r\n선  택  : 더블클릭, 엔터키,     취 소: Esc키"));
    // Picking a vehicle searches straight away, using the period already in the base's date boxes.
    connect(CarLookup, &VehicleLookup::picked, this, [this] { BtnSearchClick(); });
}

TFmCarSupply::~TFmCarSupply() = default;
