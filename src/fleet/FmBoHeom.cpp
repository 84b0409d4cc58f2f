/*
 * The vehicle insurance window joins three panels: the contract panel, the premium ledger panel
 * and the renewal panel, plus a hidden list of earlier contract dates. A search reads the contract
 * for a vehicle and date into QyBoHeom, falling back to the vehicle's latest contract, and opens
 * the ledger on its ADDNO and row version. It keeps m_shownContract and m_loadedLedger as the
 * state that refreshContract compares against before any reread. Save and delete both follow the
 * same order: read-only checks and plans first, then questions to the user, then one guarded write
 * covering the contract, the ledger and the linked alarm marks.
 */
#include "fleet/FmBoHeom.h"

#include "fleet/InsuranceContractPanel.h"
#include "data/fleet/InsuranceContracts.h"
#include "fleet/InsuranceInputs.h"
#include "fleet/InsuranceRenewalPanel.h"
#include "fleet/PremiumLedgerPanel.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "registers/AlarmActions.h"
#include "data/registers/AlarmResync.h"
#include "registers/VehicleLookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using insurance::Today;
using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Shown when the checks before a save, or the save itself, fail.
QString saveFailed() {
    return QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r만약 등록이 안된 차량인 경우 먼저 "
                          "차량 등록 메뉴에서 차량을 등록하세요.");
}
// What a save says when the server is away, whichever of its steps found it so.
QString contractSaveLost() { return QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 저장해 주십시오."); }
// Used when the vehicle and date belong to another contract the user may see; that contract is
// then loaded instead.
QString dateTaken() { return QStringLiteral("동일한 일자의 계약건이 존재합니다. 자료를 불러옵니다."); }
QString dateTakenByOtherUser() {
    return QStringLiteral("동일한 일자의 계약건이 다른 사용자에게 등록되어 있습니다. 계약일을 바꾸어 입력하세요.");
}

// A contract the user may not see (another user's, to one who sees only his own):
// its vehicle and date are refused, never loaded.
bool hiddenFromUser(const ContractOwner &holder) { return !SeeAllUsers && holder.userNo != CurrentUserId; }

} // namespace

// Both queries share DM->AdoConnR. QyBoHeom holds the loaded contract, and QyOldData the list of
// earlier contract dates.
TFmBoHeom::TFmBoHeom(QWidget *parent) : QWidget(parent), QyBoHeom(DM->AdoConnR), QyOldData(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmBoHeom"));
    setWindowTitle(QStringLiteral("차량 보험"));
    setFont(qz::ui::Fonts::gulim(12));

    Contract = new InsuranceContractPanel(this);
    Ledger = new PremiumLedgerPanel(this);
    Renewal = new InsuranceRenewalPanel(this);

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
    // The list stays hidden until BtnOldDataClick finds dates, and Esc or choosing a date hides it
    // again.
    GridDay->hide();
    LbOldData = new QLabel(QStringLiteral("이전자료 닫기 : ESC키"), this);
    LbOldData->hide();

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

    connect(Contract, &InsuranceContractPanel::vehiclePicked, this, &TFmBoHeom::BtnSearchClick);
    connect(BtnSearch, &QPushButton::clicked, this, &TFmBoHeom::BtnSearchClick);
    connect(btnSave, &QPushButton::clicked, this, &TFmBoHeom::btnSaveClick);
    connect(BtnBoDel, &QPushButton::clicked, this, &TFmBoHeom::BtnBoDelClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmBoHeom::BitBtn1Click);
    connect(Renewal, &InsuranceRenewalPanel::renewalAsked, this, &TFmBoHeom::renewOn);
    connect(BtnOldData, &QPushButton::clicked, this, &TFmBoHeom::BtnOldDataClick);
    connect(btnFresh, &QPushButton::clicked, this, &TFmBoHeom::btnFreshClick);
    connect(BtnSameAdd, &QPushButton::clicked, this, &TFmBoHeom::BtnSameAddClick);
    connect(BtnPicture, &QPushButton::clicked, this, &TFmBoHeom::BtnPictureClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    // Each recomputation of the ledger updates the summary shown on the contract panel.
    connect(Ledger, &PremiumLedgerPanel::recomputed, Contract, &InsuranceContractPanel::showLedgerSummary);
    // Choosing a date hides the list, puts its vehicle and date into the search inputs and
    // searches them.
    connect(GridDay, &qz::ui::DataGrid::rowChosen, this, [this](int row) {
        const QString car = GridDay->model()->field(row, QStringLiteral("CARNO")).asText().trimmed();
        const QString day = GridDay->model()->field(row, QStringLiteral("GYEYAKDATE")).asText().trimmed();
        GridDay->hide();
        LbOldData->hide();
        Contract->setSearchKey(car, day);
        BtnSearchClick();
    });
    // Only this window writes contracts and their ledger, and its own saves show what
    // they wrote; after a reopened connection (another PC may have saved meanwhile)
    // the contract shown is read again, unless something was typed since it was.
    new qz::ui::TableWatch(this, {u"BOHEOM", u"NABBUKEUM"}, [this] { refreshContract(); });

    // A new window starts on today's contract date.
    Contract->setContractDay(Today());
    // Grade B users can only read: renewal, delete and save are disabled. search re-enables save
    // only for other grades.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BitBtn1, BtnBoDel, btnSave}) b->setEnabled(false);
}

TFmBoHeom::~TFmBoHeom() = default;

// Up/Down/Enter walk the inputs of both parts in one order: the contract, the
// payment and the change typed with it, then the instalments.
void TFmBoHeom::installKeys() {
    const QList<QWidget *> ledger = Ledger->inputs();
    const QList<QWidget *> instalments = Contract->instalmentInputs();
    // The last coverage ticked "미가입" moves on to the ledger, as Enter does.
    Contract->setAfterCoverages(ledger.first());
    // The ledger and instalment lists must be non-empty, because first() and last() are taken from
    // them.
    const QList<QWidget *> order = Contract->termInputs() + ledger + instalments;
    QWidget *lastOfLedger = ledger.last();
    QWidget *firstInstalment = instalments.first();
    for (int i = 0; i < order.size(); ++i) {
        qz::ui::KeyNavOptions keys;
        if (order[i] == lastOfLedger)
            keys.onEnter = keys.onDown = [firstInstalment] {
                firstInstalment->setFocus();
                return true;
            };
        if (order[i] == firstInstalment)
            keys.onUp = [lastOfLedger] {
                lastOfLedger->setFocus();
                return true;
            };
        qz::ui::KeyNav::install(order[i], keys);
        if (i > 0) setTabOrder(order[i - 1], order[i]);
    }
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    // Esc closes the date list and the vehicle lookup. It reports whether either was open, and it
    // returns the focus to the vehicle number only when it came from the list.
    qz::ui::KeyNav::addEscapeHandler(this, [this] {
        const bool open = GridDay->isVisible() || Contract->Lookup->isOpen();
        const bool fromList = GridDay->hasFocus() || GridDay->view()->hasFocus();
        GridDay->hide();
        LbOldData->hide();
        QyOldData.close();
        Contract->Lookup->close();
        if (fromList) Contract->EdCarNo->setFocus();
        return open;
    });
}

void TFmBoHeom::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The window is maximised in the workspace on every show, but the screen is cleared only on
    // the first show.
    MaximiseInWorkspace(this);
    if (m_first) {
        m_first = false;
        btnFreshClick();
    }
}

// 0 means no stored contract is loaded. Save treats 0 as "add" and delete refuses it.
qint64 TFmBoHeom::LoadedKey() const { return Contract->loadedKey(); }

void TFmBoHeom::BtnSameAddClick() { Contract->copyPolicyholder(); }

void TFmBoHeom::BtnPictureClick() { qz::app::OpenWindow(QStringLiteral("TFmBoHeomSt")); }

void TFmBoHeom::BtnSearchClick() {
    Contract->Lookup->removeHint();
    if (!Contract->checkVehicle(QStringLiteral("차량 번호가 누락이 되어 있습니다.")) || !Contract->checkContractDay()) return;
    // The vehicle and contract date are checked before the read. A found contract on another date
    // produces the "latest contract" message.
    search(Contract->carNo(), Contract->contractDay(), true);
}

// Returns false and leaves the screen untouched when the read fails. tellLatest only decides
// whether the fallback to the latest contract is announced.
bool TFmBoHeom::search(const QString &car, const QString &date, bool tellLatest) {
    if (CurrentUserGrade != GradeB()) btnSave->setEnabled(true);
    bool movedToLatest = false;
    QString carName;
    const auto openContract = [&](const QString &day) { ReadContract(QyBoHeom, car, day, ListOwner()); };
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR,
        [&] {
            // Reset at the start of each run, because searchWithReconnect may run this body again
            // after reconnecting.
            movedToLatest = false;
            openContract(date);
            if (QyBoHeom.isEmpty()) {
                const QString day = ReadLatestContractDate(DM->AdoConnR, car, ListOwner());
                if (!day.isEmpty()) {
                    movedToLatest = true;
                    openContract(day);
                }
            }
            // The vehicle name is empty when the vehicle is not registered.
            carName = RegisteredVehicleName(DM->AdoConnR, car).value_or(QString()).trimmed();
            // The contract's state as loaded, for the saves and deletes of it and its ledger.
            Ledger->open(QyBoHeom.isEmpty() ? 0 : QyBoHeom.field(QStringLiteral("ADDNO")).asInt(),
                         qz::db::RowVersionOfCurrent(QyBoHeom));
        },
        qz::app::LostConnectionPressSearchMessage(), 2,
        qz::ui::ReconnectOn::AnyError);
    if (!found.ok) return false;
    if (movedToLatest && tellLatest)
        MessageBox::information(this, QStringLiteral("해당 계약일의 자료가 없어서 최근 계약건을 불러옵니다."));
    // The ledger first: clearing its inputs puts the focus on them, and the contract's show takes it.
    Ledger->loadLatestRows();
    Contract->showFound(QyBoHeom, carName);
    // This pair is the untouched state that refreshContract compares against, to tell typed
    // changes from what was read.
    m_loadedLedger = Ledger->typed();
    m_shownContract = Contract->contract();
    return true;
}

void TFmBoHeom::refreshContract() {
    // Only what is shown as it was read: typed inputs are the user's until saved.
    if (!QyBoHeom.isOpen() || !m_shownContract) return;
    if (Contract->contract() != *m_shownContract || Ledger->typed() != m_loadedLedger) return;
    // Nobody asked for this read: the focus stays where the user works.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const InsuranceContract shown = *m_shownContract;
    // Rereads the same vehicle and date without the latest-contract message.
    search(shown.carNo, shown.contractDate, false);
    // QPointer becomes null if the focused widget was destroyed meanwhile, so only a living widget
    // gets its focus back.
    if (focus) focus->setFocus();
}

void TFmBoHeom::BtnOldDataClick() {
    Contract->Lookup->close();
    const QString car = Contract->carNo();
    // A failed read shows the reconnect text and keeps the list label hidden.
    const bool ok = qz::ui::guarded(this, DM->AdoConnR,
                                    QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 "
                                                   "시도하세요."),
                                    [&] {
                                        GridDay->reload([&] { ReadContractDateList(QyOldData, car, ListOwner()); });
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
    // Selects the first date and focuses the list, so Enter chooses it at once.
    GridDay->setCurrentRow(0);
    GridDay->view()->setFocus();
}

void TFmBoHeom::btnFreshClick() {
    GridDay->hide();
    LbOldData->hide();
    Renewal->hide();
    // With QyBoHeom closed, save, delete and renewal ask for a search first. Resetting
    // m_shownContract stops refreshContract from reading anything in.
    QyBoHeom.close();
    Ledger->startOver();
    Contract->startOver();
    m_shownContract.reset();
}

void TFmBoHeom::BitBtn1Click() {
    // A renewal starts from a loaded contract only.
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("재계약하고자 하는 이전 보험 내역을 불러오기 하세요."));
        return;
    }
    Contract->Lookup->close();
    GridDay->hide();
    LbOldData->hide();
    Renewal->popUp();
}

void TFmBoHeom::renewOn(const QString &day) {
    const QString car = Contract->carNo();
    std::optional<ContractOwner> holder;
    // Finds any contract already on the renewal date for this vehicle. A failed read stops here
    // with the lookup's message.
    if (!qz::ui::guarded(this, DM->AdoConnR, VehicleLookup::FailMessage(),
                         [&] { holder = FindContractOn(DM->AdoConnR, car, day); }))
        return;
    if (holder && hiddenFromUser(*holder)) {
        // Refused as the save refuses it: the renewal date stays for another one.
        Renewal->refuse(dateTakenByOtherUser());
        return;
    }
    Contract->setContractDay(day);
    // An existing contract on that date is loaded instead of starting a new one.
    if (holder) {
        Renewal->hide();
        MessageBox::information(this, QStringLiteral("재계약일에 해당하는 자료가 있습니다. 불러옵니다."));
        search(car, day, false);
        return;
    }
    // A new contract on screen: the parties and the vehicle stay, the rest starts again.
    Renewal->hide();
    Ledger->startOver();
    Contract->startRenewal();
    // No contract is shown as read, so a table change elsewhere cannot overwrite the renewal being
    // typed.
    m_shownContract.reset();
}

void TFmBoHeom::btnSaveClick() {
    // What is typed stays: the save is tried again, not the search.
    if (!qz::app::ProbeConnection(this, contractSaveLost())) return;
    if (!Contract->checkVehicle(QStringLiteral("차량번호를 반드시 입력하세요."))) return;
    // Saving needs a search to have opened the contract query, even one that found nothing.
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("작업영역을 설정하지 않았습니다. 차량번호, 계약일을 선택하여 등록(F2) 버튼을 "
                                                     "눌러주세요."));
        return;
    }
    // The dates first, the contract's and then the ledger's, before the checks of how they and the sums go together.
    if (!Contract->checkDates() || !Ledger->checkInputs() || !Contract->checkTerms()) return;

    const QString car = Contract->carNo();
    const QString day = Contract->contractDay();
    const qint64 loaded = LoadedKey();
    std::optional<ContractOwner> holder;
    LinkedAlarmMoves expiryMoves, instalmentMoves;
    bool update = false;
    PremiumLedgerPanel::SavePlan ledger;
    // Read and ask first: no transaction waits on the user.
    bool gone = false;   // the loaded contract was deleted on another PC
    const bool ready = qz::ui::Guarded::checkBeforeSave(this, saveFailed()).whenConnectionLost(contractSaveLost()).run([&] {
        // The loaded contract is no longer stored. Nothing else is read, and this is reported
        // after the questions.
        if (loaded != 0 && !IsContractStored(DM->AdoConnR, loaded)) {
            gone = true;
            return;
        }
        holder = FindContractOn(DM->AdoConnR, car, day);
        // Update only when the contract on this vehicle and date is the loaded one. For example,
        // loaded 5 with a holder of 5 updates, and loaded 5 with a holder of 7 is a clash. Loaded
        // 5 with no contract on the typed date gives addNo 0, so a new contract is added and
        // contract 5 stays.
        update = holder && loaded != 0 && holder->addNo == loaded;
        if (holder && !update) return;
        const InsuranceContract contract = Contract->contract();
        // Plans the ledger rows against the contract key, or 0 for a new contract, and the total
        // premium. A refusal ends the planning here.
        ledger = Ledger->planSave(DM->AdoConnR, update ? loaded : 0, contract.totalPremium);
        if (!ledger.refusal.isEmpty()) return;
        // The contract as it will be saved, with key -1 when it is new, so the latest expiry and
        // instalment dates count it.
        const ContractDates saved{update ? loaded : -1, day, contract.coverTo, contract.nextInstalment};
        const LatestInsuranceDates latest = ReadLatestInsuranceDates(DM->AdoConnR, car, saved);
        expiryMoves = FindLinkedAlarmMoves(DM->AdoConnR, car, InsuranceExpiryAlarmLink(), latest.expiry);
        instalmentMoves = FindLinkedAlarmMoves(DM->AdoConnR, car, InsuranceInstalmentAlarmLink(), latest.instalment);
    });
    // Stops on a failed check, or when Ledger->refuse reports the plan refused.
    if (!ready || Ledger->refuse(ledger)) return;
    // Only what the user answers Yes to is written.
    expiryMoves = AskLinkedAlarmMovesAction(this, expiryMoves);
    instalmentMoves = AskLinkedAlarmMovesAction(this, instalmentMoves);
    // The deletion on another PC is only reported once the questions have been answered.
    if (gone) return contractGone();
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
    // addNo 0 makes the write add a contract instead of changing one.
    save.addNo = update ? loaded : 0;
    // The version read at search time, so the write can find that the contract was deleted
    // elsewhere since.
    save.loaded = Ledger->contractVersion();
    save.contract = Contract->contract();
    save.userNo = CurrentUserId;
    save.change = ledger.change;
    save.payment = ledger.payment;
    // The write of contract, ledger and alarm marks runs under one guard. A duplicate error during
    // it shows the date-taken text.
    const bool saved =
        qz::ui::Guarded::save(this, DM->AdoConnR, saveFailed())
            .whenConnectionLost(contractSaveLost())
            .whenDuplicate(QStringLiteral("동일한 일자의 계약건이 존재합니다."))
            .run([&] {
                // Deleted on another PC after the check above: nothing is written.
                gone = (update ? ChangeContractWithLedger(DM->AdoConnR, save)
                               : AddContractWithLedger(DM->AdoConnR, save))
                           .gone;
                // A contract deleted meanwhile writes no alarm marks either.
                if (gone) return;
                MarkLinkedAlarmMoves(DM->AdoConnR, expiryMoves);
                MarkLinkedAlarmMoves(DM->AdoConnR, instalmentMoves);
            });
    if (!saved) return;
    if (gone) return contractGone();
    // Reloads what was saved, so the screen and the refresh state match the stored contract.
    search(car, day, false);
    // The ledger stands on the payment just written.
    Ledger->selectPayment(ledger.paidOn);
    MessageBox::information(this, update ? QStringLiteral("수정하였습니다.") : QStringLiteral("추가하였습니다."));
}

// Forgets the stored contract but keeps the screen. Key 0 makes the next save an add, and the
// reset shown state stops refreshContract from replacing the inputs.
void TFmBoHeom::contractGone() {
    MessageBox::information(this, QStringLiteral("불러온 보험 계약이 다른 PC에서 삭제되어 저장하지 않았습니다.\r\r다시 저장하면 화면의 "
                                                 "내용으로 새 계약을 추가합니다."));
    // What is on screen is kept: the next save adds it as a new contract with every ledger input typed.
    Contract->setLoadedKey(0);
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
    // Also refused when the search found no contract.
    if (key == 0 || QyBoHeom.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The vehicle comes from the stored contract, not from the vehicle number input, which may
    // have been edited since.
    const QString car = QyBoHeom.field(QStringLiteral("CARNO")).asText().trimmed();
    LinkedAlarmMoves expiryMoves, instalmentMoves;
    if (!qz::ui::Guarded::checkBeforeDelete(this, qz::ui::Guarded::DeleteFailedText()).run([&] {
            // The latest dates are read with this contract's key passed, so the alarms follow the
            // dates that remain once it is gone.
            const LatestInsuranceDates latest = ReadLatestInsuranceDates(DM->AdoConnR, car, std::nullopt, key);
            // The dates leave with the contract: alarms still waiting for them are offered for release.
            expiryMoves = FindLinkedAlarmMoves(DM->AdoConnR, car, InsuranceExpiryAlarmLink(), latest.expiry,
                                               NoDateLeft::OfferRelease);
            instalmentMoves = FindLinkedAlarmMoves(DM->AdoConnR, car, InsuranceInstalmentAlarmLink(), latest.instalment,
                                                   NoDateLeft::OfferRelease);
        }))
        return;
    expiryMoves = AskLinkedAlarmMovesAction(this, expiryMoves);
    instalmentMoves = AskLinkedAlarmMovesAction(this, instalmentMoves);
    const bool removed = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .run([&] {
                                 // The delete carries the version read at search time.
                                 DeleteContract(DM->AdoConnR, key, Ledger->contractVersion());
                                 MarkLinkedAlarmMoves(DM->AdoConnR, expiryMoves);
                                 MarkLinkedAlarmMoves(DM->AdoConnR, instalmentMoves);
                             });
    if (!removed) return;
    // After a delete the screen starts over and the contract date is left empty.
    btnFreshClick();
    Contract->setContractDay(QString());
}
