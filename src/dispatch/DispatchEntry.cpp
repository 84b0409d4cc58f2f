/*
 * A panel for typing one dispatch row (CarMile), shown by two hosts: the daily window, which adds
 * and clears rows, and the record editor, which changes only the row it opened and also shows the
 * start day. The constructor builds the fields, chains them for Enter and Tab, attaches the
 * client, vehicle and partner pick lists, and hooks the money fields, whose leave handlers
 * recompute VAT, collected amount and receivable. Two floating panels settle collection and
 * payment into the fields, and nothing is stored until a save. m_loading keeps program-made
 * changes out of the dirty tracking. SaveEntry checks the fields and the client, applies the money
 * rules, writes in a guarded transaction, and updates the fields and the loaded version after the
 * commit.
 */
#include "dispatch/DispatchEntry.h"

#include "data/dispatch/ClientCheck.h"
#include "data/dispatch/EntryLists.h"
#include "dispatch/DispatchRights.h"
#include "platform/db/DbError.h"
#include "platform/os/Profile.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/ConnectionProbe.h"
#include "app/WindowOpen.h"
#include "app/LoginState.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Runs a function of the panel on an event of one of its controls (leaving a
// field, a key the kit's navigation leaves alone).
class EventHook : public QObject {
public:
    // The hook is a child of the watched widget, so it is destroyed with that widget. It installs
    // itself as the widget's filter as soon as it is built.
    EventHook(QWidget *target, std::function<bool(QEvent *)> fn) : QObject(target), m_fn(std::move(fn)) {
        target->installEventFilter(this);
    }

protected:
    // Whatever the function returns decides whether the event is swallowed. The watched object
    // itself is not passed on.
    bool eventFilter(QObject *, QEvent *event) override { return m_fn(event); }

private:
    std::function<bool(QEvent *)> m_fn;
};

// The handler runs on every focus loss and always lets the event through. The returned hook is
// kept in m_hooks so the destructor can delete it before the fields go.
QObject *onLeave(QWidget *w, std::function<void()> fn) {
    return new EventHook(w, [fn = std::move(fn)](QEvent *e) {
        if (e->type() == QEvent::FocusOut) fn();
        return false;
    });
}

// Fields set by the program are not the user's changes.
class Loading {
public:
    // Sets the flag for its scope and restores the value it found. Nested scopes therefore leave
    // the flag set until the outermost one ends.
    explicit Loading(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Loading() { m_flag = m_was; }

private:
    bool &m_flag;
    bool m_was;
};

// This settings file holds the "hide unused vehicles" choice that the constructor reads and
// CbMiSaYongClick writes.
QString kelmIni() { return TDM::SettingsFile(QStringLiteral("KELM.INI")); }

// A field with a small button after it.
QWidget *withButton(QWidget *parent, QWidget *field, QToolButton *button) {
    auto *box = new QWidget(parent);
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    lay->addWidget(field, 1);
    lay->addWidget(button);
    return box;
}

// A pick list's statement for this search: set anew only when it changed, else bound again.
void useStatement(qz::db::Query &q, const qz::db::BoundSql &s) {
    // When the statement text differs, the whole statement is applied to the query. When it is the
    // same, only its values are bound again.
    if (q.sql() != s.sql()) s.applyTo(q);
    else s.bindTo(q);
}

// The vehicle and partner lists exist twice (on the shown edits and on hidden
// second edits).
void setUpVehicleList(qz::ui::PickList *list, QCheckBox *inUseOnly) {
    // Starts with the statement that includes unused vehicles. The before-search hook rebuilds it
    // from the box at every search, so a tick takes effect on the next search without rebuilding
    // the list.
    list->setSql(EntryVehiclePickSql(false));
    list->setBeforeSearch([inUseOnly](qz::db::Query &q) {
        // Vehicles marked as not in use stay out while the box is ticked.
        useStatement(q, EntryVehiclePickSql(inUseOnly->isChecked()));
        // Returning true lets the search go ahead.
        return true;
    });
    list->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("차량번호"), 110),
                      GridColumn::text(QStringLiteral("CARNAME"), QStringLiteral("차  명"), 100),
                      GridColumn::text(QStringLiteral("CARJU"), QStringLiteral("기 사"), 70),
                      GridColumn::text(QStringLiteral("WORKSPOT"), QStringLiteral("근무지"), 100),
                      GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 100)});
    list->setFailMessage(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
    list->setHint(QStringLiteral("선  택  : 더블클릭, 엔터키,     취 소: Esc키"));
}

void setUpPartnerList(qz::ui::PickList *list) {
    list->setSql(EntryPartnerPickSql());
    list->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("협력사명"), 180),
                      GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 110)});
}

} // namespace

QString TDispatchEntry::SaveFailedMessage() {
    return QStringLiteral("등록이 안된 거래처명를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r"
                          "만약 등록이 안된 거래처인 경우 먼저 거래처 등록 메뉴에서 거래처를 등록하세요.");
}

QString TDispatchEntry::RowGoneMessage() {
    return QStringLiteral("불러온자료가 다른 사용자에 의해 삭제되었거나 찾을 수 없습니다. 다시 자료를 불러오세요.");
}

QString TDispatchEntry::OwnRowsMessage() { return QStringLiteral("자신이 배차한 건에 대해서만 수정 할 수 있습니다."); }

// A user sees only their own rows unless SeeAllUsers is set or their grade is A.
bool TDispatchEntry::SeesOnlyOwnRows() { return !SeeAllUsers && CurrentUserGrade != GradeA(); }

TDispatchEntry::TDispatchEntry(EntryHost host, QWidget *parent)
    : QWidget(parent), QyTemp(DM->AdoConnR), m_host(host) {
    setObjectName(QStringLiteral("Panel3"));
    // The work time box offers the classes as stored, keeping the one chosen.
    new qz::ui::TableWatch(this, {u"CARGUBUN"}, [this] { RefillJobTime(); });
    // The windows that hold this panel (the daily window, the record editor) show the
    // same rows: a reconnect made by one of them is no reason for the other to read again.
    qz::ui::TableWatch::shareReconnects(this, QStringLiteral("dispatch entry"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    buildFields(grid);

    m_buttons = new QVBoxLayout;
    btnASave = new QPushButton(QStringLiteral("추가 저장(&S)"), this);
    btnASave->setObjectName(QStringLiteral("btnASave"));
    BtnESave = new QPushButton(QStringLiteral("수정 저장(&A)"), this);
    BtnESave->setObjectName(QStringLiteral("BtnESave"));
    BtnClear = new QPushButton(QStringLiteral("화면지우기(&E)"), this);
    BtnClear->setObjectName(QStringLiteral("BtnClear"));
    for (QPushButton *b : {btnASave, BtnESave, BtnClear}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        m_buttons->addWidget(b);
    }
    // Only the change button is left in the editor, so a second row cannot be added or the fields
    // cleared there.
    if (m_host == EntryHost::RecordEditor) {
        // The editor only changes the row it was opened for.
        btnASave->hide();
        BtnClear->hide();
    }

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(grid, 1);
    lay->addLayout(m_buttons);

    buildPanels();
    buildLookups();
    installKeys();
    // These builders use the widgets that buildFields made, so it must run first. watchChanges
    // comes last, so filling the fields during construction does not count as a user's change.
    watchChanges();

    // Each leave hook is kept in m_hooks so the destructor can remove it before the money fields
    // are destroyed.
    m_hooks.emplace_back(onLeave(ceReqKeum, [this] { ceReqKeumExit(); }));
    m_hooks.emplace_back(onLeave(ceVat, [this] { ceVatExit(); }));
    m_hooks.emplace_back(onLeave(ceSuKeum, [this] { ceSuKeumExit(); }));
    connect(cbVat, &QCheckBox::clicked, this, &TDispatchEntry::cbVatClick);
    connect(cbPayVat, &QCheckBox::clicked, this, &TDispatchEntry::cbPayVatClick);
    connect(sbSuKeum, &QToolButton::clicked, this, &TDispatchEntry::sbSuKeumClick);
    connect(sbPay, &QToolButton::clicked, this, &TDispatchEntry::sbPayClick);
    connect(btnSuKeumOk, &QPushButton::clicked, this, &TDispatchEntry::btnSuKeumOkClick);
    connect(btnPayOk, &QPushButton::clicked, this, &TDispatchEntry::btnPayOkClick);
    connect(CbMiSaYong, &QCheckBox::clicked, this, &TDispatchEntry::CbMiSaYongClick);
    connect(Sb_AsGoJang, &QToolButton::clicked, this, &TDispatchEntry::Sb_AsGoJangClick);
    connect(BtnClear, &QPushButton::clicked, this, &TDispatchEntry::BtnClearClick);

    // The box is ticked only when the stored value is exactly "YES". A missing entry defaults to
    // "NO", and any other text also leaves it unticked.
    CbMiSaYong->setChecked(qz::os::Profile::readString(kelmIni(), QStringLiteral("VESK"), QStringLiteral("MISAYOUG"),
                                                       QStringLiteral("NO")) == QLatin1String("YES"));
    // The editor hides the box, but its stored state still filters both vehicle lists through
    // their before-search hooks.
    if (m_host == EntryHost::RecordEditor) CbMiSaYong->hide();
}

TDispatchEntry::~TDispatchEntry() {
    // The fields go after this panel's members, and one that has the focus leaves it as
    // it goes: no hook may run a handler of the panel (or touch a field gone before it).
    for (const QPointer<QObject> &hook : m_hooks) delete hook.data();
}

void TDispatchEntry::buildFields(QGridLayout *grid) {
    // A limit of 0 leaves the edit without a byte limit, as the hidden key fields use it.
    auto line = [this](const char16_t *name, int bytes) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf16(name));
        if (bytes > 0) qz::ui::limitBytes(e, bytes);
        return e;
    };
    auto money = [this](const char16_t *name) {
        auto *e = new qz::ui::MoneyEdit(this);
        e->setObjectName(QString::fromUtf16(name));
        e->setNegativeAllowed(true);
        return e;
    };
    auto date = [this](const char16_t *name) {
        auto *e = new qz::ui::DateEdit(this);
        e->setObjectName(QString::fromUtf16(name));
        return e;
    };
    // Logical column col puts its label in grid column 2·col and its field in 2·col+1. For
    // example, col 2 gives label 4 and field 5, which is why the stretches below are set on
    // columns 1, 3 and 5.
    auto place = [this, grid](int row, int col, const char16_t *label, QWidget *w, int span = 1) {
        if (label) grid->addWidget(new QLabel(QString::fromUtf16(label), this), row, col * 2);
        grid->addWidget(w, row, col * 2 + 1, 1, span);
    };

    // Created in the order Enter walks through them.
    DeStartDay = date(u"DeStartDay");
    // The box is not added to the grid here.
    CbMiSaYong = new QCheckBox(QStringLiteral("미사용 차량 표시 안함"), this);
    CbMiSaYong->setObjectName(QStringLiteral("CbMiSaYong"));

    EdEnterName = line(u"EdEnterName", 40);
    edTon = line(u"edTon", 30);
    cbJobTime = NamedCombo(this, QStringLiteral("cbJobTime"));
    cbJobTime->setEditable(true);
    cbJobTime->setInsertPolicy(QComboBox::NoInsert);
    cbJobTime->setMaxVisibleItems(20);
    qz::ui::limitBytes(cbJobTime->lineEdit(), 30);
    Sb_AsGoJang = new QToolButton(this);
    Sb_AsGoJang->setObjectName(QStringLiteral("Sb_AsGoJang"));
    Sb_AsGoJang->setText(QStringLiteral("..."));
    Sb_AsGoJang->setToolTip(QStringLiteral("작업시간 등록"));
    Sb_AsGoJang->setFocusPolicy(Qt::NoFocus);
    EdJobSpot = line(u"EdJobSpot", 30);
    EdJobDetail = line(u"EdJobDetail", 100);
    EdCarNo = line(u"EdCarNo", 30);
    edWorkMan = line(u"edWorkMan", 20);   // CarMile.WORKMAN holds 20

    ceReqKeum = money(u"ceReqKeum");
    cbVat = new QCheckBox(QStringLiteral("부 가 세"), this);
    cbVat->setObjectName(QStringLiteral("cbVat"));
    ceVat = money(u"ceVat");
    ceSuKeum = money(u"ceSuKeum");
    ceMisuKeum = money(u"ceMisuKeum");
    ceMisuKeum->setReadOnly(true);
    ceMisuKeum->setFocusPolicy(Qt::ClickFocus);   // computed: Enter passes it by
    cePayKeum = money(u"cePayKeum");
    cbPayKeumYN = NamedCombo(this, QStringLiteral("cbPayKeumYN"));
    // Two items: the paid mark and an empty one. Index -1 shows neither, and EntryRow stores an
    // empty PayYn for it.
    cbPayKeumYN->addItems({PaidMark(), QString()});
    cbPayKeumYN->setCurrentIndex(-1);
    ceReqFee = money(u"ceReqFee");
    deSuday = date(u"deSuday");
    dePayDay = date(u"dePayDay");
    edBalju = line(u"edBalju", 30);
    deMyungDay = date(u"deMyungDay");
    deTaxDay = date(u"deTaxDay");
    edSmBigo = line(u"edSmBigo", 30);
    MmSuri = new qz::ui::MemoEdit(this);
    MmSuri->setObjectName(QStringLiteral("MmSuri"));
    MmSuri->setFont(qz::ui::Fonts::gulimChe(12));
    MmSuri->setLimits(3, 50, 150);   // and three lines high

    // The hidden fields carry what the row needs but the form does not show: the loaded row's id
    // (read by LoadedId and panelMayOpen), the client code, the cash amounts, the unpaid part and
    // the payable-VAT mark.
    edSeqNo = line(u"edSeqNo", 0);
    edEnterNameCode = line(u"edEnterNameCode", 0);
    edWorkMan_1 = line(u"edWorkMan_1", 20);
    edCarNo_1 = line(u"edCarNo_1", 30);
    edBalju_1 = line(u"edBalju_1", 30);
    ceCashKeum = money(u"ceCashKeum");
    ceCashFee = money(u"ceCashFee");
    ceUnpayKeum = money(u"ceUnpayKeum");
    cbPayVat = new QCheckBox(QStringLiteral("Vat"), this);
    cbPayVat->setObjectName(QStringLiteral("cbPayVat"));
    auto smallButton = [this](const char16_t *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromUtf16(name));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    sbSuKeum = smallButton(u"sbSuKeum");
    sbPay = smallButton(u"sbPay");
    for (QWidget *w : std::initializer_list<QWidget *>{edSeqNo, edEnterNameCode, edWorkMan_1, edCarNo_1, edBalju_1,
                                                        ceCashKeum, ceCashFee, ceUnpayKeum, cbPayVat, sbSuKeum, sbPay})
        w->hide();

    int top = 0;
    // The editor places the start day on row 0 and shifts every other field down one row.
    if (m_host == EntryHost::RecordEditor) {
        place(0, 0, u"차량 배차일", DeStartDay);
        top = 1;
    }
    place(top + 0, 0, u"거래처명", EdEnterName);
    place(top + 1, 0, u"톤    수", edTon);
    place(top + 2, 0, u"작업시간", withButton(this, cbJobTime, Sb_AsGoJang));
    place(top + 3, 0, u"작업장소", EdJobSpot);
    place(top + 4, 0, u"작업내용", EdJobDetail);
    place(top + 5, 0, u"차량번호", EdCarNo);
    place(top + 6, 0, u"기    사", edWorkMan);
    place(top + 0, 1, u"청구금액", ceReqKeum);
    place(top + 1, 1, nullptr, cbVat);
    place(top + 2, 1, u"세    액", ceVat);
    place(top + 3, 1, u"수 금 액", withButton(this, ceSuKeum, sbSuKeum));
    place(top + 4, 1, u"미 수 금", ceMisuKeum);
    place(top + 5, 1, u"지급금액", withButton(this, cePayKeum, sbPay));
    place(top + 6, 1, u"지급완료", cbPayKeumYN);
    place(top + 0, 2, u"수 수 료", ceReqFee);
    place(top + 1, 2, u"수금일자", deSuday);
    place(top + 2, 2, u"지급일자", dePayDay);
    place(top + 3, 2, u"협력사명", edBalju);
    place(top + 4, 2, u"명세서", deMyungDay);
    place(top + 5, 2, u"계산서", deTaxDay);
    place(top + 6, 2, u"비고", edSmBigo);
    place(top + 7, 0, u"메    모", MmSuri, 5);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);

    // Enter and Tab walk the fields in this order.
    QList<QWidget *> order{EdEnterName, edTon, cbJobTime, EdJobSpot, EdJobDetail,
                           EdCarNo, edWorkMan, ceReqKeum, cbVat, ceVat, ceSuKeum, cePayKeum, cbPayKeumYN, ceReqFee,
                           deSuday, dePayDay, edBalju, deMyungDay, deTaxDay, edSmBigo, MmSuri};
    if (m_host == EntryHost::RecordEditor) order.prepend(DeStartDay);
    // Each field is chained to the next one. In the editor, DeStartDay starts the chain.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void TDispatchEntry::buildPanels() {
    // One form for both: a choice of two, an optional row (the amount), "확 인" and the notes.
    auto panel = [this](const char16_t *name, const char16_t *title, QRadioButton *&done, const char16_t *doneText,
                        QRadioButton *&cancel, const char16_t *cancelText, QWidget *amountRow, QPushButton *&ok) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QString::fromUtf16(name));
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setAutoFillBackground(true);
        auto *choice = new QGroupBox(QString::fromUtf16(title), frame);
        done = new QRadioButton(QString::fromUtf16(doneText), choice);
        cancel = new QRadioButton(QString::fromUtf16(cancelText), choice);
        auto *choices = new QHBoxLayout(choice);
        choices->addWidget(done);
        choices->addWidget(cancel);
        ok = new QPushButton(QStringLiteral("확 인"), frame);
        ok->setAutoDefault(false);
        auto *lay = new QVBoxLayout(frame);
        lay->addWidget(choice);
        // The amount row is created under the panel, then moved into the frame so it is laid out
        // with the choice and the button.
        if (amountRow) {
            amountRow->setParent(frame);
            lay->addWidget(amountRow);
        }
        lay->addWidget(ok);
        lay->addWidget(new QLabel(QStringLiteral("※저장을 해야 적용됩니다."), frame));
        lay->addWidget(new QLabel(QStringLiteral("취소: ESC키"), frame));
        frame->adjustSize();
        // The panels stay hidden until showPanel places them beside their field.
        frame->hide();
        return frame;
    };

    auto *amountRow = new QWidget(this);
    ceSuMoney = new qz::ui::MoneyEdit(amountRow);
    ceSuMoney->setObjectName(QStringLiteral("ceSuMoney"));
    ceSuMoney->setNegativeAllowed(true);
    {
        auto *lay = new QHBoxLayout(amountRow);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new QLabel(QStringLiteral("수금액"), amountRow));
        lay->addWidget(ceSuMoney, 1);
    }
    plSuKeum = panel(u"plSuKeum", u"수금여부", rbSuKeumDone, u"수금완료", rbSuKeumCancel, u"수금취소", amountRow,
                     btnSuKeumOk);
    plPay = panel(u"plPay", u"지급여부", rbPayDone, u"지급완료", rbPayCancel, u"지급취소", nullptr, btnPayOk);
    rbSuKeumDone->setObjectName(QStringLiteral("rbSuKeumDone"));
    rbSuKeumCancel->setObjectName(QStringLiteral("rbSuKeumCancel"));
    rbPayDone->setObjectName(QStringLiteral("rbPayDone"));
    rbPayCancel->setObjectName(QStringLiteral("rbPayCancel"));
    btnSuKeumOk->setObjectName(QStringLiteral("btnSuKeumOk"));
    btnPayOk->setObjectName(QStringLiteral("btnPayOk"));

    // Enter in the amount confirms.
    qz::ui::KeyNavOptions amountKeys;
    // Enter in the amount confirms, just like pressing "확 인".
    amountKeys.onEnter = [this] {
        btnSuKeumOkClick();
        return true;
    };
    qz::ui::KeyNav::install(ceSuMoney, amountKeys);
    QPointer<TDispatchEntry> self(this);
    // Escape closes whichever panel is open. HidePanels returns true only when one was open. The
    // QPointer keeps the form's handler from touching this panel once it has been destroyed.
    qz::ui::KeyNav::addEscapeHandler(qz::ui::formOf(this), [self] { return self && self->HidePanels(); });
}

void TDispatchEntry::buildLookups() {
    ClientLookup = new qz::ui::PickList(EdEnterName, DM->AdoConnR, this);
    ClientLookup->setSql(EntryClientPickSql());
    ClientLookup->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("거래처명"), 180),
                              GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 110)});
    connect(ClientLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        // The client list's CarNo column holds the name, and CustNo goes into the hidden code
        // field. SaveEntry later looks the code up again from the name.
        EdEnterName->setText(row.text(QStringLiteral("CarNo")));
        edEnterNameCode->setText(row.text(QStringLiteral("CustNo")));
        edTon->setFocus();
    });
    connect(ClientLookup, &qz::ui::PickList::nothingFound, this, [this](const QString &typed) {
        // An empty search and a failed match get different messages, both pointing to client
        // registration.
        MessageBox::information(this, typed.isEmpty()
                                          ? QStringLiteral("거래처명을 '기초자료->거래처등록' 에서 등록하여 사용하세요.")
                                          : QStringLiteral("해당 거래처명을 찾을 수 없습니다. '거래처등록' 에서 등록후 사용하세요."));
    });
    QAction *clientButton =
        EdEnterName->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    clientButton->setObjectName(QStringLiteral("EdEnterNameButton"));
    // The trailing icon on the client field starts the same search as the list.
    connect(clientButton, &QAction::triggered, this, [this] { ClientLookup->search(); });

    VehicleLookup = new qz::ui::PickList(EdCarNo, DM->AdoConnR, this);
    setUpVehicleList(VehicleLookup, CbMiSaYong);
    connect(VehicleLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarNo->setText(row.text(QStringLiteral("CarNo")));
        // When the vehicle has a driver, that name fills the driver field and focus skips to the
        // billed amount. When it has none, focus goes to the driver field so one can be typed.
        const QString owner = row.text(QStringLiteral("CarJu")).trimmed();
        if (owner.isEmpty()) {
            edWorkMan->setFocus();
            return;
        }
        edWorkMan->setText(owner);
        ceReqKeum->setFocus();
    });
    // When nothing is found, focus moves on to the driver field, leaving the typed number in
    // place.
    connect(VehicleLookup, &qz::ui::PickList::nothingFound, this, [this] { edWorkMan->setFocus(); });

    PartnerLookup = new qz::ui::PickList(edBalju, DM->AdoConnR, this);
    setUpPartnerList(PartnerLookup);
    connect(PartnerLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        edBalju->setText(row.text(QStringLiteral("CarNo")));
        deMyungDay->setFocus();
    });
    connect(PartnerLookup, &qz::ui::PickList::nothingFound, this, [this] { deMyungDay->setFocus(); });

    // The second edits are never shown; their lists are kept for a window that may
    // show them. A pick fills the second edit and the row's own field.
    OperatorLookup = new qz::ui::PickList(edWorkMan_1, DM->AdoConnR, this);
    // DispatchRowOwner is read again at every search, so a change of owner reaches the next
    // search.
    OperatorLookup->setSql(EntryOperatorPickSql(DispatchRowOwner()));
    OperatorLookup->setBeforeSearch([](qz::db::Query &q) {
        useStatement(q, EntryOperatorPickSql(DispatchRowOwner()));
        return true;
    });
    OperatorLookup->setColumns({GridColumn::text(QStringLiteral("Name"), QStringLiteral("기사"), 90),
                                GridColumn::text(QStringLiteral("SCode"), QStringLiteral("코드"), 50)});
    connect(OperatorLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        edWorkMan_1->setText(row.text(QStringLiteral("Name")));
        edWorkMan->setText(row.text(QStringLiteral("Name")));
    });

    VehicleLookup_1 = new qz::ui::PickList(edCarNo_1, DM->AdoConnR, this);
    setUpVehicleList(VehicleLookup_1, CbMiSaYong);
    // A pick in a hidden second list also fills the shown field, so the row takes the value either
    // way.
    connect(VehicleLookup_1, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        edCarNo_1->setText(row.text(QStringLiteral("CarNo")));
        EdCarNo->setText(row.text(QStringLiteral("CarNo")));
    });

    PartnerLookup_1 = new qz::ui::PickList(edBalju_1, DM->AdoConnR, this);
    setUpPartnerList(PartnerLookup_1);
    connect(PartnerLookup_1, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        edBalju_1->setText(row.text(QStringLiteral("CarNo")));
        edBalju->setText(row.text(QStringLiteral("CarNo")));
    });
}

void TDispatchEntry::installKeys() {
    for (QWidget *w : std::initializer_list<QWidget *>{DeStartDay, edTon, EdJobSpot, EdJobDetail, edWorkMan, ceReqKeum,
                                                        cbVat, ceVat, ceSuKeum, cePayKeum, cbPayKeumYN, ceReqFee,
                                                        deSuday, dePayDay, deMyungDay, deTaxDay, edSmBigo})
        qz::ui::KeyNav::install(w);

    // "작업시간": Enter on an empty box opens its list; F1 opens it too.
    qz::ui::KeyNavOptions jobKeys;
    jobKeys.onEnter = [this] {
        // Returning false leaves Enter to normal navigation when the list is already open or the
        // box has text. Only an empty, closed box opens its list.
        if (cbJobTime->view()->isVisible() || !cbJobTime->currentText().isEmpty()) return false;
        cbJobTime->showPopup();
        return true;
    };
    qz::ui::KeyNav::install(cbJobTime, jobKeys);
    m_hooks.emplace_back(new EventHook(cbJobTime->lineEdit(), [this](QEvent *e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Only F1 without Shift opens the list. Shift+F1 and every other key pass on to the edit.
        if (k->key() != Qt::Key_F1 || (k->modifiers() & Qt::ShiftModifier)) return false;
        cbJobTime->showPopup();
        return true;
    }));

    // The memo leaves back to the remark field, or forward to the host's save button.
    MmSuri->setLeaveTargets(edSmBigo, leaveForward());
}

QWidget *TDispatchEntry::leaveForward() const {
    // The forward target is the save button this host shows: change in the editor, add in the
    // daily window.
    return m_host == EntryHost::RecordEditor ? BtnESave : btnASave;
}

void TDispatchEntry::watchChanges() {
    // Builds one slot per field that captures that field, so markDirty learns which field changed.
    const auto changed = [this](QWidget *field) { return [this, field] { markDirty(field); }; };
    for (QLineEdit *e : {EdEnterName, edTon, EdJobSpot, EdJobDetail, EdCarNo, edWorkMan, edBalju, edSmBigo})
        connect(e, &QLineEdit::textChanged, this, changed(e));
    for (qz::ui::MoneyEdit *e : {ceReqKeum, ceVat, ceSuKeum, ceMisuKeum, cePayKeum, ceReqFee, ceUnpayKeum})
        connect(e, &qz::ui::MoneyEdit::valueChanged, this, changed(e));
    QList<qz::ui::DateEdit *> dates{deSuday, dePayDay, deMyungDay, deTaxDay};
    // In the daily window the day edit is the day searched, not part of the row being typed.
    if (m_host == EntryHost::RecordEditor) dates << DeStartDay;
    for (qz::ui::DateEdit *e : dates) connect(e, &QLineEdit::textChanged, this, changed(e));
    connect(cbJobTime, &QComboBox::currentTextChanged, this, changed(cbJobTime));
    connect(cbPayKeumYN, &QComboBox::currentIndexChanged, this, changed(cbPayKeumYN));
    connect(cbVat, &QCheckBox::toggled, this, changed(cbVat));
    connect(cbPayVat, &QCheckBox::toggled, this, changed(cbPayVat));
    connect(MmSuri, &qz::ui::MemoEdit::textChanged, this, changed(MmSuri));
}

void TDispatchEntry::markDirty(QWidget *field) {
    // Changes made while loading are ignored. Otherwise the panel is marked dirty and the field
    // joins m_typed, a set, so a field changed twice is kept once.
    if (m_loading) return;
    m_dirty = true;
    m_typed.insert(field);
}

void TDispatchEntry::LoadRowKeepingTyped(const CarMileRow &row, qint64 id, qz::db::RowVersion version) {
    // What each field typed into holds, put back over the row once it is loaded.
    struct Kept {
        QWidget *field;
        QVariant value;
    };
    QList<Kept> kept;
    // The specific edits are tested before QLineEdit so that each keeps its own value form. A
    // DateEdit, which is also a QLineEdit, keeps its date text, and a money edit keeps its number.
    for (QWidget *f : std::as_const(m_typed)) {
        if (auto *money = qobject_cast<qz::ui::MoneyEdit *>(f)) kept.append({f, money->value()});
        else if (auto *date = qobject_cast<qz::ui::DateEdit *>(f)) kept.append({f, date->dateText()});
        else if (auto *edit = qobject_cast<QLineEdit *>(f)) kept.append({f, edit->text()});
        else if (auto *box = qobject_cast<QComboBox *>(f)) kept.append({f, box->currentText()});
        else if (auto *tick = qobject_cast<QCheckBox *>(f)) kept.append({f, tick->isChecked()});
        else if (auto *memo = qobject_cast<qz::ui::MemoEdit *>(f)) kept.append({f, memo->text()});
    }
    // The put-back runs outside LoadRow's Loading scope. Each restored value that differs from the
    // loaded one therefore marks the panel dirty again.
    LoadRow(row, id, version);
    for (const Kept &k : std::as_const(kept)) {
        if (auto *money = qobject_cast<qz::ui::MoneyEdit *>(k.field)) money->setValue(k.value.toLongLong());
        else if (auto *date = qobject_cast<qz::ui::DateEdit *>(k.field)) date->setDateText(k.value.toString());
        else if (auto *edit = qobject_cast<QLineEdit *>(k.field)) edit->setText(k.value.toString());
        else if (auto *box = qobject_cast<QComboBox *>(k.field)) {
            // An editable box gets its text back. A fixed box selects the matching item, or none
            // (-1) when the item is gone.
            if (box->isEditable()) box->setEditText(k.value.toString());
            else box->setCurrentIndex(box->findText(k.value.toString()));
        } else if (auto *tick = qobject_cast<QCheckBox *>(k.field)) tick->setChecked(k.value.toBool());
        else if (auto *memo = qobject_cast<qz::ui::MemoEdit *>(k.field)) memo->setText(k.value.toString());
    }
}

qint64 TDispatchEntry::LoadedId() const {
    bool ok = false;
    // Gives -1 when the hidden id is empty or not a number, as after ClearFields.
    const qint64 id = edSeqNo->text().trimmed().toLongLong(&ok);
    return ok ? id : -1;
}

void TDispatchEntry::LoadRow(const CarMileRow &r, qint64 id, qz::db::RowVersion version) {
    Loading loading(m_loading);
    m_loadedVersion = version;
    if (m_host == EntryHost::RecordEditor) DeStartDay->setDateText(r.StartDay);
    qz::ui::showText(edSeqNo, QString::number(id));
    qz::ui::showText(EdCarNo, r.CarNo);
    qz::ui::showText(EdEnterName, r.EnterName);
    qz::ui::showText(edEnterNameCode, r.CustCode);
    qz::ui::showText(edTon, r.Ton);
    cbJobTime->setEditText(r.JobTime);
    qz::ui::showText(EdJobSpot, r.JobSpot);
    qz::ui::showText(EdJobDetail, r.JobDetail);
    ceCashKeum->setValue(r.CashKeum);
    ceReqKeum->setValue(r.ReqKeum);
    cePayKeum->setValue(r.PayKeum);
    ceCashFee->setValue(r.CashFee);
    ceReqFee->setValue(r.ReqFee);
    deMyungDay->setDateText(r.MyungDay);
    deTaxDay->setDateText(r.TaxDay);
    qz::ui::showText(edSmBigo, r.SmBigo);
    MmSuri->setText(r.Bigo);
    qz::ui::showText(edWorkMan, r.WorkMan);
    qz::ui::showText(edBalju, r.Baljuch);
    cbVat->setChecked(r.CVat);
    ceVat->setValue(r.VatKeum);
    ceSuKeum->setValue(r.SuKeum);
    ceMisuKeum->setValue(r.MisuKeum);
    deSuday->setDateText(r.SuDay);
    dePayDay->setDateText(r.PayDay);
    // The stored mark is trimmed before matching. An unknown mark leaves index -1, so nothing
    // shows as chosen.
    cbPayKeumYN->setCurrentIndex(cbPayKeumYN->findText(r.PayYn.trimmed()));
    // The row's own unpaid part and payable-VAT mark, so that a save keeps them
    // and no other row's value is carried into it.
    ceUnpayKeum->setValue(r.UnpayKeum);
    cbPayVat->setChecked(r.PayVat);
    // A positive payable preselects "done" in the pay panel. Zero or a negative payable leaves the
    // last choice as it was.
    if (r.PayKeum > 0) rbPayDone->setChecked(true);
    setClean();
    // m_emptied is false after a load and true after ClearFields.
    m_emptied = false;
}

void TDispatchEntry::ClearFields() {
    Loading loading(m_loading);
    // Open panels close first, because they act on fields that are about to be emptied.
    HidePanels();
    // The fields no longer stand for a stored row, so the version that ChangeCarMile would check
    // is reset.
    m_loadedVersion = {};
    // DeStartDay is not cleared: in the daily window it is the day searched, and the next entry
    // keeps it.
    for (QLineEdit *e : {EdEnterName, edEnterNameCode, edSeqNo, edTon, EdJobSpot, EdJobDetail, EdCarNo, edWorkMan,
                         edBalju, edSmBigo, edWorkMan_1, edCarNo_1, edBalju_1})
        e->clear();
    cbJobTime->setEditText(QString());
    for (qz::ui::MoneyEdit *e : {ceReqKeum, ceVat, ceSuKeum, ceMisuKeum, cePayKeum, ceReqFee, ceCashKeum, ceCashFee,
                                 ceUnpayKeum})
        e->setValue(0);
    cbVat->setChecked(false);
    cbPayVat->setChecked(false);
    cbPayKeumYN->setCurrentIndex(-1);
    for (qz::ui::DateEdit *e : {deSuday, dePayDay, deMyungDay, deTaxDay}) e->clearDate();
    MmSuri->setText(QString());
    setClean();
    m_emptied = true;
}

void TDispatchEntry::BtnClearClick() {
    ClearFields();
    EdEnterName->setFocus();
}

CarMileRow TDispatchEntry::EntryRow() const {
    CarMileRow r;
    r.StartDay = DeStartDay->dateText();
    r.EnterName = EdEnterName->text();
    r.CustCode = edEnterNameCode->text();
    r.Ton = edTon->text();
    // For the editable box this is whatever is typed, even text that matches no class.
    r.JobTime = cbJobTime->currentText();
    r.JobSpot = EdJobSpot->text();
    r.JobDetail = EdJobDetail->text();
    r.CarNo = EdCarNo->text();
    r.CashKeum = ceCashKeum->value();
    r.ReqKeum = ceReqKeum->value();
    r.PayKeum = cePayKeum->value();
    r.CashFee = ceCashFee->value();
    r.ReqFee = ceReqFee->value();
    r.Bigo = MmSuri->text();
    // The current user is written as UserNo, whoever made the row before.
    r.UserNo = CurrentUserId;
    r.WorkMan = edWorkMan->text();
    r.Baljuch = edBalju->text();
    r.CVat = cbVat->isChecked();
    r.VatKeum = ceVat->value();
    r.SuKeum = ceSuKeum->value();
    r.MisuKeum = ceMisuKeum->value();
    r.SuDay = deSuday->dateText();
    r.PayDay = dePayDay->dateText();
    r.UnpayKeum = ceUnpayKeum->value();
    r.SmBigo = edSmBigo->text();
    r.PayVat = cbPayVat->isChecked();
    // With nothing chosen, PayYn is stored empty even if the box shows text.
    r.PayYn = cbPayKeumYN->currentIndex() < 0 ? QString() : cbPayKeumYN->currentText();
    r.MyungDay = deMyungDay->dateText();
    r.TaxDay = deTaxDay->dateText();
    return r;
}

void TDispatchEntry::FillJobTimes() {
    Loading loading(m_loading);
    const QStringList times = ReadJobTimes(DM->AdoConnR);
    cbJobTime->clear();
    cbJobTime->addItems(times);
    // The daily window starts with an empty box, the editor on the first class.
    cbJobTime->setCurrentIndex(m_host == EntryHost::RecordEditor && cbJobTime->count() > 0 ? 0 : -1);
}

bool TDispatchEntry::RefillJobTime() {
    // Only a chosen item counts as the class. Its text is read from the list, not from the edit.
    const QString chosen = cbJobTime->currentIndex() < 0 ? QString() : cbJobTime->itemText(cbJobTime->currentIndex());
    // Text typed into the box without choosing a class is the user's, and stays.
    const QString typed = chosen.isEmpty() ? cbJobTime->currentText() : QString();
    // The dirty flag is saved and restored so that refilling and reselecting the class are never
    // taken for the user's typing.
    const bool dirty = m_dirty;
    // When the read fails, guarded returns false, the function returns before anything else is
    // reset, and the box keeps its old items.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { FillJobTimes(); })) return false;   // the box keeps what it had
    Loading loading(m_loading);
    // The chosen class is selected again when it is still listed. Typed text that is no longer
    // listed gives index -1 and is put back as the edit text on the next line.
    cbJobTime->setCurrentIndex(cbJobTime->findText(chosen.isEmpty() ? typed : chosen));
    if (cbJobTime->currentIndex() < 0 && !typed.isEmpty()) cbJobTime->setEditText(typed);
    m_dirty = dirty;
    return true;
}

void TDispatchEntry::setReceivable(qint64 value) { ceMisuKeum->setValue(value); }

void TDispatchEntry::ceReqKeumExit() {
    const qint64 billed = ceReqKeum->value();
    // VAT is recomputed only while the box is ticked. RecalcReceivable returns the collected
    // amount, which may differ from the field, along with the receivable, and both are written
    // back.
    if (cbVat->isChecked()) ceVat->setValue(DispatchVat(billed));
    const Receivable r = RecalcReceivable(billed, ceVat->value(), ceSuKeum->value());
    ceSuKeum->setValue(r.collected);
    setReceivable(r.receivable);
}

void TDispatchEntry::cbVatClick() {
    const qint64 billed = ceReqKeum->value();
    // With nothing billed, a click changes nothing at all, not even the VAT.
    if (billed == 0) return;
    ceVat->setValue(cbVat->isChecked() ? DispatchVat(billed) : 0);
    // The receivable is billed plus VAT minus collected. For example, 100000 billed, no VAT and
    // 30000 collected gives 70000.
    setReceivable(billed + ceVat->value() - ceSuKeum->value());
}

void TDispatchEntry::ceVatExit() {
    const qint64 billed = ceReqKeum->value();
    // While the box is ticked and something is billed, a VAT typed by hand is replaced by the
    // computed one.
    if (billed != 0 && cbVat->isChecked() && ceVat->value() != DispatchVat(billed)) ceVat->setValue(DispatchVat(billed));
    const Receivable r = RecalcReceivable(billed, ceVat->value(), ceSuKeum->value());
    ceSuKeum->setValue(r.collected);
    setReceivable(r.receivable);
}

void TDispatchEntry::ceSuKeumExit() {
    const qint64 billed = ceReqKeum->value();
    // With nothing billed, the receivable keeps its value.
    if (billed != 0) setReceivable(billed + ceVat->value() - ceSuKeum->value());
}

void TDispatchEntry::cbPayVatClick() {
    const qint64 billed = ceReqKeum->value();
    if (billed == 0) return;
    // A negative bill empties both the paid and the unpaid amount, whatever the tick.
    if (billed < 0) {
        // Nothing is payable on a negative bill.
        cePayKeum->setValue(0);
        ceUnpayKeum->setValue(0);
        return;
    }
    qint64 payable = billed - ceReqFee->value();
    // Payable is billed minus fee, plus VAT when ticked: the shown VAT if positive, else the
    // computed one. For example, 100000 billed, fee 10000 and VAT 10000 give 100000. The result
    // goes into the paid amount when it is nonzero, else into the unpaid part.
    if (cbPayVat->isChecked()) payable += ceVat->value() > 0 ? ceVat->value() : DispatchVat(billed);
    (cePayKeum->value() != 0 ? cePayKeum : ceUnpayKeum)->setValue(payable);
}

bool TDispatchEntry::PanelOpen() const { return !plSuKeum->isHidden() || !plPay->isHidden(); }

bool TDispatchEntry::RefusedWhilePanelOpen() {
    // Tells the user which panel to close and returns true. Returns false when neither is open.
    if (!plSuKeum->isHidden()) MessageBox::information(this, QStringLiteral("수금창을 닫아주세요."));
    else if (!plPay->isHidden()) MessageBox::information(this, QStringLiteral("지급창을 닫아주세요."));
    else return false;
    return true;
}

bool TDispatchEntry::HidePanels() {
    const bool open = PanelOpen();
    plSuKeum->hide();
    plPay->hide();
    return open;
}

bool TDispatchEntry::panelMayOpen(QFrame *other, const QString &notLoadedMessage) {
    // The host's list check runs first. When it returns false, the panel is refused without a
    // message from here.
    if (m_panelHost.listOpen && !m_panelHost.listOpen()) return false;
    // The other panel closes, so at most one shows at a time.
    other->hide();
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    if (EdEnterName->text().trimmed().isEmpty()) return refuse(QStringLiteral("거래처명이 비어있습니다."), EdEnterName);
    if (!DeStartDay->isValidDate()) return refuse(QStringLiteral("배차일자를 바르게 입력하세요"), DeStartDay);
    if (m_panelHost.currentId) {
        // The fields must hold the list's current row (or a new entry).
        const qint64 current = m_panelHost.currentId();
        const QString loaded = edSeqNo->text().trimmed();
        // Refused only when the list has a current row, the fields hold a loaded id, and the two
        // differ. A new entry (empty id) always passes.
        if (current >= 0 && !loaded.isEmpty() && loaded != QString::number(current))
            return refuse(notLoadedMessage, nullptr);
    }
    return true;
}

void TDispatchEntry::showPanel(QFrame *panel, QWidget *beside, QWidget *focus) {
    // Just right of the field, inside the entry panel.
    panel->adjustSize();
    // The point is mapped into the panel and clamped so the whole frame stays inside. For example,
    // an entry 900 wide, a panel 200 wide and x 800 give x 700.
    QPoint at = beside->mapTo(this, QPoint(beside->width() + 2, 0));
    at.setX(std::max(0, std::min(at.x(), width() - panel->width())));
    at.setY(std::max(0, std::min(at.y(), height() - panel->height())));
    panel->move(at);
    panel->show();
    panel->raise();
    focus->setFocus();
}

void TDispatchEntry::sbSuKeumClick() {
    // The button takes no focus, so clicking it does not fire the VAT field's leave hook. Running
    // it here brings VAT, collected amount and receivable up to date before the panel opens.
    ceVatExit();
    if (!panelMayOpen(plPay, QStringLiteral("수금처리할 자료를 하단의 목록에서 더블클릭하여 선택한후에 진행하세요."))) return;
    // Focus lands on "cancel" if it was the last choice, else on "done".
    showPanel(plSuKeum, sbSuKeum->parentWidget(), rbSuKeumCancel->isChecked() ? rbSuKeumCancel : rbSuKeumDone);
}

void TDispatchEntry::btnSuKeumOkClick() {
    const bool done = rbSuKeumDone->isChecked();
    if (!done && !rbSuKeumCancel->isChecked()) {
        MessageBox::information(this, QStringLiteral("수금여부를 선택해 주세요!"));
        return;
    }
    const qint64 billed = ceReqKeum->value();
    const qint64 vat = ceVat->value();
    // Receivable default-constructs to zero in both members.
    Receivable r;   // cancelled with nothing billed: both 0
    if (!done) {
        // A cancel recomputes as if nothing was collected, so the whole billed amount plus VAT
        // becomes receivable again.
        if (billed != 0) r = RecalcReceivable(billed, vat, 0);
    } else {
        if (!deSuday->isValidDate()) {
            MessageBox::information(this, QStringLiteral("수금일자를 바르게 입력하세요"));
            deSuday->setFocus();
            return;
        }
        const qint64 amount = ceSuMoney->value();
        if (amount == 0) {
            MessageBox::information(this, QStringLiteral("수금액을 넣으세요!"));
            ceSuMoney->setFocus();
            return;
        }
        if (billed == 0) {
            // With nothing billed, the whole amount counts as collected and nothing is receivable.
            r = {amount, 0};
        } else if (amount > billed + vat) {
            MessageBox::information(this, QStringLiteral("수금액이 '청구금액+세액' 보다 클 수 없습니다!"));
            ceSuMoney->setFocus();
            return;
        } else {
            r = RecalcReceivable(billed, vat, amount);
        }
    }
    // Only the fields change here. The row is stored by the next save.
    ceSuKeum->setValue(r.collected);
    setReceivable(r.receivable);
    plSuKeum->hide();
}

void TDispatchEntry::sbPayClick() {
    if (!panelMayOpen(plSuKeum, QStringLiteral("지급처리할 자료를 하단의 목록에서 더블클릭하여 선택한후에 진행하세요."))) return;
    showPanel(plPay, sbPay->parentWidget(), rbPayCancel->isChecked() ? rbPayCancel : rbPayDone);
}

void TDispatchEntry::btnPayOkClick() {
    // The amount moves between the payable and its unpaid part; a zero moves nothing.
    auto move = [](qz::ui::MoneyEdit *from, qz::ui::MoneyEdit *to) {
        if (from->value() == 0) return;
        to->setValue(from->value());
        from->setValue(0);
    };
    // Done moves the unpaid part into the paid amount, and cancel moves it back. For example,
    // unpaid 90000 becomes paid 90000 with unpaid 0. When the source holds zero, the target keeps
    // its value.
    if (rbPayDone->isChecked()) move(ceUnpayKeum, cePayKeum);
    else if (rbPayCancel->isChecked()) move(cePayKeum, ceUnpayKeum);
    else {
        MessageBox::information(this, QStringLiteral("지급여부를 선택해 주세요!"));
        return;
    }
    plPay->hide();
}

EntrySaved TDispatchEntry::SaveEntry(const EntrySaveSteps &steps) {
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        if (focus) focus->setFocus();
        return EntrySaved::Refused;
    };
    // The checks run in order, and the first failure returns Refused with focus on its field.
    if (!DeStartDay->isValidDate()) return refuse(QStringLiteral("배차일자를 바르게 입력하세요"), DeStartDay);
    const struct {
        qz::ui::DateEdit *edit;
        const char16_t *message;
    } dates[] = {
        {deSuday, u"수금일자를 바르게 입력하세요"},
        {dePayDay, u"지급일자를 바르게 입력하세요"},
        {deMyungDay, u"거래명세서 발행일자를 바르게 입력하세요"},
        {deTaxDay, u"세금계산서 발행일자를 바르게 입력하세요"},
    };
    // An empty date is allowed. Only a filled-in date must be valid.
    for (const auto &d : dates)
        if (!d.edit->isEmpty() && !d.edit->isValidDate()) return refuse(QString::fromUtf16(d.message), d.edit);
    // Without an open list there is no work area, so nothing may be saved.
    if (!steps.listOpen)
        return refuse(QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\r"
                                     "눌러 자료 불러오기를 하세요"),
                      nullptr);
    const QString client = EdEnterName->text().trimmed();
    if (client.isEmpty()) return refuse(QStringLiteral("거래처명을 반드시 입력하세요."), EdEnterName);

    // The client check is the first step of the save: a lost connection says what the save says.
    std::optional<QString> code;
    // A lost connection here gets the save's own text and ends the save as Failed, not Refused.
    if (!qz::ui::Guarded(this)
             .watching(DM->AdoConnR)
             .whenConnectionLost(qz::ui::Guarded::SaveLostText())
             .run([&] { code = RegisteredClientCode(DM->AdoConnR, client); }))
        return EntrySaved::Failed;
    // nullopt means the trimmed name matches no registered client.
    if (!code) return refuse(QStringLiteral("등록되지 않은 거래처입니다. 거래처등록에서 등록하여 사용하세요"), EdEnterName);
    {
        Loading loading(m_loading);
        // The code is set under Loading, so filling it does not make the fields dirty.
        edEnterNameCode->setText(*code);
    }
    // The host's own row check can still refuse at this point. Any message is shown by that check.
    if (steps.checkRow && !steps.checkRow()) return EntrySaved::Refused;

    CarMileRow row = EntryRow();
    // The code from the check wins over the hidden field, so a stale code from an earlier pick is
    // never stored.
    row.CustCode = *code;
    ApplyDispatchMoneyRules(row);
    // What the rules compute from the fields (the receivable: billed + tax - collected;
    // the payable with its tax) goes into columns no larger than the fields: past them
    // the save is refused as a typed amount would be.
    const std::pair<qz::ui::MoneyEdit *, qint64> amounts[] = {
        {ceReqKeum, row.ReqKeum},   {ceVat, row.VatKeum},     {ceSuKeum, row.SuKeum},
        {ceMisuKeum, row.MisuKeum}, {cePayKeum, row.PayKeum}, {ceUnpayKeum, row.UnpayKeum},
        {ceReqFee, row.ReqFee},     {ceCashKeum, row.CashKeum}, {ceCashFee, row.CashFee},
    };
    // Both signs are checked against each field's limit. When the field is read-only or hidden,
    // focus goes to the billed amount, since that field cannot take it.
    for (const auto &[field, won] : amounts)
        if (won > field->limit() || won < -field->limit())
            return refuse(field->limitText(won < 0), field->isReadOnly() || field->isHidden() ? ceReqKeum : field);
    // A change keeps the host's id. An add replaces it with the key AddCarMile returns.
    qint64 key = steps.id;
    qz::db::RowVersion writtenVersion;
    bool changedMeanwhile = false;
    // A failure of kind Refused means the row was changed elsewhere since it was loaded, and it
    // becomes RowChanged. Every other failure becomes Failed.
    const bool written =
        qz::ui::Guarded::save(this, DM->AdoConnR, SaveFailedMessage())
            .onFailure([&](qz::ui::ActionFailure kind) { changedMeanwhile = kind == qz::ui::ActionFailure::Refused; })
            .afterCommit(
                [&] {
                    {
                        // The fields show what was stored.
                        Loading loading(m_loading);
                        // After the commit the fields show the rule-adjusted VAT, collected amount
                        // and receivable, plus the key, all without being marked dirty.
                        ceVat->setValue(row.VatKeum);
                        ceSuKeum->setValue(row.SuKeum);
                        ceMisuKeum->setValue(row.MisuKeum);
                        edSeqNo->setText(QString::number(key));
                    }
                    // The fields now stand for the row as this save left it.
                    m_loadedVersion = writtenVersion;
                    setClean();
                    m_emptied = false;
                    // The host's step gets the row's key, which is new after an add.
                    if (steps.afterCommit) steps.afterCommit(key);
                },
                steps.afterCommitFailMessage)
            .run([&] {
                // A change is written only when the row still has the version loaded.
                // ChangeCarMile returning false is turned into RowGone, which aborts the
                // transaction.
                if (steps.adding) key = AddCarMile(DM->AdoConnR, row);
                // Deleted on another PC since it was loaded: nothing is written.
                else if (!ChangeCarMile(DM->AdoConnR, steps.id, m_loadedVersion, row))
                    throw qz::ui::RowGone(RowGoneMessage());
                // The version is read inside the same transaction right after the write, so it
                // matches the stored row.
                writtenVersion = qz::db::WrittenVersion(DM->AdoConnR);
            });
    // A refused write (changed elsewhere) reports RowChanged, and any other failure reports
    // Failed.
    if (!written) return changedMeanwhile ? EntrySaved::RowChanged : EntrySaved::Failed;
    return EntrySaved::Saved;
}

void TDispatchEntry::Sb_AsGoJangClick() {
    // A failed probe shows its message and opens nothing.
    if (!qz::app::ProbeConnection(this, QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 "
                                                         "재접속 하신후 다시 불러오세요.")))
        return;
    // What the list saves reaches the work time box through the box's table watch.
    qz::app::OpenWindow(QStringLiteral("TFmCarGubun"));
}

void TDispatchEntry::CbMiSaYongClick() {
    // Saved on every click and read back by the constructor of the next panel.
    qz::os::Profile::writeString(kelmIni(), QStringLiteral("VESK"), QStringLiteral("MISAYOUG"),
                                 CbMiSaYong->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void TDispatchEntry::ApplyGrade() {
    // Only grade B is restricted. It cannot change rows, and in the daily window it cannot add or
    // clear either.
    if (CurrentUserGrade != GradeB()) return;
    BtnESave->setEnabled(false);
    if (m_host == EntryHost::DailyWindow) {
        btnASave->setEnabled(false);
        BtnClear->setEnabled(false);
    }
}
