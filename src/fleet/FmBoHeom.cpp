#include "fleet/FmBoHeom.h"

#include "fleet/InsuranceContractPanel.h"
#include "fleet/InsuranceInputs.h"
#include "fleet/InsuranceRenewalPanel.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "registers/AlarmQuestions.h"
#include "registers/AlarmResync.h"
#include "registers/VehicleLookup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using insurance::Today;
using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

QString saveFailed() {
    return QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r만약 등록이 안된 차량인 경우 먼저 "
                          "차량 등록 메뉴에서 차량을 등록하세요.");
}
QString dateTaken() { return QStringLiteral("동일한 일자의 계약건이 존재합니다. 자료를 불러옵니다."); }
QString dateTakenByOtherUser() {
    return QStringLiteral("동일한 일자의 계약건이 다른 사용자에게 등록되어 있습니다. 계약일을 바꾸어 입력하세요.");
}

// A contract the user may not see (another user's, to one who sees only his own):
// its vehicle and date are refused, never loaded.
bool hiddenFromUser(const ContractOwner &holder) { return !SeeAllUsers && holder.userNo != CurrentUserId; }

} // namespace

TFmBoHeom::TFmBoHeom(QWidget *parent) : QWidget(parent), QyBoHeom(DM->AdoConnR), QyOldData(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmBoHeom"));
    setWindowTitle(QStringLiteral("차량 보험"));
    setFont(qz::ui::Fonts::gulim(12));

    Contract = new InsuranceContractPanel(this);
    Ledger = new PremiumLedgerPanel(this);
    Renewal = new InsuranceRenewalPanel(this);
    aliasParts();
    Contract->setAfterCoverages(DeNabBu);

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("검  색(&F2)"));
    BtnOldData = button(QStringLiteral("BtnOldData"), QStringLiteral("이전 자료"));
    btnSave = button(QStringLiteral("btnSave"), QStringLiteral("저장(&S)"));
    BtnBoDel = button(QStringLiteral("BtnBoDel"), QStringLiteral("삭제(&D)"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("재계약"));
    BtnPicture = button(QStringLiteral("BtnPicture"), QStringLiteral("보험가입현황"));
    btnFresh = button(QStringLiteral("btnFresh"), QStringLiteral("화면지우기(&E)"));
    BtnSameAdd = button(QStringLiteral("BtnSameAdd"), QStringLiteral("계약자와 동일"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    GridDay = new qz::ui::DataGrid(this);
    GridDay->setObjectName(QStringLiteral("GridDay"));
    GridDay->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 110),
                         GridColumn::date(QStringLiteral("GYEYAKDATE"), QStringLiteral("계약일"), 90)});
    GridDay->setQuery(&QyOldData);
    GridDay->hide();
    LbOldData = new QLabel(QStringLiteral("이전자료 닫기 : ESC키"), this);
    LbOldData->hide();

    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    CbMiSaYong->hide();
    Lookup = new VehicleLookup(VehicleLookup::Kind::CostEntry, EdCarNo, EdCarName, CbMiSaYong, this);

    auto *top = new QHBoxLayout;
    for (QPushButton *b : {BtnSearch, BtnOldData, btnSave, BtnBoDel, BitBtn1, BtnPicture, btnFresh, BtnSameAdd, BtnClose})
        top->addWidget(b);
    top->addStretch();
    auto *olds = new QVBoxLayout;
    olds->addWidget(LbOldData);
    olds->addWidget(GridDay, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(Contract, 3);
    body->addLayout(olds);
    body->addWidget(Ledger, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(body, 1);
    resize(1400, 820);

    installKeys();

    connect(Lookup, &VehicleLookup::picked, this, [this] {
        DeGyeYakDay->setFocus();
        if (DeGyeYakDay->isEmpty()) DeGyeYakDay->setDateText(Today());
        BtnSearchClick();
    });
    connect(BtnSearch, &QPushButton::clicked, this, &TFmBoHeom::BtnSearchClick);
    connect(btnSave, &QPushButton::clicked, this, &TFmBoHeom::btnSaveClick);
    connect(BtnBoDel, &QPushButton::clicked, this, &TFmBoHeom::BtnBoDelClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmBoHeom::BitBtn1Click);
    connect(BtnJaeGyeYak, &QPushButton::clicked, this, &TFmBoHeom::BtnJaeGyeYakClick);
    connect(BtnOldData, &QPushButton::clicked, this, &TFmBoHeom::BtnOldDataClick);
    connect(btnFresh, &QPushButton::clicked, this, &TFmBoHeom::btnFreshClick);
    connect(BtnSameAdd, &QPushButton::clicked, this, &TFmBoHeom::BtnSameAddClick);
    connect(BtnPicture, &QPushButton::clicked, this, &TFmBoHeom::BtnPictureClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(Ledger, &PremiumLedgerPanel::recomputed, Contract, &InsuranceContractPanel::showLedgerSummary);
    connect(GridDay, &qz::ui::DataGrid::rowChosen, this, [this](int row) {
        const QString car = GridDay->model()->field(row, QStringLiteral("CARNO")).asText().trimmed();
        const QString day = GridDay->model()->field(row, QStringLiteral("GYEYAKDATE")).asText().trimmed();
        GridDay->hide();
        LbOldData->hide();
        EdCarNo->setText(car);
        EdCarName->clear();
        DeGyeYakDay->setDateText(day);
        BtnSearchClick();
    });
    // A contract or its ledger written elsewhere (the instalment dates window, another
    // PC's save once the connection was reopened): the contract shown is read again.
    new qz::ui::TableWatch(this, {u"BOHEOM", u"NABBUKEUM"}, [this] { refreshContract(); });

    DeGyeYakDay->setDateText(Today());
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BitBtn1, BtnBoDel, btnSave, BtnDel2, BtnClear, BtnClear2, BtnDel}) b->setEnabled(false);
}

TFmBoHeom::~TFmBoHeom() = default;

void TFmBoHeom::aliasParts() {
    InsuranceContractPanel &c = *Contract;
    EdCarNo = c.EdCarNo;
    EdCarName = c.EdCarName;
    DeGyeYakDay = c.DeGyeYakDay;
    Lb_ConsulCode = c.Lb_ConsulCode;
    EdInSuNo = c.EdInSuNo;
    EdInSuCompany = c.EdInSuCompany;
    EdInSuUser = c.EdInSuUser;
    EdInSuTel = c.EdInSuTel;
    EdGyeYakJa = c.EdGyeYakJa;
    EdGyeYakJaNo = c.EdGyeYakJaNo;
    EdPiBoHeomJa = c.EdPiBoHeomJa;
    EdPiBoHeomJaNo = c.EdPiBoHeomJaNo;
    RgUserAge = c.RgUserAge;
    EdZipCode = c.EdZipCode;
    EdJuSo = c.EdJuSo;
    DeGiGan1 = c.DeGiGan1;
    DeGiGan2 = c.DeGiGan2;
    MeStart = c.MeStart;
    MeEnd = c.MeEnd;
    EdBiGo2 = c.EdBiGo2;
    CeGaIb = c.CeGaIb;
    CeDaeIn = c.CeDaeIn;
    CeImui = c.CeImui;
    CeStand = c.CeStand;
    RgCoverage = c.RgCoverage;
    CeCoverage = c.CeCoverage;
    MmYakKwan = c.MmYakKwan;
    CeSum = c.CeSum;
    CeSumNabIb = c.CeSumNabIb;
    CeAddNabIb = c.CeAddNabIb;
    CeUseNabIb = c.CeUseNabIb;
    CeHwanKeub = c.CeHwanKeub;
    CeRealSum = c.CeRealSum;
    DeBunNab = c.DeBunNab;

    PremiumLedgerPanel &l = *Ledger;
    GridNabBu = l.GridNabBu;
    DeNabBu = l.DeNabBu;
    CeNabBuMoney = l.CeNabBuMoney;
    RgPayWay = l.RgPayWay;
    EdBiGo = l.EdBiGo;
    BtnDel = l.BtnDel;
    BtnClear = l.BtnClear;
    DeChangeDate = l.DeChangeDate;
    EdMemo = l.EdMemo;
    CeChangeMoney = l.CeChangeMoney;
    BtnDel2 = l.BtnDel2;
    BtnClear2 = l.BtnClear2;

    PlJaeGyeYak = Renewal;
    DeJaeGyeYak = Renewal->DeJaeGyeYak;
    BtnJaeGyeYak = Renewal->BtnJaeGyeYak;
    BtnJaeClose = Renewal->BtnJaeClose;
}

// Up/Down/Enter walk the inputs of both parts in one order: the contract, the
// payment and the change typed with it, then the instalments.
void TFmBoHeom::installKeys() {
    QList<QWidget *> order{DeGyeYakDay, EdInSuNo, EdInSuCompany, EdInSuUser, EdInSuTel, EdGyeYakJa, EdGyeYakJaNo,
                           EdPiBoHeomJa, EdPiBoHeomJaNo, EdZipCode, EdJuSo, DeGiGan1, MeStart, DeGiGan2, MeEnd, EdBiGo2,
                           CeGaIb, CeDaeIn, CeImui, CeStand};
    for (qz::ui::MoneyEdit *e : CeCoverage) order << e;
    order << DeNabBu << CeNabBuMoney << EdBiGo << DeChangeDate << EdMemo << CeChangeMoney << CeSumNabIb << CeAddNabIb
          << DeBunNab;
    for (int i = 0; i < order.size(); ++i) {
        qz::ui::KeyNavOptions keys;
        if (order[i] == CeChangeMoney)
            keys.onEnter = keys.onDown = [this] {
                CeSumNabIb->setFocus();
                return true;
            };
        if (order[i] == CeSumNabIb)
            keys.onUp = [this] {
                CeChangeMoney->setFocus();
                return true;
            };
        qz::ui::KeyNav::install(order[i], keys);
        if (i > 0) setTabOrder(order[i - 1], order[i]);
    }
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::addEscapeHandler(this, [this] {
        const bool open = GridDay->isVisible() || Lookup->isOpen();
        const bool fromList = GridDay->hasFocus() || GridDay->view()->hasFocus();
        GridDay->hide();
        LbOldData->hide();
        QyOldData.close();
        Lookup->close();
        if (fromList) EdCarNo->setFocus();
        return open;
    });
}

void TFmBoHeom::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    MaximiseInWorkspace(this);
    if (m_first) {
        m_first = false;
        btnFreshClick();
    }
}

qint64 TFmBoHeom::LoadedKey() const { return Contract->loadedKey(); }

void TFmBoHeom::BtnSameAddClick() { Contract->copyPolicyholder(); }

void TFmBoHeom::BtnPictureClick() { qz::app::OpenWindow(QStringLiteral("TFmBoHeomSt")); }

void TFmBoHeom::BtnSearchClick() {
    Lookup->removeHint();
    const QString car = EdCarNo->text().trimmed();
    if (car.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량 번호가 누락이 되어 있습니다."));
        EdCarNo->setFocus();
        return;
    }
    if (!DeGyeYakDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("계약일을 바르게 입력하세요"));
        DeGyeYakDay->setFocus();
        return;
    }
    search(car, DeGyeYakDay->dateText(), true);
}

bool TFmBoHeom::search(const QString &car, const QString &date, bool tellLatest) {
    if (CurrentUserGrade != GradeB()) btnSave->setEnabled(true);
    bool movedToLatest = false;
    QString carName;
    const auto openContract = [&](const QString &day) {
        QyBoHeom.close();
        QyBoHeom.setSql(QStringLiteral("Select B.*, %1 From BoHeom B Where CarNo=:CARNO")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("B")))
                        + UserRowFilter() + QStringLiteral(" and GyeYakDate=:DAY"));
        QyBoHeom.bind(QStringLiteral("CARNO"), car).bind(QStringLiteral("DAY"), day);
        if (!SeeAllUsers) QyBoHeom.bind(QStringLiteral("USERNO"), CurrentUserId);
        QyBoHeom.open();
    };
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR,
        [&] {
            movedToLatest = false;
            openContract(date);
            if (QyBoHeom.isEmpty()) {
                qz::db::Query latest(DM->AdoConnR, QStringLiteral("Select Max(GyeYakDate) From BoHeom Where CarNo=:CARNO")
                                                        + UserRowFilter());
                latest.bind(QStringLiteral("CARNO"), car);
                if (!SeeAllUsers) latest.bind(QStringLiteral("USERNO"), CurrentUserId);
                latest.open();
                const QString day = latest.at(0, 0).asText().trimmed();
                if (!day.isEmpty()) {
                    movedToLatest = true;
                    openContract(day);
                }
            }
            qz::db::Query name(DM->AdoConnR, QStringLiteral("Select CarName From Car Where CarNo=:CARNO"));
            name.bind(QStringLiteral("CARNO"), car);
            name.open();
            carName = name.isEmpty() ? QString() : name.at(0, 0).asText().trimmed();
            // The contract's state as loaded, for the saves and deletes of it and its ledger.
            Ledger->open(QyBoHeom.isEmpty() ? 0 : QyBoHeom.field(QStringLiteral("ADDNO")).asInt(),
                         qz::db::RowVersionOfCurrent(QyBoHeom));
        },
        QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"검색\"을 눌러 다시 자료를 불러오세요."), 2,
        qz::ui::ReconnectOn::AnyError);
    if (!found.ok) return false;
    if (movedToLatest && tellLatest)
        MessageBox::information(this, QStringLiteral("해당 계약일의 자료가 없어서 최근 계약건을 불러옵니다."));
    if (EdCarName->text().trimmed().isEmpty()) EdCarName->setText(carName);
    const bool has = !QyBoHeom.isEmpty();
    Contract->setLoadedKey(has ? QyBoHeom.field(QStringLiteral("ADDNO")).asInt() : 0);
    if (has) {
        DeGyeYakDay->setDateText(QyBoHeom.field(QStringLiteral("GYEYAKDATE")).asText().trimmed());
        Contract->fill(QyBoHeom);
    } else {
        Contract->clearFields();
    }
    Ledger->loadLatestRows();
    m_loadedLedger = Ledger->typed();
    m_hasLoaded = has;
    m_shownContract = Contract->contract();
    if (!m_refreshing) EdInSuNo->setFocus();
    return true;
}

void TFmBoHeom::refreshContract() {
    // Only what is shown as it was read: typed inputs are the user's until saved.
    if (!QyBoHeom.isOpen() || !m_shownContract) return;
    if (Contract->contract() != *m_shownContract || Ledger->typed() != m_loadedLedger) return;
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    const InsuranceContract shown = *m_shownContract;
    search(shown.carNo, shown.contractDate, false);
}

void TFmBoHeom::BtnOldDataClick() {
    Lookup->close();
    const QString car = EdCarNo->text().trimmed();
    const bool ok = qz::ui::guarded(this, DM->AdoConnR,
                                    QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 "
                                                   "시도하세요."),
                                    [&] {
                                        GridDay->reload([&] {
                                            QyOldData.close();
                                            QString sql = QStringLiteral("Select CarNo, GyeYakDate From BoHeom Where 1=1");
                                            if (!car.isEmpty()) sql += QStringLiteral(" and CarNo=:CARNO");
                                            QyOldData.setSql(sql + UserRowFilter()
                                                             + QStringLiteral(" Order By GyeYakDate Desc, CarNo"));
                                            if (!car.isEmpty()) QyOldData.bind(QStringLiteral("CARNO"), car);
                                            if (!SeeAllUsers) QyOldData.bind(QStringLiteral("USERNO"), CurrentUserId);
                                            QyOldData.open();
                                        });
                                    });
    if (!ok) {
        LbOldData->hide();
        return;
    }
    if (QyOldData.isEmpty()) {
        GridDay->hide();
        LbOldData->hide();
        MessageBox::information(this, car.isEmpty() ? QStringLiteral("등록된 자료가 없습니다.")
                                                    : car + QStringLiteral(" 차량 관련 자료가 없습니다.\r\r모든 차량의 이전자료를 "
                                                                           "불러오려면 화면지우기를 누른후에 클릭해 주세요."));
        return;
    }
    GridDay->show();
    LbOldData->show();
    GridDay->setCurrentRow(0);
    GridDay->view()->setFocus();
}

void TFmBoHeom::btnFreshClick() {
    Lookup->close();
    GridDay->hide();
    LbOldData->hide();
    Renewal->hide();
    Contract->setLoadedKey(0);
    QyBoHeom.close();
    Ledger->close();
    Contract->clearFields();
    Ledger->BtnClearClick();
    Ledger->BtnClear2Click();
    m_hasLoaded = false;
    m_shownContract.reset();
    EdCarNo->clear();
    EdCarName->clear();
    DeGyeYakDay->setDateText(Today());
    EdCarNo->setFocus();
    Lookup->showHint();
}

void TFmBoHeom::BitBtn1Click() {
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("재계약하고자 하는 이전 보험 내역을 불러오기 하세요."));
        return;
    }
    Lookup->close();
    GridDay->hide();
    LbOldData->hide();
    Renewal->popUp();
}

void TFmBoHeom::BtnJaeGyeYakClick() {
    if (!DeJaeGyeYak->isValidDate()) {
        MessageBox::information(this, QStringLiteral("재계약일을 바르게 입력하세요"));
        DeJaeGyeYak->setFocus();
        return;
    }
    const QString day = DeJaeGyeYak->dateText();
    const QString car = EdCarNo->text().trimmed();
    std::optional<ContractOwner> holder;
    if (!qz::ui::guarded(this, DM->AdoConnR, VehicleLookup::FailMessage(),
                         [&] { holder = ContractOn(DM->AdoConnR, car, day); }))
        return;
    if (holder && hiddenFromUser(*holder)) {
        // Refused as the save refuses it: the renewal date stays for another one.
        MessageBox::information(this, dateTakenByOtherUser());
        DeJaeGyeYak->setFocus();
        return;
    }
    DeGyeYakDay->setDateText(day);
    if (holder) {
        Renewal->hide();
        MessageBox::information(this, QStringLiteral("재계약일에 해당하는 자료가 있습니다. 불러옵니다."));
        search(car, day, false);
        return;
    }
    // A new contract on screen: the parties and the vehicle stay, the rest starts again.
    Contract->setLoadedKey(0);
    EdInSuNo->clear();
    Contract->clearTerms();
    Renewal->hide();
    Ledger->BtnClear2Click();
    Ledger->BtnClearClick();
    Ledger->close();
    m_hasLoaded = false;
    m_shownContract.reset();
    DeGiGan1->setFocus();
}

void TFmBoHeom::btnSaveClick() {
    if (!qz::app::ProbeConnection(this, QStringLiteral("서버와의 네트웍연결이 잠시 끊긴것 같습니다. 네트웍 연결을 확인해 보신 후\r\r"
                                                       "\"검색\"을 클릭하여 다시 자료를 불러오세요.")))
        return;
    const QString car = EdCarNo->text().trimmed();
    if (car.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량번호를 반드시 입력하세요."));
        EdCarNo->setFocus();
        return;
    }
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("작업영역을 설정하지 않았습니다. 차량번호, 계약일을 선택하여 등록(F2) 버튼을 "
                                                     "눌러주세요."));
        return;
    }
    const auto refuse = [this](QWidget *w, const QString &text) {
        MessageBox::information(this, text);
        w->setFocus();
        return false;
    };
    const QString period = QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요");
    if (!DeGyeYakDay->isValidDate()) return void(refuse(DeGyeYakDay, QStringLiteral("계약일을 바르게 입력하세요")));
    if (!DeGiGan1->isValidDate()) return void(refuse(DeGiGan1, period));
    if (!DeGiGan2->isValidDate()) return void(refuse(DeGiGan2, period));
    if (DeGiGan1->date() > DeGiGan2->date())
        return void(refuse(DeGiGan2, QStringLiteral("보험 종료일이 보험 시작일보다 앞설 수 없습니다. 바르게 입력하세요")));
    if (!DeChangeDate->isEmpty() && !DeChangeDate->isValidDate())
        return void(refuse(DeChangeDate, QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")));
    // A payment needs its date; nothing paid needs none.
    if ((CeNabBuMoney->value() != 0 || !DeNabBu->isEmpty()) && !DeNabBu->isValidDate())
        return void(refuse(DeNabBu, QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")));
    if (!DeBunNab->isEmpty() && !DeBunNab->isValidDate())
        return void(refuse(DeBunNab, QStringLiteral("차회 보험 분납일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")));
    // The premiums each fit their column; their sum must fit the total's.
    if (CeSum->value() > CeSum->limit()) {
        qz::ui::MoneyEdit *last = CeCoverage[0];
        for (qz::ui::MoneyEdit *e : CeCoverage)
            if (e->value() != 0) last = e;
        return void(refuse(last, CeSum->limitText()));
    }

    const QString day = DeGyeYakDay->dateText();
    const qint64 loaded = LoadedKey();
    std::optional<ContractOwner> holder;
    LinkedAlarmMoves expiryMoves, instalmentMoves;
    bool update = false;
    const PremiumLedgerPanel::Typed typed = Ledger->typed();
    bool writePayment = typed.paid > 0;
    bool writeChange = !typed.changeDate.isEmpty();
    // Read and ask first: no transaction waits on the user.
    bool gone = false;          // the loaded contract was deleted on another PC
    bool paymentToNothing = false;
    int ledgerPast = 0;         // a sum of the ledger past its column (LedgerPastLimit)
    const bool ready = qz::ui::guarded(this, DM->AdoConnR, saveFailed(), [&] {
        if (loaded != 0 && !ContractExists(DM->AdoConnR, loaded)) {
            gone = true;
            return;
        }
        holder = ContractOn(DM->AdoConnR, car, day);
        update = holder && loaded != 0 && holder->addNo == loaded;
        if (holder && !update) return;
        // A save writes no payment of nothing: a paid row of the date would stay as it is while the save says it changed.
        if (update && typed.paid == 0 && !typed.payDate.isEmpty()) {
            const std::optional<qint64> stored = PaymentOn(DM->AdoConnR, loaded, typed.payDate);
            if (stored && *stored != 0) {
                paymentToNothing = true;
                return;
            }
        }
        if (!update && m_hasLoaded) {
            // A new contract made from a loaded one takes only what was typed since.
            if (typed.payDate == m_loadedLedger.payDate && typed.paid == m_loadedLedger.paid
                && typed.payWay == m_loadedLedger.payWay && typed.payRemark == m_loadedLedger.payRemark)
                writePayment = false;
            if (typed.changeDate == m_loadedLedger.changeDate && typed.change == m_loadedLedger.change
                && typed.changeRemark == m_loadedLedger.changeRemark)
                writeChange = false;
        }
        std::vector<LedgerLine> lines = update ? ReadLedger(DM->AdoConnR, loaded) : std::vector<LedgerLine>{};
        if (writeChange) PutLedgerLine(lines, {ChangeKind(), typed.changeDate, typed.change, 0, 0});
        if (writePayment) PutLedgerLine(lines, {PaymentKind(), typed.payDate, 0, typed.paid, 0});
        ledgerPast = LedgerPastLimit(CeSum->value(), lines);
        if (ledgerPast != 0) return;
        const ContractDates saved{update ? loaded : -1, day, DeGiGan2->dateText(), DeBunNab->dateText()};
        const LatestInsuranceDates latest = LatestDatesAfter(DM->AdoConnR, car, saved);
        expiryMoves = ProposeLinkedAlarmMoves(DM->AdoConnR, car, InsuranceExpiryAlarmLink(), latest.expiry);
        instalmentMoves = ProposeLinkedAlarmMoves(DM->AdoConnR, car, InsuranceInstalmentAlarmLink(), latest.instalment);
    });
    if (!ready) return;
    if (ledgerPast != 0) {
        // The real total or a balance would pass what its column holds.
        qz::ui::MoneyEdit *typedHere = writeChange ? CeChangeMoney : CeNabBuMoney;
        MessageBox::information(this, CeRealSum->limitText(ledgerPast < 0));
        typedHere->setFocus();
        return;
    }
    // Only what the user answers Yes to is written.
    expiryMoves = AskLinkedAlarmMoves(this, expiryMoves);
    instalmentMoves = AskLinkedAlarmMoves(this, instalmentMoves);
    if (gone) return contractGone();
    if (paymentToNothing) {
        MessageBox::information(this, QStringLiteral("이미 등록된 납부일의 납부 금액을 0으로 저장할 수 없습니다.\r\r이 납부 자료를 지우려면 "
                                                     "목록에서 선택한 후 \"보험료 삭제\"를 누르세요."));
        CeNabBuMoney->setFocus();
        return;
    }
    if (holder && !update) {
        // The vehicle and date belong to another contract: shown when the user may see it.
        if (hiddenFromUser(*holder)) {
            MessageBox::information(this, dateTakenByOtherUser());
            return;
        }
        MessageBox::information(this, dateTaken());
        search(car, day, false);
        return;
    }

    ContractSave save;
    save.addNo = update ? loaded : 0;
    save.loaded = Ledger->contractVersion();
    save.contract = Contract->contract();
    save.userNo = CurrentUserId;
    if (writeChange) save.change = LedgerInput{typed.changeDate, typed.change, QString(), typed.changeRemark};
    if (writePayment) save.payment = LedgerInput{typed.payDate, typed.paid, typed.payWay, typed.payRemark};
    const bool saved =
        qz::ui::Guarded::save(this, DM->AdoConnR, saveFailed())
            .whenConnectionLost(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 저장해 주십시오."),
                                [this] { BtnSearchClick(); })
            .whenDuplicate(QStringLiteral("동일한 일자의 계약건이 존재합니다."))
            .run([&] {
                // Deleted on another PC after the check above: nothing is written.
                gone = SaveContract(DM->AdoConnR, save).gone;
                if (gone) return;
                WriteLinkedAlarmMoves(DM->AdoConnR, expiryMoves);
                WriteLinkedAlarmMoves(DM->AdoConnR, instalmentMoves);
            });
    if (!saved) return;
    if (gone) return contractGone();
    search(car, day, false);
    // The ledger stands on the payment just written.
    Ledger->selectPayment(typed.payDate);
    MessageBox::information(this, update ? QStringLiteral("수정하였습니다.") : QStringLiteral("추가하였습니다."));
}

void TFmBoHeom::contractGone() {
    MessageBox::information(this, QStringLiteral("불러온 보험 계약이 다른 PC에서 삭제되어 저장하지 않았습니다.\r\r다시 저장하면 화면의 "
                                                 "내용으로 새 계약을 추가합니다."));
    // What is on screen is kept: the next save adds it as a new contract with every ledger input typed.
    Contract->setLoadedKey(0);
    m_hasLoaded = false;
    m_shownContract.reset();
    Ledger->close();
}

void TFmBoHeom::BtnBoDelClick() {
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("보험 자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 보험 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const qint64 key = LoadedKey();
    if (key == 0 || QyBoHeom.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString car = QyBoHeom.field(QStringLiteral("CARNO")).asText().trimmed();
    LinkedAlarmMoves expiryMoves, instalmentMoves;
    if (!qz::ui::guarded(this, DM->AdoConnR, qz::ui::Guarded::DeleteFailedText(), [&] {
            const LatestInsuranceDates latest = LatestDatesAfter(DM->AdoConnR, car, std::nullopt, key);
            // The dates leave with the contract: alarms still waiting for them are offered for release.
            expiryMoves = ProposeLinkedAlarmMoves(DM->AdoConnR, car, InsuranceExpiryAlarmLink(), latest.expiry,
                                                  NoDateLeft::OfferRelease);
            instalmentMoves = ProposeLinkedAlarmMoves(DM->AdoConnR, car, InsuranceInstalmentAlarmLink(), latest.instalment,
                                                      NoDateLeft::OfferRelease);
        }))
        return;
    expiryMoves = AskLinkedAlarmMoves(this, expiryMoves);
    instalmentMoves = AskLinkedAlarmMoves(this, instalmentMoves);
    const bool removed = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .afterConnectionLost([this] { BtnSearchClick(); })
                             .run([&] {
                                 DeleteContract(DM->AdoConnR, key, Ledger->contractVersion());
                                 WriteLinkedAlarmMoves(DM->AdoConnR, expiryMoves);
                                 WriteLinkedAlarmMoves(DM->AdoConnR, instalmentMoves);
                             });
    if (!removed) return;
    btnFreshClick();
    DeGyeYakDay->clearDate();
}
