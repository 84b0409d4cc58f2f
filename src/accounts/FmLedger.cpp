/*
 * Builds a payments-style ledger window entirely from a LedgerWindowSetup: a search bar for the
 * party and a date period, an entry panel, the period's entries in GridCarFix over QyCarFix, and
 * the party's dispatch rows in DBGridEh1 over qyMae. BtnSearchClick stores the party and period in
 * the m_searched fields and reads both lists and the party's balance. A double click loads a row
 * into the fields together with its key and row version. btnASaveClick and BtnDelClick send these
 * with their writes, so a row that was changed or deleted elsewhere is refused, and afterWrite
 * then reads the lists and the balance again. Table watches re-read the lists when other windows
 * write.
 */
#include "accounts/FmLedger.h"

#include "data/dispatch/ClientNameWidth.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "registers/VehicleLookup.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "rowedit/RowEditTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The byte limit of the remark box edBiGo.
constexpr int kRemarkBytes = 40;

// One settings file holds the VAT choice for every ledger that offers it.
QString settingsFile() { return TDM::SettingsFile(QStringLiteral("KELM.INI")); }

// Only the exact value "YES" means tax is included; a missing key reads as "NO".
bool vatSetting() {
    return qz::os::Profile::readString(settingsFile(), QStringLiteral("VESK"), QStringLiteral("SUKEUMVAT"),
                                       QStringLiteral("NO"))
           == QLatin1String("YES");
}

// What a save says when the server is away, in the check before its write as in the write.
QString lostWhileSaving() { return QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."); }

// The reads of a search or a refresh: the engine's own words are for the log.
QString readFailed() { return QStringLiteral("자료를 불러오는 중 오류가 발생하였습니다.\r\r다시 검색해 주십시오."); }

QString rowBusy() {
    return QStringLiteral("다른 PC에서 지금 이 자료를 수정하고 있어서 저장할 수 없습니다.\r\r잠시 후 다시 저장해 주십시오.");
}

// The latest dispatch rows of the party, as many as the choice says (0: all).
const int kSalesRows[] = {50, 100, 0};

// Used when the setup gives no columns of its own. The first seven columns, from the dispatch day
// to the vehicle number, match the partner ledger's set, which the frozen-column count depends on.
QList<GridColumn> salesColumns() {
    return {GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("배차일자")),
            GridColumn::text(u"ENTERNAME", u"거래처명", 120), GridColumn::text(u"TON", u"톤수", 60),
            GridColumn::text(u"JOBTIME", u"작업시간", 60), GridColumn::text(u"JOBSPOT", u"작업장소", 110),
            GridColumn::text(u"JOBDETAIL", u"작업내용", 120), GridColumn::text(u"CARNO", u"차량번호", 90),
            GridColumn::text(u"WORKMAN", u"기사", 60), GridColumn::money(u"REQKEUM", u"청구금액"),
            GridColumn::money(u"VATKEUM", u"세액"), GridColumn::money(u"SUKEUM", u"수금액"),
            GridColumn::money(u"MISUKEUM", u"미수금"), GridColumn::money(u"PAYKEUM", u"차주지급"),
            GridColumn::money(u"UNPAYKEUM", u"미지급금"), GridColumn::money(u"REQFEE", u"수수료"),
            GridColumn::text(u"BALJUCH", u"협력사명", 90), GridColumn::text(u"BIGO", u"비고", 150),
            GridColumn::date(QStringLiteral("SUDAY"), QStringLiteral("수금일자")),
            GridColumn::date(QStringLiteral("PAYDAY"), QStringLiteral("지급일자"))};
}

QLabel *label(QWidget *parent, const QString &text) { return new QLabel(text, parent); }

} // namespace

// Both queries use the read connection. m_setup is copied here before the body runs, because every
// build step below reads it.
TFmLedger::TFmLedger(const LedgerWindowSetup &setup, QWidget *parent)
    : QWidget(parent), QyCarFix(DM->AdoConnR), qyMae(DM->AdoConnR), m_setup(setup) {
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setFont(qz::ui::Fonts::gulimChe(12));

    // Each step uses widgets made by the steps before it: the layout checks whether EdEnterName is
    // null to leave out the client row, and the tab order and keys need every field to exist.
    QHBoxLayout *bar = makeSearchBar();
    makeEntryFields();
    layOutEntryPanel();
    makeEntryList();
    QGroupBox *sales = makeSalesRows();
    layOutWindow(bar, sales);

    setEntryTabOrder();
    connectButtons();
    installKeys();
    watchTables();
    showStartValues();
}

QHBoxLayout *TFmLedger::makeSearchBar() {
    EdCarNo = new QLineEdit(this);
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    EdCarNo->setFixedWidth(160);
    // The party box is limited to the setup's byte count.
    qz::ui::limitBytes(EdCarNo, m_setup.partyBytes);
    DeGiGan_1 = new qz::ui::DateEdit(this);
    DeGiGan_1->setObjectName(QStringLiteral("DeGiGan_1"));
    DeGiGan_2 = new qz::ui::DateEdit(this);
    DeGiGan_2->setObjectName(QStringLiteral("DeGiGan_2"));
    BtnSearch = NamedButton(this, QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    btnCarAmount = NamedButton(this, QStringLiteral("btnCarAmount"), m_setup.totalButton);
    btnSupplyTot = NamedButton(this, QStringLiteral("btnSupplyTot"), m_setup.periodButton);
    // The button is hidden when the setup names no period list.
    btnSupplyTot->setVisible(!m_setup.periodButton.isEmpty());
    // Declared on the form, never shown or enabled: there is no print here.
    BtnPrint = NamedButton(this, QStringLiteral("BtnPrint"), QStringLiteral("기간조회·인쇄(&P)"));
    BtnPrint->setEnabled(false);
    BtnPrint->hide();
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(label(this, m_setup.partyLabel));
    bar->addWidget(EdCarNo);
    bar->addSpacing(12);
    // The label is added only when the setup gives one.
    if (!m_setup.periodLabel.isEmpty()) bar->addWidget(label(this, m_setup.periodLabel));
    bar->addWidget(DeGiGan_1);
    bar->addWidget(label(this, QStringLiteral("∼")));
    bar->addWidget(DeGiGan_2);
    for (QPushButton *b : {BtnSearch, btnCarAmount, btnSupplyTot, BtnPrint}) bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(BtnClose);
    return bar;
}

void TFmLedger::makeEntryFields() {
    EntryPanel = new QGroupBox(this);
    EntryPanel->setObjectName(QStringLiteral("EntryPanel"));
    DeWorkDay = new qz::ui::DateEdit(EntryPanel);
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    ceAmount = new qz::ui::MoneyEdit(EntryPanel);
    ceAmount->setObjectName(QStringLiteral("ceAmount"));
    // The amount may be negative.
    ceAmount->setNegativeAllowed(true);
    // Without the client field, EdEnterName stays null, and every later use checks for that.
    if (m_setup.clientField) makeClientField();
    edBiGo = new QLineEdit(EntryPanel);
    edBiGo->setObjectName(QStringLiteral("edBiGo"));
    qz::ui::limitBytes(edBiGo, kRemarkBytes);
    makeBalanceEdit();
    cbVat = new QCheckBox(QStringLiteral("Vat포함"), EntryPanel);
    cbVat->setObjectName(QStringLiteral("cbVat"));
    cbVat->setVisible(m_setup.vatOption);
    btnASave = NamedButton(EntryPanel, QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    BtnESave = NamedButton(EntryPanel, QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    BtnClear = NamedButton(EntryPanel, QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnDel = NamedButton(EntryPanel, QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
}

void TFmLedger::makeClientField() {
    EdEnterName = new QLineEdit(EntryPanel);
    EdEnterName->setObjectName(QStringLiteral("EdEnterName"));
    // The client name is limited by the dispatch data's client name width.
    qz::ui::limitBytes(EdEnterName, kClientNameBytes);
    EnterNameLookup = MakeClientPick(EdEnterName, this);
    // A pick notes the client and goes on to the remark; no search runs.
    connect(EnterNameLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdEnterName->setText(row.text(QStringLiteral("CarNo")));
        edBiGo->setFocus();
    });
}

// The balance is read-only, bold and dark red; only showBalance sets its value.
void TFmLedger::makeBalanceEdit() {
    ceBalance = new qz::ui::MoneyEdit(EntryPanel);
    ceBalance->setObjectName(QStringLiteral("ceBalance"));
    ceBalance->setNegativeAllowed(true);
    ceBalance->setReadOnly(true);
    ceBalance->setFont(qz::ui::Fonts::gulimChe(12, true));
    QPalette p = ceBalance->palette();
    p.setColor(QPalette::Text, QColor(128, 0, 0));
    ceBalance->setPalette(p);
}

void TFmLedger::layOutEntryPanel() {
    auto *grid = new QGridLayout(EntryPanel);
    grid->addWidget(label(EntryPanel, m_setup.dateLabel), 0, 0);
    grid->addWidget(DeWorkDay, 0, 1);
    grid->addWidget(label(EntryPanel, m_setup.amountLabel), 1, 0);
    grid->addWidget(ceAmount, 1, 1);
    // The row counter moves the remark, balance and button rows up by one when there is no client
    // row.
    int row = 2;
    if (EdEnterName) {
        grid->addWidget(label(EntryPanel, QStringLiteral("거래처명")), row, 0);
        grid->addWidget(EdEnterName, row++, 1, 1, 2);
    }
    grid->addWidget(label(EntryPanel, m_setup.remarkLabel), row, 0);
    grid->addWidget(edBiGo, row++, 1, 1, 3);
    grid->addWidget(label(EntryPanel, m_setup.balanceLabel), row, 0);
    grid->addWidget(ceBalance, row, 1);
    auto *vat = new QHBoxLayout;
    // The parentheses and box appear only with the VAT option, but the layout cell is added in
    // both cases.
    if (m_setup.vatOption) {
        vat->addWidget(label(EntryPanel, QStringLiteral("(")));
        vat->addWidget(cbVat);
        vat->addWidget(label(EntryPanel, QStringLiteral(")")));
    }
    vat->addStretch();
    grid->addLayout(vat, row++, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(label(EntryPanel, QStringLiteral("선택 : 더블클릭, 엔터키")));
    buttons->addStretch();
    grid->addLayout(buttons, row, 0, 1, 4);
    // Column 3 takes the spare width, which widens the remark that spans columns 1 to 3.
    grid->setColumnStretch(3, 1);
}

// The entries of the period
void TFmLedger::makeEntryList() {
    GridCarFix = new qz::ui::DataGrid(this);
    GridCarFix->setObjectName(QStringLiteral("GridCarFix"));
    GridCarFix->setColumns(m_setup.listColumns);
    // RUN_ID is the key that locateKey, currentKey and the model's key use to find entries again
    // after a re-read.
    GridCarFix->setKeyField(QStringLiteral("RUN_ID"));
    GridCarFix->setRowNumbersVisible(true);
    GridCarFix->setFooterVisible(false);
    GridCarFix->setQuery(&QyCarFix);
    // Whole rows are selected, so a double click or Enter always refers to a whole entry.
    GridCarFix->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The party's latest dispatch rows, for looking only
QGroupBox *TFmLedger::makeSalesRows() {
    auto *sales = new QGroupBox(QStringLiteral("매출자료"), this);
    sales->setObjectName(QStringLiteral("GroupSales"));
    ComboBox1 = NamedCombo(sales, QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("50개"), QStringLiteral("100개"), QStringLiteral("전체")});
    DBGridEh1 = new qz::ui::DataGrid(sales);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The setup's own columns replace the default set completely.
    DBGridEh1->setColumns(m_setup.salesColumns.isEmpty() ? salesColumns() : m_setup.salesColumns);
    DBGridEh1->setKeyField(QStringLiteral("ID"));
    // The first seven columns, from the dispatch day to the vehicle number in both column sets,
    // stay in place while the rest scroll.
    DBGridEh1->setFrozenColumns(7);
    DBGridEh1->setFooterVisible(false);
    DBGridEh1->setQuery(&qyMae);
    auto *lay = new QVBoxLayout(sales);
    // Without the choice, the box is hidden but still exists, and BtnSearchClick still resets its
    // index.
    if (m_setup.salesRowChoice) {
        auto *choice = new QHBoxLayout;
        choice->addWidget(label(sales, QStringLiteral("보기(최근배차일자순)")));
        choice->addWidget(ComboBox1);
        choice->addStretch();
        lay->addLayout(choice);
    } else {
        ComboBox1->hide();
    }
    lay->addWidget(DBGridEh1, 1);
    return sales;
}

// The search bar over the entry panel and its list, the dispatch rows below them.
void TFmLedger::layOutWindow(QHBoxLayout *bar, QGroupBox *sales) {
    auto *upper = new QWidget(this);
    auto *lay = new QVBoxLayout(upper);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(EntryPanel);
    lay->addWidget(GridCarFix, 1);
    // The minimum height keeps the splitter from squeezing the entry panel and its list below a
    // usable size.
    upper->setMinimumHeight(388);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(sales);
    // Equal stretch factors make the two halves grow equally.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    main->addWidget(split, 1);
}

void TFmLedger::setEntryTabOrder() {
    setTabOrder(DeWorkDay, ceAmount);
    if (EdEnterName) {
        setTabOrder(ceAmount, EdEnterName);
        setTabOrder(EdEnterName, edBiGo);
    } else {
        setTabOrder(ceAmount, edBiGo);
    }
    // The read-only balance is part of the tab chain, so its key handling below can send focus
    // onward.
    setTabOrder(edBiGo, ceBalance);
    setTabOrder(ceBalance, btnASave);
}

void TFmLedger::connectButtons() {
    connect(BtnSearch, &QPushButton::clicked, this, &TFmLedger::BtnSearchClick);
    connect(btnCarAmount, &QPushButton::clicked, this, &TFmLedger::btnCarAmountClick);
    connect(btnSupplyTot, &QPushButton::clicked, this, &TFmLedger::btnSupplyTotClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(true); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(false); });
    connect(BtnClear, &QPushButton::clicked, this, &TFmLedger::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFmLedger::BtnDelClick);
    // The grid's row choice (a double click or Enter) loads the row into the fields.
    connect(GridCarFix, &qz::ui::DataGrid::rowChosen, this, &TFmLedger::GridCarFixDblClick);
    // activated fires only on the user's choice, so the index reset in BtnSearchClick does not
    // read the rows a second time.
    connect(ComboBox1, &QComboBox::activated, this, &TFmLedger::ComboBox1Change);
    // Only a click by the user acts; the box is set at creation without a search.
    connect(cbVat, &QCheckBox::clicked, this, &TFmLedger::cbVatClick);
}

void TFmLedger::installKeys() {
    qz::ui::KeyNav::installCloseOnF12(this);
    // F2 runs the same search as the button.
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    for (QWidget *w : {static_cast<QWidget *>(DeGiGan_1), static_cast<QWidget *>(DeGiGan_2),
                       static_cast<QWidget *>(DeWorkDay), static_cast<QWidget *>(ceAmount), static_cast<QWidget *>(edBiGo)})
        qz::ui::KeyNav::install(w);
    installBalanceKeys();
}

// The read-only balance passes Up, Down and Enter on to its neighbours.
void TFmLedger::installBalanceKeys() {
    qz::ui::KeyNavOptions balanceKeys;
    // With balanceKeysAroundClient (the partner ledger), Up goes to the client name and Down to
    // the remark. Otherwise, as in the owner ledger, Up goes to the remark and Down to the save
    // button.
    QWidget *const up = m_setup.balanceKeysAroundClient && EdEnterName ? static_cast<QWidget *>(EdEnterName) : edBiGo;
    QWidget *const down = m_setup.balanceKeysAroundClient ? static_cast<QWidget *>(edBiGo) : btnASave;
    balanceKeys.onUp = [up] {
        up->setFocus();
        return true;
    };
    balanceKeys.onDown = [down] {
        down->setFocus();
        return true;
    };
    // Enter moves the same way as Down.
    balanceKeys.onEnter = balanceKeys.onDown;
    qz::ui::KeyNav::install(ceBalance, balanceKeys);
}

// Other windows' writes: dispatch rows change the balance and the sales rows; the
// ledger's entries (the import, a period list) the list and the balance. The lists
// stand for the party searched, whatever has been typed into the box since.
void TFmLedger::watchTables() {
    // Both watches act only after a search has opened the list. They show the balance of the party
    // searched, and re-run the query that is already open instead of building a new one from the
    // box.
    new qz::ui::TableWatch(this, {u"CARMILE"}, [this] {
        if (!QyCarFix.isOpen()) return;
        qz::ui::runReported(
            this,
            [this] {
                showBalance(m_searchedName);
                DBGridEh1->reload([this] { qyMae.close(); qyMae.open(); });
            },
            readFailed());
    });
    // The setup's ledger table names which writes to react to.
    new qz::ui::TableWatch(this, {m_setup.ledger.table()}, [this] {
        if (!QyCarFix.isOpen()) return;
        qz::ui::runReported(
            this,
            [this] {
                GridCarFix->reload([this] { QyCarFix.close(); QyCarFix.open(); });
                showBalance(m_searchedName);
            },
            readFailed());
    });
}

void TFmLedger::showStartValues() {
    const QDate today = qz::os::today();
    DeWorkDay->setDate(today);
    // The search period starts as the last 365 days, ending today.
    DeGiGan_1->setDate(today.addDays(-365));
    DeGiGan_2->setDate(today);
    // setChecked does not emit clicked, so setting the stored choice here neither writes the
    // settings nor searches.
    cbVat->setChecked(m_setup.vatOption && vatSetting());
    // Grade B users still search and browse, but all four entry buttons are disabled.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) b->setEnabled(false);
}

TFmLedger::~TFmLedger() {
    // Members such as the queries are destroyed before QWidget's destructor deletes the child
    // grids, so the grids drop their query pointers first.
    GridCarFix->setQuery(nullptr);
    DBGridEh1->setQuery(nullptr);
}

void TFmLedger::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show maximises the window and puts focus on the party box; later shows keep
    // the window as the user left it.
    if (m_shown) return;
    m_shown = true;
    MaximiseInWorkspace(this);
    EdCarNo->setFocus();
}

// An empty list when there is no client field; otherwise the client name, which goes into the
// entry's texts.
QStringList TFmLedger::EntryTexts() const {
    if (!EdEnterName) return {};
    return {EdEnterName->text()};
}

void TFmLedger::LoadEntryTexts(int row) {
    if (EdEnterName) EdEnterName->setText(GridCarFix->model()->field(row, QStringLiteral("ENTERNAME")).asText());
}

// Trimmed, so it compares equal to the trimmed CARNO of the list rows.
QString TFmLedger::PartyName() const { return EdCarNo->text().trimmed(); }

// Both dates must be valid, and equal dates are allowed; only a second date before the first is
// refused.
bool TFmLedger::datesReady() {
    for (qz::ui::DateEdit *d : {DeGiGan_1, DeGiGan_2}) {
        if (!d->isValidDate()) {
            MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
            d->setFocus();
            return false;
        }
    }
    if (DeGiGan_2->date() < DeGiGan_1->date()) {
        MessageBox::information(this, QStringLiteral("뒤에 있는 날짜가 앞의 날짜보다 커야 합니다."));
        DeGiGan_1->setFocus();
        return false;
    }
    return true;
}

// Reads with the party and period stored by the last search, not with what the boxes show now.
void TFmLedger::openList() {
    GridCarFix->reload([this] { ReadLedgerList(QyCarFix, m_setup.ledger, m_searchedName, m_searchedFrom, m_searchedTo); });
}

// Tax is included only when the setup offers the option and the box is checked.
void TFmLedger::showBalance(const QString &party) {
    ceBalance->setValue(ReadLedgerBalance(DM->AdoConnR, m_setup.ledger, m_setup.owed, party,
                                          m_setup.vatOption && cbVat->isChecked()));
}

// Reads with the party as typed in the box; during a search this equals m_searchedName.
void TFmLedger::openSales() {
    if (!m_setup.salesRowChoice) {
        DBGridEh1->reload([&] { ReadSalesList(qyMae, m_setup.ledger, PartyName()); });
        return;
    }
    // The index follows ComboBox1's items: 50, 100, then 0 for all. The clamp turns an index of -1
    // (no item) into the first entry, 50.
    const int rows = kSalesRows[std::clamp(ComboBox1->currentIndex(), 0, 2)];
    DBGridEh1->reload([&] { ReadLatestSalesList(qyMae, m_setup.ledger, PartyName(), rows); });
}

// The party box must not be empty and the period must be valid before anything is stored, so a
// refused search leaves the previous search in place for the watches and re-reads.
void TFmLedger::BtnSearchClick() {
    if (PartyName().isEmpty()) {
        MessageBox::information(this, m_setup.noParty);
        EdCarNo->setFocus();
        return;
    }
    if (!datesReady()) return;
    m_searchedName = PartyName();
    m_searchedFrom = DeGiGan_1->dateText();
    m_searchedTo = DeGiGan_2->dateText();
    qz::ui::guarded(this, DM->AdoConnR, readFailed(), [this] {
        openList();
        if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
        // Clearing after the read empties the loaded key, so 수정 저장 needs a row chosen from the new
        // list.
        clearFields();
        showBalance(m_searchedName);
        AfterPartySearched();
        // Every new search starts with the 50 latest dispatch rows.
        ComboBox1->setCurrentIndex(0);
        openSales();
    });
    // Focus moves to the entry day even when the read fails.
    DeWorkDay->setFocus();
}

// Re-reads only the dispatch rows, for the party now in the box.
void TFmLedger::ComboBox1Change() {
    if (PartyName().isEmpty()) {
        MessageBox::information(this, m_setup.noParty);
        EdCarNo->setFocus();
        return;
    }
    qz::ui::guarded(this, DM->AdoConnR, readFailed(), [this] { openSales(); });
}

void TFmLedger::clearFields() {
    DeWorkDay->setDate(qz::os::today());
    ceAmount->setValue(0);
    edBiGo->clear();
    if (EdEnterName) EdEnterName->clear();
    // With the key and version cleared, a change is refused until a row is loaded again.
    m_loadedKey.clear();
    m_loadedVersion = {};
}

void TFmLedger::BtnClearClick() {
    clearFields();
    ceAmount->setFocus();
}

// A negative row clears the fields. Loading also puts the row's party into the party box and takes
// the amount from the ledger's own amount column.
void TFmLedger::loadRow(int row) {
    if (row < 0) {
        clearFields();
        return;
    }
    const qz::ui::GridModel *m = GridCarFix->model();
    DeWorkDay->setDateText(m->field(row, QStringLiteral("WORKDAY")).asText().trimmed());
    EdCarNo->setText(m->field(row, QStringLiteral("CARNO")).asText());
    ceAmount->setValue(m->field(row, m_setup.ledger.amountColumn()).asMoney());
    edBiGo->setText(m->field(row, QStringLiteral("BIGO")).asText());
    LoadEntryTexts(row);
    m_loadedKey = m->key(row);
    m_loadedVersion = m->rowVersion(row);
}

void TFmLedger::GridCarFixDblClick() {
    // Does nothing before the first search; an empty list clears the fields.
    if (!QyCarFix.isOpen()) return;
    if (GridCarFix->rowCount() == 0) {
        clearFields();
        return;
    }
    loadRow(GridCarFix->currentRow());
}

// An empty key, as after a delete, skips the search for a row. A key the list no longer shows, for
// example an entry dated outside the searched period, leaves the first row current.
void TFmLedger::afterWrite(const QString &key) {
    openList();
    openSales();
    showBalance(PartyName());
    if (!key.isEmpty() && !GridCarFix->locateKey(key) && GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
}

// Checks, in order: the entry day, that a search has been made, the party name, that the name
// matches the list's party, its byte length, that it is registered together with the subclass
// checks, and, for a change, a loaded row.
void TFmLedger::btnASaveClick(bool adding) {
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        DeWorkDay->setFocus();
        return;
    }
    if (!QyCarFix.isOpen()) {
        MessageBox::information(this, m_setup.searchFirst);
        return;
    }
    const QString name = PartyName();
    if (name.isEmpty()) {
        MessageBox::information(this, m_setup.partyRequired);
        EdCarNo->setFocus();
        return;
    }
    const int current = GridCarFix->currentRow();
    // An empty list skips the comparison, so the first entry for a party can be saved. When no row
    // is current, row 0 is compared.
    if (GridCarFix->rowCount() > 0
        && name != GridCarFix->model()->field(std::max(current, 0), QStringLiteral("CARNO")).asText().trimmed()) {
        MessageBox::information(this, m_setup.partyAgain);
        EdCarNo->setFocus();
        return;
    }
    // A party the register holds longer than the ledger's column (a partner's name
    // of 40 bytes against the payments' 30) cannot be written as it is.
    if (qz::db::Cp949::byteLength(name) > m_setup.ledger.partyBytes()) {
        MessageBox::information(this, QStringLiteral("%1은(는) %2바이트(한글 %3자)까지 저장할 수 있습니다.")
                                          .arg(m_setup.partyLabel)
                                          .arg(m_setup.ledger.partyBytes())
                                          .arg(m_setup.ledger.partyBytes() / 2));
        EdCarNo->setFocus();
        return;
    }
    bool checked = false;
    // run returns false when the check could not be made; checked stays false when the party is
    // not registered or PartyChecksPass refuses. Either one stops the save.
    if (!qz::ui::Guarded::checkBeforeSave(this, readFailed()).whenConnectionLost(lostWhileSaving()).run([&] {
            if (!IsLedgerPartyRegistered(DM->AdoConnR, m_setup.ledger, name)) {
                MessageBox::information(this, m_setup.notRegistered);
                EdCarNo->setFocus();
                return;
            }
            checked = PartyChecksPass();
        }) || !checked)
        return;
    // A change needs a listed row and a row loaded into the fields; adding needs neither.
    if (!adding) {
        if (GridCarFix->rowCount() == 0) {
            MessageBox::information(this, NoRowToChangeText());
            return;
        }
        if (m_loadedKey.isEmpty()) {
            MessageBox::information(this, QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."));
            return;
        }
    }

    LedgerEntry entry;
    entry.workDay = DeWorkDay->dateText();
    entry.party = name;
    entry.texts = EntryTexts();
    entry.amount = ceAmount->value();
    entry.remark = edBiGo->text();
    QString key, refusal;
    qz::db::RowVersion written;
    // Another PC's change of the row under way, or made since the row was loaded:
    // nothing is kept, and the entry stays loaded with what was typed.
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, m_setup.saveFailed)
                           .whenConnectionLost(lostWhileSaving())
                           .whenLocked(rowBusy())
                           .afterCommit([&] {
                               // A date-key refusal is caught inside the write, so this step skips
                               // the re-read, and the refusal is shown once the save has returned.
                               if (refusal.isEmpty()) afterWrite(key);
                           })
                           .run([&] {
                               try {
                                   if (adding) {
                                       key = AddLedgerEntry(DM->AdoConnR, m_setup.ledger, entry);
                                   } else {
                                       const std::optional<QString> moved = ChangeLedgerEntry(
                                           DM->AdoConnR, m_setup.ledger, m_loadedKey, m_loadedVersion, entry);
                                       if (!moved) {
                                           // Deleted on another PC since it was loaded: nothing is written.
                                           m_loadedKey.clear();
                                           m_loadedVersion = {};
                                           // Because the key is cleared first, a second 수정 저장 asks
                                           // for a row to be chosen again.
                                           throw qz::ui::RowGone(RowTakenText(QStringLiteral("수정")));
                                       }
                                       key = *moved;
                                   }
                                   // The version is read right after the write, so the next change
                                   // of the same entry is not refused as a change made elsewhere.
                                   written = qz::db::WrittenVersion(DM->AdoConnR);
                               } catch (const qz::db::DbError &e) {
                                   // Any other database error leaves the write for Guarded's own
                                   // handling of failed saves and locked rows.
                                   if (!e.isDateKeyRefusal()) throw;
                                   refusal = e.message();
                               }
                           });
    if (!saved) return;
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        return;
    }
    // The fields keep their values and now stand for the entry just written, in the
    // state this save gave it.
    m_loadedKey = key;
    // The fields now stand for the entry just written; the next 수정 저장 changes it rather than
    // adding a new one.
    m_loadedVersion = written;
}

void TFmLedger::BtnDelClick() {
    if (!QyCarFix.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    // The question comes before the row checks, so an empty list is reported only after the user
    // confirms.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제하시겠습니까?"), QStringLiteral("질문"))) return;
    if (GridCarFix->rowCount() == 0 || !GridCarFix->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The key and version are taken before the write, from the row that is current when the delete
    // is confirmed.
    const QString key = GridCarFix->currentKey();
    // The row as the list shows it: a change made on another PC since is not deleted unseen.
    const qz::db::RowVersion shown = GridCarFix->model()->rowVersion(GridCarFix->currentRow());
    qz::ui::Guarded::remove(this, DM->AdoConnR)
        .afterCommit([&] {
            // After the re-read, the first row becomes current and is loaded into the fields; when
            // no row is current, loadRow clears them.
            afterWrite(QString());
            if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
            loadRow(GridCarFix->currentRow());
        })
        .run([&] {
            // Deleted on another PC since the list was read: said, and the list read again.
            if (!DeleteLedgerEntry(DM->AdoConnR, m_setup.ledger, key, shown))
                throw qz::ui::RowGone(RowTakenText(QStringLiteral("삭제")));
        });
}

// The choice is saved to the settings file, so it persists and every ledger with the option starts
// with it. The search then shows the balance under the new choice, or asks for a party when the
// box is empty.
void TFmLedger::cbVatClick() {
    qz::os::Profile::writeString(settingsFile(), QStringLiteral("VESK"), QStringLiteral("SUKEUMVAT"),
                                 cbVat->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO"));
    BtnSearchClick();
}

// The totals window opens with the tax choice, which is false whenever the setup has no VAT
// option.
void TFmLedger::btnCarAmountClick() {
    qz::app::OpenWindow(m_setup.totalWindow, {{QStringLiteral("vat"), m_setup.vatOption && cbVat->isChecked()}});
}

// Does nothing when the setup names no period window.
void TFmLedger::btnSupplyTotClick() {
    if (!m_setup.periodWindow.isEmpty()) qz::app::OpenWindow(m_setup.periodWindow);
}

// Shared by the ledger's client field: a pick list on the read connection whose CarNo column holds
// the client name.
qz::ui::PickList *MakeClientPick(QLineEdit *edit, QObject *parent) {
    auto *pick = new qz::ui::PickList(edit, DM->AdoConnR, parent);
    pick->setFailMessage(VehicleLookup::FailMessage());
    pick->setSql(LedgerClientPickSql());
    pick->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("거래처명"), 116),
                      GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 105)});
    return pick;
}
