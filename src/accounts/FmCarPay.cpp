/*
 * Runs the payments window "지급 내역" on top of the list-and-entry base: paySetup hands the base its
 * grid columns, key field FIXID, grade rules and messages, and the constructor adds a search panel
 * (a month tab or a date-period tab, plus an optional vehicle number) and an entry panel. The base
 * calls the overrides. prepareSearch and searchList read the list into GridCarFix through
 * QyCarFix. loadEntry and clearEntry move a row into and out of the fields. checkDay, checkRow and
 * entry check the fields and gather a CarPayRecord, and insertRow, updateRow and deleteRow write
 * it. m_lastSearch and m_searched let afterSave, refreshList and reopenAfterDelete repeat the same
 * search, and m_loadedKey records which row the fields hold.
 */
#include "accounts/FmCarPay.h"

#include "accounts/MonthCombos.h"
#include "rowedit/RowEditTexts.h"
#include "registers/ItemBox.h"
#include "registers/VehicleLookup.h"
#include "platform/db/DbError.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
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

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Runs before the object exists, as the argument of the base constructor, so the base has its
// grid, key field, lookup and grade rules before this class adds any panel.
TListEditWindow::Setup paySetup() {
    TListEditWindow::Setup s;
    s.objectName = QStringLiteral("FmCarPay");
    s.caption = QStringLiteral("지급 내역");
    s.listName = QStringLiteral("GridCarFix");
    // FEE is the only money column; every other column, the dates and the settlement month
    // included, is shown as plain text.
    s.columns = {GridColumn::text(u"WORKDAY", u"일 자", 80), GridColumn::text(u"BALMONTH", u"지급년월", 67),
                 GridColumn::text(u"CARNO", u"차량번호", 95), GridColumn::text(u"CARNAME", u"차 명", 116),
                 GridColumn::text(u"FEELIST", u"지급항목", 115),
                 GridColumn::money(QStringLiteral("FEE"), QStringLiteral("지급금액"), 80),
                 GridColumn::text(u"FEECONTENT", u"세부사항", 130), GridColumn::text(u"FEEMEMO", u"비 고", 130)};
    // The grid finds rows again by this key; reopenAt, holdsRow and m_loadedKey hold the same
    // value as a number, and reopenAt turns it back into text for locateKey.
    s.keyField = QStringLiteral("FIXID");
    s.hintLine = QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동: 상향 방향키.  다음이동: 하향방향키, 엔터키");
    s.lookup = VehicleLookup::Kind::Payments;
    // The same byte limit is given to the search's EdCarNumber box, so a number that fits one box
    // also fits the other.
    s.vehicleBytes = kCarPayVehicleBytes;
    s.notChosen = TFmCarPay::NotLoadedMessage();
    s.lostWhileSaving = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.");
    // "C급 사용자" neither adds, changes, clears nor deletes; "B급 사용자" does not delete.
    s.readOnlyGrades = {GradeC()};
    s.noDeleteGrades = {GradeB()};
    // The window's rule: any failure of the search reopens the connection and tries
    // again, a bounded number of times.
    s.reconnectOn = qz::ui::ReconnectOn::AnyError;
    s.shows = {QStringLiteral("CARPAY")};
    return s;
}

} // namespace

// Static, so paySetup can use the text before any window is built.
QString TFmCarPay::NotLoadedMessage() {
    return QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.");
}

// QyCarFix is a reference to the base's list query, so the grid and this window read through one
// object; ADOQuery1, on the read connection, serves only the payment item box.
TFmCarPay::TFmCarPay(QWidget *parent) : TListEditWindow(paySetup(), parent), QyCarFix(listQuery()), ADOQuery1(DM->AdoConnR) {
    GridCarFix = list();
    PaintCurrentRowHighlighted(GridCarFix);

    // Search panel: by month or by period, optionally one vehicle.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("월별"));
    PageControl1->addTab(TabSheet2, QStringLiteral("일자별"));
    cbYear = NamedCombo(TabSheet1, QStringLiteral("cbYear"));
    cbMonth = NamedCombo(TabSheet1, QStringLiteral("cbMonth"));
    {
        auto *lay = new QHBoxLayout(TabSheet1);
        lay->addWidget(cbYear);
        lay->addWidget(new QLabel(QStringLiteral("년"), TabSheet1));
        lay->addWidget(cbMonth);
        lay->addWidget(new QLabel(QStringLiteral("월"), TabSheet1));
        lay->addStretch();
    }
    DeGiGan1 = new qz::ui::DateEdit(TabSheet2);
    DeGiGan1->setObjectName(QStringLiteral("DeGiGan1"));
    DeGiGan2 = new qz::ui::DateEdit(TabSheet2);
    DeGiGan2->setObjectName(QStringLiteral("DeGiGan2"));
    {
        auto *lay = new QHBoxLayout(TabSheet2);
        lay->addWidget(DeGiGan1);
        lay->addWidget(new QLabel(QStringLiteral("∼"), TabSheet2));
        lay->addWidget(DeGiGan2);
        lay->addStretch();
    }
    PageControl1->setMaximumHeight(70);
    EdCarNumber = lineEdit(QStringLiteral("EdCarNumber"), kCarPayVehicleBytes);
    EdCarNumber->setMaximumWidth(160);
    BtnPrint->setEnabled(false);
    BtnPrint->hide();
    // The search bar holds, in order, the period tabs, the vehicle box, the base's search button
    // and CbMiSaYong; the stretch pushes the close button to the far end.
    searchBar()->addWidget(PageControl1);
    searchBar()->addWidget(new QLabel(QStringLiteral("차량번호"), this));
    searchBar()->addWidget(EdCarNumber);
    searchBar()->addWidget(BtnSearch);
    searchBar()->addWidget(CbMiSaYong);
    searchBar()->addStretch();
    searchBar()->addWidget(BtnClose);

    // Entry panel
    cbBalyear1 = NamedCombo(this, QStringLiteral("cbBalyear1"));
    cbBalmonth1 = NamedCombo(this, QStringLiteral("cbBalmonth1"));
    // The row widget goes into the entry grid, while the box and its button are kept to read the
    // chosen item and to open the code list.
    const ItemBoxRow item = MakeItemBox(this, QStringLiteral("지급 항목 등록"));
    CbFeeList = item.box;
    Sb_AsGoJang = item.button;
    CeFee = moneyEdit(QStringLiteral("CeFee"));
    EdFeeContent = lineEdit(QStringLiteral("EdFeeContent"), 30);
    EdMemo = lineEdit(QStringLiteral("EdMemo"), 50);

    // Puts the year and month boxes in one container so they take up a single field cell.
    auto *balMonth = new QWidget(this);
    {
        auto *lay = new QHBoxLayout(balMonth);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(cbBalyear1);
        lay->addWidget(cbBalmonth1);
        lay->addStretch();
    }
    // DeWorkDay, EdCarNo and EdCarName come from the base; the other fields were made above.
    addField(0, 0, QStringLiteral("일     자"), DeWorkDay);
    addField(1, 0, QStringLiteral("차량번호"), EdCarNo);
    addField(2, 0, QStringLiteral("차     명"), EdCarName);
    addField(0, 1, QStringLiteral("지급년월"), balMonth);
    addField(1, 1, QStringLiteral("지급항목"), item.row);
    addField(2, 1, QStringLiteral("지급금액"), CeFee);
    addField(0, 2, QStringLiteral("세부사항"), EdFeeContent);
    addField(1, 2, QStringLiteral("비     고"), EdMemo);

    // The search's own lookup (number only); the entry's is the base's.
    SearchLookup = new VehicleLookup(VehicleLookup::Kind::Deduction, EdCarNumber, nullptr, CbMiSaYong, this);
    connect(SearchLookup, &VehicleLookup::picked, this, [this] { BtnSearch->setFocus(Qt::OtherFocusReason); });

    // The base's own fields get key navigation elsewhere; only the fields made here are installed.
    for (QWidget *w : std::initializer_list<QWidget *>{cbBalyear1, cbBalmonth1, CbFeeList, CeFee, EdFeeContent, EdMemo})
        qz::ui::KeyNav::install(w);
    connect(Sb_AsGoJang, &QToolButton::clicked, this, &TFmCarPay::Sb_AsGoJangClick);
    // Only the user's choices search; the boxes filled by the program do not.
    connect(cbYear, &QComboBox::activated, this, [this] { BtnSearchClick(); });
    connect(cbMonth, &QComboBox::activated, this, [this] { BtnSearchClick(); });
    // currentChanged also fires when the first tab is added and from setCurrentIndex at the end of
    // construction; wasShown keeps those changes, made before the window appears, from running a
    // search.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (wasShown()) BtnSearchClick();
    });
    // Any write to the code list, including one from the list window opened by Sb_AsGoJang,
    // refills the item box.
    new qz::ui::TableWatch(this, {u"CARPAYLIST"}, [this] { RefillFeeList(); });
    finishSetup({cbBalyear1, cbBalmonth1, CbFeeList, CeFee, EdFeeContent, EdMemo});

    // QDate::addMonths clamps the day, so a 31st as today gives the last day of a shorter previous
    // month as the period's start.
    const QDate today = qz::os::today();
    DeGiGan2->setDate(today);
    DeGiGan1->setDate(today.addMonths(-1));
    try {
        fillFeeList();
    } catch (const std::exception &e) {
        // Silent here: the searches try again. Nothing can be saved without an item
        // chosen from the box, so an empty box writes nothing.
        qz::db::logEngineText(e, "payment items");
        ItemsNotLoaded = true;
    }
    // Starts on the month tab; the currentChanged handler ignores this because the window has not
    // been shown yet.
    PageControl1->setCurrentIndex(0);
    FillYearMonth(cbYear, cbMonth, 2014);
    FillYearMonth(cbBalyear1, cbBalmonth1, 2014);
}

TFmCarPay::~TFmCarPay() = default;

// Throws when the read fails, and callers catch it; ItemsNotLoaded is cleared only after the fill
// succeeds, so a throw leaves the flag set for the next search.
void TFmCarPay::fillFeeList() {
    FillItemBox(CbFeeList, ADOQuery1, PaymentItemNamesSql());
    ItemsNotLoaded = false;
}

// When the refill fails, false is returned and ItemsNotLoaded keeps its value; success also clears
// a failure left over from creation.
bool TFmCarPay::RefillFeeList() {
    if (!RefillItemBox(CbFeeList, ADOQuery1, PaymentItemNamesSql())) return false;
    ItemsNotLoaded = false;
    return true;
}

// Closes the base's entry lookup and the search's own lookup together.
void TFmCarPay::closePickLists() {
    Lookup->close();
    SearchLookup->close();
}

// The search is reset first, so fields left over from the other tab stay empty. The month tab
// needs a chosen year and month; the period tab needs two valid dates, and their order is not
// checked here. With tell false, the method only reports whether the panel holds a usable search.
bool TFmCarPay::currentSearch(CarPaySearch &search, bool tell) {
    search = {};
    search.carNo = EdCarNumber->text().trimmed();
    search.owner = ListOwner();
    if (PageControl1->currentIndex() == 0) {
        search.month = ChosenYearMonth(cbYear, cbMonth);
        if (search.month.isEmpty()) {
            if (tell) MessageBox::information(this, QStringLiteral("검색할 년월을 선택하세요."));
            return false;
        }
        return true;
    }
    for (qz::ui::DateEdit *d : {DeGiGan1, DeGiGan2}) {
        if (!d->isValidDate()) {
            if (tell) {
                MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
                d->setFocus();
            }
            return false;
        }
    }
    search.from = DeGiGan1->dateText();
    search.to = DeGiGan2->dateText();
    return true;
}

// m_lastSearch and m_searched are set only after the reload call has returned; those are the
// values that later re-reads repeat.
void TFmCarPay::readList(const CarPaySearch &search) {
    GridCarFix->reload([&] { ReadCarPayList(QyCarFix, search); });
    m_lastSearch = search;
    m_searched = true;
}

// Fills m_search for searchList to read. When the items failed to load at creation, the box is
// tried again, and a second failure is only logged, so the search still runs.
bool TFmCarPay::prepareSearch() {
    if (!currentSearch(m_search, true)) return false;
    if (ItemsNotLoaded) {
        try {
            fillFeeList();
        } catch (const std::exception &e) {
            // Tried again at the next search; an empty box lets nothing be saved meanwhile.
            qz::db::logEngineText(e, "payment items");
        }
    }
    return true;
}

void TFmCarPay::searchList() {
    readList(m_search);
    // After every new search, the first row becomes current when the list has any rows.
    if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
}

void TFmCarPay::GridCarFixDblClick() { loadCurrentRow(); }

// A negative row means there is no row, and the fields are cleared. BALMONTH is split by position:
// a "YYYY-MM" text gives left(4) as the year and mid(5, 2) as the month, each chosen in its box by
// text.
void TFmCarPay::loadEntry(int row) {
    if (row < 0) {
        clearEntry();
        return;
    }
    const qz::ui::GridModel *m = GridCarFix->model();
    const auto field = [&](const char *name) { return m->field(row, QString::fromLatin1(name)); };
    DeWorkDay->setDateText(field("WORKDAY").asText());
    // An item no longer in the code list leaves the box without a choice.
    CbFeeList->chooseText(field("FEELIST").asText());
    CeFee->setValue(field("FEE").asMoney());
    EdFeeContent->setText(field("FEECONTENT").asText());
    EdMemo->setText(field("FEEMEMO").asText());
    const QString month = field("BALMONTH").asText();
    SelectComboItem(cbBalyear1, month.left(4));
    SelectComboItem(cbBalmonth1, month.mid(5, 2));
    // holdsRow compares against this key, and afterSave and clearEntry reset it.
    m_loadedKey = field("FIXID").asInt();
}

// QDate's "MM" is two digits, like the month taken from BALMONTH in loadEntry, so both paths
// choose the month box item by the same text.
void TFmCarPay::clearEntry() {
    const QDate today = qz::os::today();
    DeWorkDay->setDate(today);
    EdFeeContent->clear();
    EdMemo->clear();
    CbFeeList->choose(-1);
    CeFee->setValue(0);
    SelectComboItem(cbBalyear1, QString::number(today.year()));
    SelectComboItem(cbBalmonth1, today.toString(QStringLiteral("MM")));
    m_loadedKey = -1;
}

// Does nothing before the first search. A negative key, or a key that the repeated search no
// longer lists, leaves the first row current.
void TFmCarPay::reopenAt(qint64 key) {
    if (!m_searched) return;
    readList(m_lastSearch);
    if (key < 0 || !GridCarFix->locateKey(QString::number(key))) {
        if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
    }
}

// The helper takes a null focus for the period message, which names two boxes and so moves focus
// to neither.
bool TFmCarPay::checkDay() {
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    if (!DeWorkDay->isValidDate()) return refuse(QStringLiteral("사용일자를 바르게 입력하세요"), DeWorkDay);
    // The hidden period counts on either tab, as it always did.
    if (DeGiGan1->dateText() > DeGiGan2->dateText())
        return refuse(QStringLiteral("뒤의 날짜가 앞의 날짜보다 이후에 와야 합니다."), nullptr);
    return true;
}

// Every refusal here has a field to return to. A loaded row whose item is no longer in the code
// list is left with no item chosen, so it cannot be saved until an item is picked.
bool TFmCarPay::checkRow() {
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        focus->setFocus();
        return false;
    };
    if (CbFeeList->chosenIndex() < 0) return refuse(QStringLiteral("지급항목을 입력하세요."), CbFeeList);
    if (cbBalyear1->currentIndex() < 0) return refuse(QStringLiteral("지급년도가 선택되지 않았습니다."), cbBalyear1);
    if (cbBalmonth1->currentIndex() < 0) return refuse(QStringLiteral("지급월이 선택되지 않았습니다."), cbBalmonth1);
    return true;
}

// The vehicle number and name are read from the base's fields as they stand; CurrentUserId marks
// which user wrote the row.
CarPayRecord TFmCarPay::entry() const {
    CarPayRecord r;
    r.workDay = DeWorkDay->dateText();
    r.carNo = EdCarNo->text();
    r.carName = EdCarName->text();
    r.feeList = CbFeeList->chosenText();
    r.balMonth = ChosenYearMonth(cbBalyear1, cbBalmonth1);
    r.fee = CeFee->value();
    r.feeContent = EdFeeContent->text();
    r.feeMemo = EdMemo->text();
    r.userNo = CurrentUserId;
    return r;
}

// Returns the key that AddCarPay gives the new row.
qint64 TFmCarPay::insertRow(qz::db::Connection &conn) { return AddCarPay(conn, entry()); }

// The row version captured at load goes with the write, so ChangeCarPay can refuse a row that
// changed since then; its bool is the whole answer given to the base.
bool TFmCarPay::updateRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded) {
    return ChangeCarPay(conn, key, loaded, entry());
}

// The warning appears only on the period tab, because the month tab does not filter by entry day.
// For example, a row saved with a day after the period's end is read back without that row,
// reopenAt falls to the first row, and m_loadedKey becomes -1.
void TFmCarPay::afterSave(qint64 key) {
    const QString day = DeWorkDay->dateText();
    if (PageControl1->currentIndex() == 1 && (day < DeGiGan1->dateText() || day > DeGiGan2->dateText()))
        MessageBox::information(this, QStringLiteral("현재 입력하는 자료의 날짜는 조회일자 범위를 넘어섰습니다.\r\r입력한 자료를 "
                                                     "확인하려면 상단의 일자별에서 날짜의 기간을 조절하여 '검색'을 눌러주세요."));
    reopenAt(key);
    // The fields hold the saved row; it counts as loaded only where the list stands on it.
    m_loadedKey = currentKey() == key ? key : -1;
}

void TFmCarPay::refreshList() {
    // The last search as it was made; the list keeps its row (reload keeps it by key).
    if (m_searched) qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { readList(m_lastSearch); });
}

// The row version as the list shows it goes with the delete, as it does with a change.
bool TFmCarPay::deleteRow(qz::db::Connection &conn, qint64 key, qz::db::RowVersion shown) {
    return DeleteCarPay(conn, key, shown);
}

// For example, deleting the last of five rows (row 4) leaves four rows, and row qMin(4, 3) = 3
// becomes current.
void TFmCarPay::reopenAfterDelete(int row) {
    readList(m_lastSearch);
    // The row that took the deleted one's place becomes current.
    if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(qMin(row, GridCarFix->rowCount() - 1));
}

// The connection is tested before the code list window opens; the message sends the user to the
// search, whose failures reopen the connection under the setup's reconnect rule.
void TFmCarPay::Sb_AsGoJangClick() {
    if (!qz::app::ConnectionAnswers()) {
        MessageBox::information(this, QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 "
                                                     "하신후 다시 불러오세요."));
        return;
    }
    // What the list saves reaches the item box through the box's table watch.
    qz::app::OpenWindow(QStringLiteral("TFmCarPayList"));
}
