/*
 * Configures the shared ledger window for partner payments. Compared with the owner ledger, it has
 * no period label and no period-list button, no VAT box, balance keys that step around the client
 * field, and the partner's dispatch rows shown in full with their own columns. The constructor
 * names the amount and balance edits and puts on the party box a pick list of partners that fills
 * the box and searches.
 */
#include "accounts/FmCarYong.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "registers/VehicleLookup.h"
#include "app/DM.h"

#include <QLineEdit>

using qz::ui::GridColumn;

LedgerWindowSetup TFmCarYong::Setup() {
    LedgerWindowSetup s;
    s.objectName = QStringLiteral("FmCarYong");
    s.caption = QStringLiteral("지급 현황(협력사)");
    // The base reads and writes the entries, the balance and the registration check through this
    // ledger and the payable source below.
    s.ledger = PartnerPaymentsLedger();
    s.owed = PartnerPaymentsOwed();
    s.partyLabel = QStringLiteral("협력사명");
    // The box takes 40 bytes, but btnASaveClick still refuses a name longer than the ledger's own
    // party column.
    s.partyBytes = 40;
    // With no label, the search bar shows the two date boxes on their own. periodButton and
    // periodWindow stay empty, so btnSupplyTot is hidden and its click does nothing.
    s.periodLabel = QString();
    s.totalButton = QStringLiteral("협력사별 총미지급금");
    s.totalWindow = QStringLiteral("TFmTotalYong");
    s.dateLabel = QStringLiteral("지급일자");
    s.amountLabel = QStringLiteral("지급금액");
    s.balanceLabel = QStringLiteral("총미지급금");
    s.remarkLabel = QStringLiteral("비   고");
    // Without the option, cbVat is hidden, the balance never includes tax, and the totals window
    // is passed vat as false.
    s.vatOption = false;
    s.clientField = true;
    // From the read-only balance, Up goes to the client name and Down or Enter goes to the remark.
    s.balanceKeysAroundClient = true;
    s.listColumns = {
        GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("지급일자")),
        GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("협력사명"), 140),
        GridColumn::money(QStringLiteral("PAYKEUM"), QStringLiteral("지급금액"), 105),
        GridColumn::text(QStringLiteral("ENTERNAME"), QStringLiteral("거래처명"), 140),
        GridColumn::text(QStringLiteral("BIGO"), QStringLiteral("비 고"), 190),
        GridColumn::text(QStringLiteral("RUN_ID"), QStringLiteral("일련번호"), 109),
    };
    s.notRegistered = QStringLiteral("해당 협력사가 등록되지 않았습니다. 등록하여 사용하십시오.");
    // Without the row choice, ComboBox1 is hidden and openSales reads every dispatch row of the
    // partner.
    s.salesRowChoice = false;
    s.salesColumns = {GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("배차일자")),
                      GridColumn::text(u"ENTERNAME", u"거래처명", 120), GridColumn::text(u"TON", u"톤수", 60),
                      GridColumn::text(u"JOBTIME", u"작업시간", 60), GridColumn::text(u"JOBSPOT", u"작업장소", 110),
                      GridColumn::text(u"JOBDETAIL", u"작업내용", 120), GridColumn::text(u"CARNO", u"차량번호", 90),
                      GridColumn::money(u"CASHKEUM", u"현금매출"), GridColumn::money(u"REQKEUM", u"외상청구금액"),
                      GridColumn::money(u"PAYKEUM", u"지불금액"), GridColumn::money(u"REQFEE", u"외상매출수수료"),
                      GridColumn::money(u"CASHFEE", u"현금매출수수료"), GridColumn::text(u"BIGO", u"비고", 150)};
    s.noParty = QStringLiteral("협력사를 불러오세요");
    s.searchFirst = QStringLiteral("먼저 검색 버튼을 눌러 지급차주 불러오기를 하세요.");
    s.partyRequired = QStringLiteral("협력사명을 반드시 입력하세요.");
    s.partyAgain = QStringLiteral("협력사명을 다시 불러와 주세요.");
    s.saveFailed = QStringLiteral("등록이 안된 차량을 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r"
                                  "만약 등록이 안된 차량인 경우 먼저 차량등록 메뉴에서 차량을 등록하세요.");
    return s;
}

TFmCarYong::TFmCarYong(QWidget *parent) : TFmLedger(Setup(), parent) {
    cePayKeum = ceAmount;
    cePayKeum->setObjectName(QStringLiteral("cePayKeum"));
    ceUnPayKeum = ceBalance;
    ceUnPayKeum->setObjectName(QStringLiteral("ceUnPayKeum"));

    // The pick list works on the party box itself, over the read connection.
    PartnerLookup = new qz::ui::PickList(EdCarNo, DM->AdoConnR, this);
    PartnerLookup->setSql(LedgerPartnerPickSql());
    PartnerLookup->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("거래처명"), 116),
                               GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 105)});
    // The pick list is also set to show when there is nothing to list, and to use the vehicle
    // lookup's message when its read fails.
    PartnerLookup->setShowWhenEmpty(true);
    PartnerLookup->setFailMessage(VehicleLookup::FailMessage());
    PartnerLookup->setHint(QStringLiteral("선  택  : 더블클릭, 엔터키\r\n취  소  : Esc키"));
    // The pick's CarNo value becomes the party name, and the search runs at once with the current
    // period.
    connect(PartnerLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarNo->setText(row.text(QStringLiteral("CarNo")));
        BtnSearchClick();
    });
}

TFmCarYong::~TFmCarYong() = default;
