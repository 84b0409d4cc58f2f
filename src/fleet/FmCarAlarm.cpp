/*
 * Edits alarm rules vehicle by vehicle. The vehicle list (QyCar) decides whose rules the middle
 * list (QyCarAlarm) shows. Beside them are that vehicle's mileage and dates, read from storage,
 * and the inputs of one rule. The four alarm ways chosen in RgAlarm decide which inputs are
 * visible and what they mean. Choosing a rule row loads it into the inputs and records its
 * vehicle, name and row version. A save or delete then passes that version to the write, and
 * moving to another vehicle or typing another name drops it. m_shownCar holds whose rules are
 * listed, and m_loadingCars silences the list's own row moves while it refills.
 */
#include "fleet/FmCarAlarm.h"

#include "data/fleet/AlarmCatalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "registers/VehicleLookup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <memory>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// These are RgAlarm's captions in item order. The item index is used directly as an AlarmWay
// (AlarmWay(itemIndex) in input, int(*way) when a rule loads), and RgAlarmClick indexes this table
// by it, so it must keep four entries in this order.
const char16_t *const kWayCaptions[] = {u"운행거리", u"마일리지", u"발생일수", u"발생일자"};

QString failMessage() {
    return QStringLiteral("알람 목록에 없는 알람 명칭을 입력 하였거나 저장중 오류가 발생하였습니다.");
}
QString saveLost() { return QStringLiteral("네트웍이 순간적으로 끊겼던 것 같습니다. 다시 저장해 주십시오."); }
QString searchLost() {
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r하단 오른쪽의 \"재검색\"을 눌러 다시 자료를 불러오세요.");
}

} // namespace

TFmCarAlarm::TFmCarAlarm(QWidget *parent)
    : QWidget(parent), QyCar(DM->AdoConnR), QyCarAlarm(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmCarAlarm"));
    setWindowTitle(QStringLiteral("차량별 알람 목록 등록"));
    setFont(qz::ui::Fonts::gulim(12));

    // The build steps only create widgets and set the member pointers. Layout, keys and
    // connections use those pointers, so they must come after.
    buildVehicleList();
    buildRuleList();
    buildVehicleFacts();
    buildRuleWays();
    buildAlarmNamePick();
    buildRuleValues();
    buildButtons();
    layOutWindow();
    setUpKeys();
    connectInputs();
    connectButtons();
    limitToGrade();

    try {
        // A failed first read is only logged. The window still opens with an empty list.
        loadCars();
    } catch (const std::exception &e) {
        // Only a read, so nothing is lost: the search button reads the vehicles again.
        qz::db::logEngineText(e, "alarm vehicles");
    }
    // The way is set and its handler called directly, so the inputs' visibility and captions match
    // way 0 before the window first shows.
    RgAlarm->setItemIndex(0);
    RgAlarmClick();
    // The vehicles, the rules and the facts beside them as stored, after any save that
    // moves them (a contract's dates move its rules, an inspection period its alarm);
    // the list stays on its vehicle and the inputs keep what is typed.
    new qz::ui::TableWatch(this, {u"CAR", u"CARALARM", u"BOHEOM", u"CARCHECK", u"CARFIX", u"CAROIL"}, [this] { loadCars(); });
}

void TFmCarAlarm::buildVehicleList() {
    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    GridCar = new qz::ui::DataGrid(this);
    GridCar->setObjectName(QStringLiteral("GridCar"));
    GridCar->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 110),
                         GridColumn::text(QStringLiteral("CARNAME"), QStringLiteral("차 명"), 100)});
    // Rows are found by CARNO. CurrentCarNo reads this key, and loadCars finds the kept vehicle by
    // it.
    GridCar->setKeyField(QStringLiteral("CARNO"));
    GridCar->setQuery(&QyCar);
    PaintCurrentRowHighlighted(GridCar);
}

void TFmCarAlarm::buildRuleList() {
    GridCarAlarm = new qz::ui::DataGrid(this);
    GridCarAlarm->setObjectName(QStringLiteral("GridCarAlarm"));
    GridCarAlarm->setColumns({GridColumn::text(QStringLiteral("ALARMNAME"), QStringLiteral("알람명칭"), 140),
                              GridColumn::text(QStringLiteral("ALARMWAY"), QStringLiteral("방식"), 50),
                              GridColumn::text(QStringLiteral("GIJUNVALUE"), QStringLiteral("기준값"), 90),
                              GridColumn::text(QStringLiteral("REALVALUE"), QStringLiteral("알람값"), 90),
                              GridColumn::tick(QStringLiteral("ALARMFREE"), QStringLiteral("알람 발생 해제"), 90)});
    // Rules are keyed by name. Delete takes the current key as the rule's name, and a save puts
    // the cursor back on the saved name.
    GridCarAlarm->setKeyField(QStringLiteral("ALARMNAME"));
    GridCarAlarm->setQuery(&QyCarAlarm);
    PaintCurrentRowHighlighted(GridCarAlarm);
}

void TFmCarAlarm::buildVehicleFacts() {
    const auto readOnlyEdit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    CeNowMile = new qz::ui::MoneyEdit(this);
    CeNowMile->setObjectName(QStringLiteral("CeNowMile"));
    CeNowMile->setReadOnly(true);
    EdBoHeomDate = readOnlyEdit(QStringLiteral("EdBoHeomDate"));
    EdBunNabDate = readOnlyEdit(QStringLiteral("EdBunNabDate"));
    EdGumsaDate = readOnlyEdit(QStringLiteral("EdGumsaDate"));
}

void TFmCarAlarm::buildRuleWays() {
    QStringList ways;
    for (const char16_t *w : kWayCaptions) ways << QString::fromUtf16(w);
    RgAlarm = new qz::ui::RadioGroup(QStringLiteral("알람 방식"), ways, 4, this);
    RgAlarm->setObjectName(QStringLiteral("RgAlarm"));
    // Both captions start empty; RgAlarmClick writes them for each way.
    RgGiJun = new qz::ui::RadioGroup(QString(), {QString(), QString()}, 1, this);
    RgGiJun->setObjectName(QStringLiteral("RgGiJun"));
}

void TFmCarAlarm::buildAlarmNamePick() {
    EdAlarmName = new QLineEdit(this);
    EdAlarmName->setObjectName(QStringLiteral("EdAlarmName"));
    EdAlarmName->setPlaceholderText(VehicleLookup::HintText());
    qz::ui::limitBytes(EdAlarmName, 60);
    GridAlarm = new qz::ui::PickList(EdAlarmName, DM->AdoConnR, this);
    GridAlarm->setSql(AlarmNamePickSql());
    GridAlarm->setColumns({GridColumn::text(QStringLiteral("ALARMNAME"), QStringLiteral("알람명칭"), 160)});
    GridAlarm->setShowWhenEmpty(true);
    GridAlarm->setHint(QStringLiteral("알람명칭 닫기 : ESC키"));
    GridAlarm->setFailMessage(QStringLiteral("\"재검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
    // The typed name, trimmed, is bound as PREFIX for the pick list's query. Returning true lets
    // the search go ahead.
    GridAlarm->setBeforeSearch([this](qz::db::Query &q) {
        // Entries that begin with the typed text.
        q.bind(QStringLiteral("PREFIX"), EdAlarmName->text().trimmed());
        return true;
    });
}

void TFmCarAlarm::buildRuleValues() {
    CbGiJun = new QCheckBox(QStringLiteral("차량별 현재 마일리지 적용"), this);
    CbGiJun->setObjectName(QStringLiteral("CbGiJun"));
    CeGiJunMile = new qz::ui::MoneyEdit(this);
    CeGiJunMile->setObjectName(QStringLiteral("CeGiJunMile"));
    DeGiJunDate = new qz::ui::DateEdit(this);
    DeGiJunDate->setObjectName(QStringLiteral("DeGiJunDate"));
    LbGiJun = new QLabel(this);
    LbEndGiJun = new QLabel(this);
    LbMessage = new QLabel(this);
    CeAlArm = new qz::ui::MoneyEdit(this);
    CeAlArm->setObjectName(QStringLiteral("CeAlArm"));
    DeAlarm = new qz::ui::DateEdit(this);
    DeAlarm->setObjectName(QStringLiteral("DeAlarm"));
    CeDay = new qz::ui::MoneyEdit(this);
    CeDay->setObjectName(QStringLiteral("CeDay"));
    // Whole numbers no larger than an INTEGER column takes.
    CeGiJunMile->setLimit(qz::db::kMaxInteger, QStringLiteral("기준값"));
    CeAlArm->setLimit(qz::db::kMaxInteger, QStringLiteral("알람값"));
    CeDay->setLimit(qz::db::kMaxInteger, QStringLiteral("일수"));
    LbDay = new QLabel(QStringLiteral("일 전에 알람 표시"), this);
    CbAlarm = new QCheckBox(QStringLiteral("알람 발생 해제"), this);
    CbAlarm->setObjectName(QStringLiteral("CbAlarm"));
    CbAllSave = new QCheckBox(QStringLiteral("저장시 전체 차량에 대해 동일한 사항 적용"), this);
    CbAllSave->setObjectName(QStringLiteral("CbAllSave"));
}

void TFmCarAlarm::buildButtons() {
    btnSave = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("저  장(&S)"));
    BtnClear = NamedButton(this, QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnDel = NamedButton(this, QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    BtnSearch = NamedButton(this, QStringLiteral("BtnSearch"), QStringLiteral("재검색"));
}

// Vehicles, rules, then the facts and inputs; the buttons below.
void TFmCarAlarm::layOutWindow() {
    auto *cars = new QVBoxLayout;
    cars->addWidget(CbMiSaYong);
    cars->addWidget(GridCar, 1);
    QGridLayout *facts = layOutVehicleFacts();
    QGridLayout *inputs = layOutRuleInputs();
    QHBoxLayout *buttons = layOutButtons();
    auto *right = new QVBoxLayout;
    right->addLayout(facts);
    right->addLayout(inputs);
    right->addStretch();
    auto *row = new QHBoxLayout;
    row->addLayout(cars, 1);
    row->addWidget(GridCarAlarm, 2);
    row->addLayout(right, 2);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(row, 1);
    lay->addLayout(buttons);
    resize(1200, 700);
}

QGridLayout *TFmCarAlarm::layOutVehicleFacts() {
    auto *facts = new QGridLayout;
    const struct {
        const char16_t *label;
        QWidget *field;
    } factRows[] = {{u"현재 차량 마일리지", CeNowMile},
                    {u"현재 차량 보험 만기일", EdBoHeomDate},
                    {u"현재 차량 보험 차기 분납일", EdBunNabDate},
                    {u"현재 차량 검사일", EdGumsaDate}};
    int r = 0;
    for (const auto &f : factRows) {
        facts->addWidget(new QLabel(QString::fromUtf16(f.label), this), r, 0);
        facts->addWidget(f.field, r++, 1);
    }
    return facts;
}

QGridLayout *TFmCarAlarm::layOutRuleInputs() {
    auto *inputs = new QGridLayout;
    inputs->addWidget(RgAlarm, 0, 0, 1, 4);
    inputs->addWidget(RgGiJun, 1, 0, 1, 4);
    inputs->addWidget(new QLabel(QStringLiteral("알람 명칭"), this), 2, 0);
    inputs->addWidget(EdAlarmName, 2, 1, 1, 2);
    inputs->addWidget(CbGiJun, 3, 1, 1, 3);
    inputs->addWidget(LbGiJun, 4, 0);
    inputs->addWidget(CeGiJunMile, 4, 1);
    // The base mileage and the base date share one cell. RgAlarmClick shows at most one of them,
    // according to the way.
    inputs->addWidget(DeGiJunDate, 4, 1);
    inputs->addWidget(LbEndGiJun, 4, 2);
    inputs->addWidget(CeAlArm, 5, 1);
    // The numeric value and the date value also share a cell. The date value is shown only for way
    // 3.
    inputs->addWidget(DeAlarm, 5, 1);
    inputs->addWidget(LbMessage, 5, 2);
    inputs->addWidget(CeDay, 6, 1);
    inputs->addWidget(LbDay, 6, 2);
    inputs->addWidget(CbAlarm, 7, 1, 1, 2);
    inputs->addWidget(CbAllSave, 8, 0, 1, 4);
    return inputs;
}

QHBoxLayout *TFmCarAlarm::layOutButtons() {
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnSave, BtnClear, BtnDel, BtnClose}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnSearch);
    return buttons;
}

// Enter moves through the inputs to the save button; Tab takes the same order.
void TFmCarAlarm::setUpKeys() {
    const QList<QWidget *> order{EdAlarmName, CeGiJunMile, DeGiJunDate, CeAlArm, DeAlarm, CeDay};
    for (QWidget *w : order) {
        if (w == EdAlarmName) continue;   // the pick list owns its keys
        qz::ui::KeyNavOptions keys;
        // In the value inputs, Enter jumps to save only when the days input is hidden. When the
        // days input is shown, the key is not taken here, so the days can still be filled before
        // saving.
        if (w == CeAlArm || w == DeAlarm)
            keys.onEnter = [this] {
                if (CeDay->isVisible()) return false;
                btnSave->setFocus();
                return true;
            };
        if (w == CeDay)
            keys.onEnter = [this] {
                btnSave->setFocus();
                return true;
            };
        qz::ui::KeyNav::install(w, keys);
    }
    // Tab follows the same list, starting at the name input.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    qz::ui::KeyNav::installCloseOnF12(this);
}

void TFmCarAlarm::connectInputs() {
    connect(RgAlarm, &qz::ui::RadioGroup::itemChanged, this, &TFmCarAlarm::RgAlarmClick);
    connect(RgGiJun, &qz::ui::RadioGroup::itemChanged, this, &TFmCarAlarm::RgGiJunClick);
    connect(CbMiSaYong, &QCheckBox::clicked, this, &TFmCarAlarm::CbMiSaYongClick);
    connect(CbGiJun, &QCheckBox::clicked, this, [this] {
        // The current mileage is read for the loaded rule's vehicle, or for the list's vehicle
        // when no rule is loaded. An untick, no vehicle or a failed read leaves the base at 0.
        const QString car = m_loadedCar.isEmpty() ? CurrentCarNo() : m_loadedCar;
        qint64 mile = 0;
        if (CbGiJun->isChecked() && !car.isEmpty())
            qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { mile = ReadCurrentMileage(DM->AdoConnR, car); });
        CeGiJunMile->setValue(mile);
    });
    connect(GridCar, &qz::ui::DataGrid::currentRowChanged, this, [this] { carMoved(); });
    // The loaded vehicle belongs to the loaded rule: another name is a rule of the vehicle the list shows.
    connect(EdAlarmName, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing a name other than the loaded one drops the loaded rule. The next save then
        // targets the vehicle the list shows, with no remembered version.
        if (text.trimmed() != m_loadedName) forgetLoadedRule();
    });
    connect(GridCarAlarm, &qz::ui::DataGrid::rowChosen, this, &TFmCarAlarm::GridCarAlarmDblClick);
    connect(GridAlarm, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &v) {
        EdAlarmName->setText(v.text(QStringLiteral("ALARMNAME")));
        // A picked catalogue entry fills the value that matches the current way: a distance, a
        // mileage, a day count, or a date for way 3.
        switch (RgAlarm->itemIndex()) {
        case 0: CeAlArm->setValue(v.text(QStringLiteral("SRUNKM")).toLongLong()); break;
        case 1: CeAlArm->setValue(v.text(QStringLiteral("SMILE")).toLongLong()); break;
        case 2: CeAlArm->setValue(v.text(QStringLiteral("SDAY")).toLongLong()); break;
        case 3: DeAlarm->setDateText(v.text(QStringLiteral("SDATE"))); break;
        default: break;
        }
        if (DeAlarm->isVisible()) DeAlarm->setFocus();
        else CeAlArm->setFocus();
    });
}

void TFmCarAlarm::connectButtons() {
    connect(btnSave, &QPushButton::clicked, this, &TFmCarAlarm::btnSaveClick);
    connect(BtnClear, &QPushButton::clicked, this, &TFmCarAlarm::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFmCarAlarm::BtnDelClick);
    connect(BtnSearch, &QPushButton::clicked, this, &TFmCarAlarm::BtnSearchClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
}

// Grade C reads only; grade B cannot delete.
void TFmCarAlarm::limitToGrade() {
    // GradeC users lose saving, clearing and deleting; GradeB users lose only deleting.
    if (CurrentUserGrade == GradeC())
        for (QPushButton *b : {btnSave, BtnClear, BtnDel}) b->setEnabled(false);
    else if (CurrentUserGrade == GradeB())
        BtnDel->setEnabled(false);
}

TFmCarAlarm::~TFmCarAlarm() {
    GridCar->setQuery(nullptr);
    GridCarAlarm->setQuery(nullptr);
}

void TFmCarAlarm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    MaximiseInWorkspace(this);
}

QString TFmCarAlarm::CurrentCarNo() const {
    // With no current row, this gives an empty car number. Saves then ask for a vehicle, and reads
    // run with an empty vehicle.
    return GridCar->hasCurrentRow() ? GridCar->currentKey() : QString();
}

void TFmCarAlarm::loadCars() {
    // The current vehicle is taken before the reload so it can be found again. If it has gone, the
    // first row is chosen; an empty list leaves no vehicle.
    const QString keep = CurrentCarNo();
    // The list's own moves while it fills are no user's: the rules follow once, below.
    const QScopedValueRollback<bool> loading(m_loadingCars, true);
    // The vehicles the box lets through and, for users who do not see every row, their own.
    GridCar->reload([this] { ReadAlarmVehicleList(QyCar, CbMiSaYong->isChecked(), ListOwner()); });
    if (!keep.isEmpty()) GridCar->locateKey(keep);
    if (!GridCar->hasCurrentRow() && GridCar->rowCount() > 0) GridCar->setCurrentRow(0);
    // Clearing m_shownCar forces carChanged to read the rules and facts again, even when the
    // vehicle is the same one.
    m_shownCar.clear();
    carChanged();
}

void TFmCarAlarm::forgetLoadedRule() {
    m_loadedCar.clear();
    m_loadedName.clear();
    m_loadedVersion = {};
}

void TFmCarAlarm::carMoved() {
    // The list's own moves while it refills are ignored. loadCars calls carChanged itself, once,
    // afterwards.
    if (m_loadingCars) return;
    // A rule loaded from another vehicle no longer decides where the save goes.
    if (CurrentCarNo() != m_loadedCar) forgetLoadedRule();
    // If the same vehicle's rules are already open, nothing is read again.
    if (CurrentCarNo() == m_shownCar && QyCarAlarm.isOpen()) return;
    // A link that dropped while the window stood idle is found here, before the rules
    // of the next vehicle are read; the search reconnects and reads them again.
    if (!qz::app::ConnectionAnswers()) {
        // The previous vehicle's rules are emptied, so they are not shown beside the vehicle just
        // chosen.
        GridCarAlarm->reload([this] { QyCarAlarm.close(); });
        // The vehicle list is refilled by the search: not from inside its own move.
        if (m_researchQueued) return;
        m_researchQueued = true;
        // The search is queued to run after this row change returns. m_researchQueued folds
        // several moves during one outage into a single message and search.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_researchQueued = false;
                MessageBox::information(this, QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 재접속과 동시에 기존 자료를 "
                                                             "불러옵니다."));
                BtnSearchClick();
            },
            Qt::QueuedConnection);
        return;
    }
    carChanged();
}

void TFmCarAlarm::carChanged() {
    const QString car = CurrentCarNo();
    if (car != m_loadedCar) forgetLoadedRule();
    // Same test as in carMoved. Callers that must force a read clear m_shownCar first.
    if (car == m_shownCar && QyCarAlarm.isOpen()) return;
    m_shownCar = car;
    qz::ui::runReported(this, [this] {
        openRules();
        readFacts();
    });
}

void TFmCarAlarm::openRules() {
    GridCarAlarm->reload([this] { ReadAlarmRuleList(QyCarAlarm, m_shownCar); });
}

void TFmCarAlarm::readFacts() {
    const QString car = m_shownCar;
    // With no vehicle, the mileage shows 0 without a read. The dates are still read, with an empty
    // vehicle.
    CeNowMile->setValue(car.isEmpty() ? 0 : ReadCurrentMileage(DM->AdoConnR, car));
    // The dates of the vehicle's latest contract, and its latest inspection.
    const AlarmVehicleDates dates = ReadAlarmVehicleDates(DM->AdoConnR, car);
    EdBoHeomDate->setText(dates.insuranceExpiry);
    EdBunNabDate->setText(dates.nextInstalment);
    EdGumsaDate->setText(dates.inspectionExpiry);
}

void TFmCarAlarm::CbMiSaYongClick() {
    qz::ui::runReported(this, [this] { loadCars(); });
}

void TFmCarAlarm::BtnSearchClick() {
    qz::ui::searchWithReconnect(
        this, DM->AdoConnR,
        [this] {
            // The box as the settings have it now (another window may have changed it).
            const std::unique_ptr<QCheckBox> fromSettings(VehicleLookup::MakeInUseBox(nullptr));
            CbMiSaYong->setChecked(fromSettings->isChecked());
            loadCars();
            openRules();
            readFacts();
        },
        searchLost(), 2, qz::ui::ReconnectOn::AnyError);
}

void TFmCarAlarm::RgAlarmClick() {
    const int way = RgAlarm->itemIndex();
    // With no way chosen, the inputs are left as they are.
    if (way < 0) return;
    const QString caption = QString::fromUtf16(kWayCaptions[way]);
    // Ways 0 and 1, distance and mileage, only allow alarming at the value. The "before" item is
    // disabled and item 1 is forced.
    const bool mileageWay = way <= 1;
    CbGiJun->setVisible(way == 0);
    // Switching the way clears all three ticks, so a tick meant for one way never carries over to
    // another.
    CbAlarm->setChecked(false);
    CbGiJun->setChecked(false);
    CbAllSave->setChecked(false);
    RgGiJun->item(0)->setText(QStringLiteral("해당 ") + caption + QStringLiteral(" 전에 알람 표시"));
    RgGiJun->item(1)->setText(QStringLiteral("해당 ") + caption + QStringLiteral("인 경우에 알람 표시"));
    RgGiJun->item(0)->setEnabled(!mileageWay);
    if (mileageWay) RgGiJun->setItemIndex(1);
    else if (RgGiJun->itemIndex() < 0) RgGiJun->setItemIndex(1);
    // This is called directly so the days input follows the forced or kept choice.
    RgGiJunClick();

    // Way 0 takes a base mileage, way 2 a base date, and way 3 a date value; the other ways take a
    // numeric value.
    CeGiJunMile->setVisible(way == 0);
    DeGiJunDate->setVisible(way == 2);
    LbGiJun->setVisible(way == 0 || way == 2);
    LbEndGiJun->setVisible(way == 0 || way == 2);
    if (way == 0) {
        LbGiJun->setText(QStringLiteral("기    준\n마일리지"));
        LbEndGiJun->setText(QStringLiteral("Km로 부터"));
    } else if (way == 2) {
        LbGiJun->setText(QStringLiteral("기준날짜"));
        LbEndGiJun->setText(QStringLiteral("일로 부터"));
        DeGiJunDate->clearDate();
    }
    CeAlArm->setVisible(way != 3);
    DeAlarm->setVisible(way == 3);
    if (way == 3) {
        DeAlarm->clearDate();
        LbMessage->setText(QStringLiteral("일인 경우 알람 적용"));
    } else {
        CeAlArm->setValue(0);
        // These messages are indexed by ways 0 to 2; way 3 is handled above.
        const char16_t *const messages[] = {u"Km 운행마다 적용", u"Km 마일리지인 경우 적용", u"일 경과인 경우 적용"};
        LbMessage->setText(QString::fromUtf16(messages[way]));
    }
}

void TFmCarAlarm::RgGiJunClick() {
    const bool before = RgGiJun->itemIndex() == 0;
    // Choosing "before" resets the days to 1 each time.
    if (before) CeDay->setValue(1);
    CeDay->setVisible(before);
    LbDay->setVisible(before);
}

void TFmCarAlarm::GridCarAlarmDblClick() {
    if (!QyCarAlarm.isOpen() || !GridCarAlarm->hasCurrentRow()) return;
    const int row = GridCarAlarm->currentRow();
    const auto field = [&](const char *name) { return GridCarAlarm->model()->field(row, QString::fromLatin1(name)).asText(); };
    // A way text that AlarmWayOf does not know loads nothing, and the inputs keep what they hold.
    const std::optional<AlarmWay> way = AlarmWayOf(field("ALARMWAY"));
    if (!way) return;
    RgAlarm->setItemIndex(int(*way));
    RgAlarmClick();
    // A GIJUN of "이전" loads as the "before" choice; any other text loads as "at the value".
    const bool before = field("GIJUN").trimmed() == QStringLiteral("이전");
    RgGiJun->setItemIndex(before ? 0 : 1);
    RgGiJunClick();
    EdAlarmName->setText(field("ALARMNAME").trimmed());
    if (*way == AlarmWay::Distance) CeGiJunMile->setValue(field("GIJUNVALUE").trimmed().toLongLong());
    if (*way == AlarmWay::Days) DeGiJunDate->setDateText(field("GIJUNVALUE").trimmed());
    if (*way == AlarmWay::Date) DeAlarm->setDateText(field("REALVALUE").trimmed());
    else CeAlArm->setValue(field("REALVALUE").trimmed().toLongLong());
    // The days before are loaded only for the two date ways, the only ways where "before" can be
    // chosen.
    if (before && (*way == AlarmWay::Days || *way == AlarmWay::Date))
        CeDay->setValue(field("BEFOREVALUE").trimmed().toLongLong());
    CbAlarm->setChecked(field("ALARMFREE").trimmed() == QLatin1String("1"));
    // The rule is now tied to the vehicle listed, its name as loaded, and the row version read
    // with it. A later save or delete passes that version.
    m_loadedCar = m_shownCar;
    m_loadedName = EdAlarmName->text().trimmed();
    m_loadedVersion = GridCarAlarm->model()->rowVersion(row);
}

AlarmRuleInput TFmCarAlarm::input() const {
    AlarmRuleInput in;
    // With no way chosen, the input is treated as way 0.
    in.way = AlarmWay(std::max(0, RgAlarm->itemIndex()));
    in.before = RgGiJun->itemIndex() == 0;
    in.baseMileage = CeGiJunMile->value();
    in.baseDate = DeGiJunDate->dateText();
    in.value = CeAlArm->value();
    in.date = DeAlarm->dateText();
    // The days count only for "before"; otherwise they are written as 0.
    in.daysBefore = in.before ? CeDay->value() : 0;
    in.released = CbAlarm->isChecked();
    return in;
}

void TFmCarAlarm::btnSaveClick() {
    GridAlarm->close();
    const QString name = EdAlarmName->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, QStringLiteral("알람명칭이 누락이 되어 있습니다."));
        EdAlarmName->setFocus();
        return;
    }
    const AlarmRuleInput in = input();
    if (in.way == AlarmWay::Days && !DeGiJunDate->isValidDate()) {
        MessageBox::information(this, QStringLiteral("기준일자를 바르게 입력하세요"));
        DeGiJunDate->setFocus();
        return;
    }
    if (in.way == AlarmWay::Date && !DeAlarm->isValidDate()) {
        MessageBox::information(this, QStringLiteral("발생일자를 바르게 입력하세요"));
        DeAlarm->setFocus();
        return;
    }
    // Negative numbers and any input MakeAlarmRule rejects stop here, before any write. The write
    // builds the rule again after its base mileage may have changed.
    if (in.value < 0 || in.baseMileage < 0 || in.daysBefore < 0 || !MakeAlarmRule(in)) {
        MessageBox::information(this, QStringLiteral("알람값을 바르게 입력하세요"));
        CeAlArm->setFocus();
        return;
    }
    if (CbAllSave->isChecked()) {
        saveAll(name);
        return;
    }
    // A loaded rule is saved to the vehicle it came from. carMoved forgets it once the list leaves
    // that vehicle.
    const QString car = m_loadedCar.isEmpty() ? CurrentCarNo() : m_loadedCar;
    if (car.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량을 먼저 선택하세요."));
        return;
    }
    const bool useNow = CbGiJun->isVisible() && CbGiJun->isChecked();
    // The rule loaded into the inputs is written only as it was loaded.
    const qz::db::RowVersion loaded = car == m_loadedCar && name == m_loadedName ? m_loadedVersion : qz::db::RowVersion{};
    qz::db::RowVersion written;
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, failMessage())
                           .whenConnectionLost(saveLost())
                           .afterCommit([this, car, name] {
                               // The rules are read again only if the saved vehicle is still the
                               // one listed. The cursor goes to the saved name.
                               if (car == m_shownCar) openRules();
                               GridCarAlarm->locateKey(name);
                           })
                           .run([&] {
                               AlarmRuleInput rule = in;
                               // The base is the saved vehicle's own mileage as it stands now.
                               if (useNow && in.way == AlarmWay::Distance)
                                   rule.baseMileage = ReadCurrentMileage(DM->AdoConnR, car);
                               const std::optional<AlarmRuleRow> row = MakeAlarmRule(rule);
                               if (!row) throw std::runtime_error("alarm rule out of range");
                               SetAlarmRule(DM->AdoConnR, car, name, loaded, *row, CurrentUserId);
                               written = qz::db::WrittenVersion(DM->AdoConnR);
                           });
    // If the list moved to another vehicle during the save, the inputs no longer stand for what
    // was written, so nothing is recorded.
    if (!saved || car != CurrentCarNo()) return;
    // The inputs stand for the rule as this save left it: the next save of it is this window's own.
    m_loadedCar = car;
    m_loadedName = name;
    m_loadedVersion = written;
}

void TFmCarAlarm::saveAll(const QString &name) {
    const AlarmRuleInput in = input();
    const bool useNow = CbGiJun->isVisible() && CbGiJun->isChecked();
    // Every registered vehicle, those the list hides as out of use too: the box only
    // shortens the list. A user who sees only his own rows reaches only his own vehicles.
    const QString owner = ListOwner();
    qz::db::RowVersion written;
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, failMessage())
                           .whenConnectionLost(saveLost())
                           .afterCommit([this] { openRules(); })
                           .run([&] {
                               qz::db::Query cars(DM->AdoConnR);
                               // false asks for every vehicle, whatever the in-use box says. The
                               // owner restricts the list to the user's own vehicles when the user
                               // sees only those.
                               ReadAlarmVehicleList(cars, false, owner);
                               for (int r = 0; r < cars.rowCount(); ++r) {
                                   const QString car = cars.at(r, 0).asText().trimmed();
                                   AlarmRuleInput rule = in;
                                   rule.zeroBaseAsText = true;
                                   // With the tick set, each vehicle gets its own current mileage
                                   // as its base, not the loaded vehicle's.
                                   if (useNow && in.way == AlarmWay::Distance)
                                       rule.baseMileage = ReadCurrentMileage(DM->AdoConnR, car);
                                   const std::optional<AlarmRuleRow> row = MakeAlarmRule(rule);
                                   if (!row) throw std::runtime_error("alarm rule out of range");
                                   // Every vehicle's rule of the name, as it is now: no rule was loaded for them.
                                   SetAlarmRule(DM->AdoConnR, car, name, qz::db::RowVersion{}, *row, CurrentUserId);
                               }
                               written = qz::db::WrittenVersion(DM->AdoConnR);
                           });
    // A failure has already been reported by the guard, and the loaded version is left as it was.
    if (!saved) return;
    // The rule loaded into the inputs, one of those written, is now as this save left it.
    if (name == m_loadedName && !m_loadedCar.isEmpty()) m_loadedVersion = written;
    MessageBox::information(this, QStringLiteral("전체 차량에 대해서 저장을 하였습니다."));
}

void TFmCarAlarm::BtnDelClick() {
    if (!QyCarAlarm.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    // The question comes before the check that a row exists, so an empty list is reported only
    // after the user agrees.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (GridCarAlarm->rowCount() == 0 || !GridCarAlarm->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString name = GridCarAlarm->currentKey();
    // The rule belongs to the vehicle whose rules are listed, m_shownCar, which can differ from a
    // loaded rule's vehicle.
    const QString car = m_shownCar;
    // The rule as the list shows it: a change made on another PC since is not deleted unseen.
    const qz::db::RowVersion shown = GridCarAlarm->model()->rowVersion(GridCarAlarm->currentRow());
    const bool deleted = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .afterCommit([this] { openRules(); })
                             .run([&] { DeleteAlarmRule(DM->AdoConnR, car, name, shown); });
    // If the deleted rule was the loaded one, it is forgotten, so the next save passes no version
    // of a removed row.
    if (deleted && car == m_loadedCar && name == m_loadedName) forgetLoadedRule();
}

void TFmCarAlarm::BtnClearClick() {
    EdAlarmName->clear();
    CeGiJunMile->setValue(0);
    DeGiJunDate->clearDate();
    CeAlArm->setValue(0);
    DeAlarm->clearDate();
    CeDay->setValue(0);
    CbGiJun->setChecked(false);
    CbAlarm->setChecked(false);
    // The way and the "before" choice are kept. Forgetting the loaded rule makes the next save
    // target the vehicle the list shows.
    forgetLoadedRule();
}
