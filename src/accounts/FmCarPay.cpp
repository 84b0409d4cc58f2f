#include "accounts/FmCarPay.h"

#include "accounts/MonthCombos.h"
#include "common/EntryTexts.h"
#include "registers/ItemBox.h"
#include "registers/VehicleLookup.h"
#include "platform/db/DbError.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/Changes.h"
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

QPointer<TFmCarPay> FmCarPay;

namespace {

QString feeListSql() { return QStringLiteral("Select FeeList From CarPayList Order By FeeList"); }

GridColumn text(const char16_t *field, const char16_t *title, int width) {
    return GridColumn::text(QString::fromUtf16(field), QString::fromUtf16(title), width);
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, int bytes) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    qz::ui::limitBytes(e, bytes);
    return e;
}

QComboBox *comboBox(QWidget *parent, const QString &name) {
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

QString TFmCarPay::RowGoneMessage() { return RowGoneText(); }

QString TFmCarPay::NotLoadedMessage() {
    return QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.");
}

TFmCarPay::TFmCarPay(QWidget *parent) : QWidget(parent), QyCarFix(DM->AdoConnR), ADOQuery1(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmCarPay"));
    setWindowTitle(QStringLiteral("지급 내역"));
    setFont(qz::ui::Fonts::gulim(12));

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };

    // Search panel: by month or by period, optionally one vehicle.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("월별"));
    PageControl1->addTab(TabSheet2, QStringLiteral("일자별"));
    cbYear = comboBox(TabSheet1, QStringLiteral("cbYear"));
    cbMonth = comboBox(TabSheet1, QStringLiteral("cbMonth"));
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
    EdCarNumber = lineEdit(this, QStringLiteral("EdCarNumber"), kCarPayVehicleBytes);
    EdCarNumber->setMaximumWidth(160);
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    BtnPrint = button(QStringLiteral("BtnPrint"), QStringLiteral("기간조회·인쇄(&P)"));
    BtnPrint->setEnabled(false);
    BtnPrint->hide();
    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(PageControl1);
    bar->addWidget(new QLabel(QStringLiteral("차량번호"), this));
    bar->addWidget(EdCarNumber);
    bar->addWidget(BtnSearch);
    bar->addWidget(CbMiSaYong);
    bar->addStretch();
    bar->addWidget(BtnClose);

    // Entry panel
    DeWorkDay = new qz::ui::DateEdit(this);
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    DeWorkDay->setFixedWidth(100);
    EdCarNo = lineEdit(this, QStringLiteral("EdCarNo"), kCarPayVehicleBytes);
    EdCarName = lineEdit(this, QStringLiteral("EdCarName"), kCarPayVehicleBytes);
    cbBalyear1 = comboBox(this, QStringLiteral("cbBalyear1"));
    cbBalmonth1 = comboBox(this, QStringLiteral("cbBalmonth1"));
    const ItemBoxRow item = MakeItemBox(this, QStringLiteral("지급 항목 등록"));
    CbFeeList = item.box;
    Sb_AsGoJang = item.button;
    CeFee = new qz::ui::MoneyEdit(this);
    CeFee->setObjectName(QStringLiteral("CeFee"));
    EdFeeContent = lineEdit(this, QStringLiteral("EdFeeContent"), 30);
    EdMemo = lineEdit(this, QStringLiteral("EdMemo"), 50);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    const auto addField = [&](int row, int column, const QString &label, QWidget *field) {
        fields->addWidget(new QLabel(label, this), row, column * 2);
        fields->addWidget(field, row, column * 2 + 1);
    };
    auto *balMonth = new QWidget(this);
    {
        auto *lay = new QHBoxLayout(balMonth);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(cbBalyear1);
        lay->addWidget(cbBalmonth1);
        lay->addStretch();
    }
    addField(0, 0, QStringLiteral("일     자"), DeWorkDay);
    addField(1, 0, QStringLiteral("차량번호"), EdCarNo);
    addField(2, 0, QStringLiteral("차     명"), EdCarName);
    addField(0, 1, QStringLiteral("지급년월"), balMonth);
    addField(1, 1, QStringLiteral("지급항목"), item.row);
    addField(2, 1, QStringLiteral("지급금액"), CeFee);
    addField(0, 2, QStringLiteral("세부사항"), EdFeeContent);
    addField(1, 2, QStringLiteral("비     고"), EdMemo);

    btnASave = button(QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    BtnESave = button(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    GridCarFix = new qz::ui::DataGrid(this);
    GridCarFix->setObjectName(QStringLiteral("GridCarFix"));
    GridCarFix->setColumns({text(u"WORKDAY", u"일 자", 80), text(u"BALMONTH", u"지급년월", 67),
                            text(u"CARNO", u"차량번호", 95), text(u"CARNAME", u"차 명", 116),
                            text(u"FEELIST", u"지급항목", 115),
                            GridColumn::money(QStringLiteral("FEE"), QStringLiteral("지급금액"), 80),
                            text(u"FEECONTENT", u"세부사항", 130), text(u"FEEMEMO", u"비 고", 130)});
    GridCarFix->setKeyField(QStringLiteral("FIXID"));
    GridCarFix->setFooterVisible(false);
    GridCarFix->setQuery(&QyCarFix);
    PaintCurrentRowHighlighted(GridCarFix);

    auto *entry = new QHBoxLayout;
    entry->addLayout(fields);
    entry->addSpacing(12);
    entry->addLayout(buttons);
    entry->addStretch();
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    main->addLayout(entry);
    auto *hint = new QLabel(QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동: 상향 방향키.  다음이동: 하향방향키, 엔터키"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    main->addWidget(hint);
    main->addWidget(GridCarFix, 1);

    // The two lookups: the entry's (number or name) and the search's (number).
    Lookup = new VehicleLookup(VehicleLookup::Kind::Payments, EdCarNo, EdCarName, CbMiSaYong, this);
    connect(Lookup, &VehicleLookup::picked, this, [this] { cbBalyear1->setFocus(Qt::OtherFocusReason); });
    SearchLookup = new VehicleLookup(VehicleLookup::Kind::Deduction, EdCarNumber, nullptr, CbMiSaYong, this);
    connect(SearchLookup, &VehicleLookup::picked, this, [this] { BtnSearch->setFocus(Qt::OtherFocusReason); });

    for (QWidget *w : std::initializer_list<QWidget *>{DeWorkDay, cbBalyear1, cbBalmonth1, CbFeeList, CeFee, EdFeeContent, EdMemo})
        qz::ui::KeyNav::install(w);
    const QList<QWidget *> order{DeWorkDay, EdCarNo, EdCarName, cbBalyear1, cbBalmonth1, CbFeeList,
                                 CeFee,     EdFeeContent, EdMemo, btnASave, BtnESave, BtnClear, BtnDel};
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    connect(BtnSearch, &QPushButton::clicked, this, &TFmCarPay::BtnSearchClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(btnASave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(BtnESave); });
    connect(BtnClear, &QPushButton::clicked, this, &TFmCarPay::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFmCarPay::BtnDelClick);
    connect(Sb_AsGoJang, &QToolButton::clicked, this, &TFmCarPay::Sb_AsGoJangClick);
    connect(GridCarFix, &qz::ui::DataGrid::rowChosen, this, &TFmCarPay::GridCarFixDblClick);
    // Only the user's choices search; the boxes filled by the program do not.
    connect(cbYear, &QComboBox::activated, this, [this] { BtnSearchClick(); });
    connect(cbMonth, &QComboBox::activated, this, [this] { BtnSearchClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (m_shown) BtnSearchClick();
    });
    connect(&qz::app::changes(), &qz::app::ChangeNotifier::codeListChanged, this, [this](qz::app::CodeList list) {
        if (list == qz::app::CodeList::PaymentItems) RefillFeeList();
    });
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::addEscapeHandler(qz::ui::formOf(this), [this] {
        Lookup->close();
        SearchLookup->close();
        return false;
    });

    const QDate today = QDate::currentDate();
    DeWorkDay->setDate(today);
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
    // "C급 사용자" neither adds, changes, clears nor deletes; "B급 사용자" does not delete.
    if (CurrentUserGrade == GradeC())
        for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) b->setEnabled(false);
    else if (CurrentUserGrade == GradeB())
        BtnDel->setEnabled(false);
    ReconnectPending = false;
    PageControl1->setCurrentIndex(0);
    FillYearMonth(cbYear, cbMonth, 2014);
    FillYearMonth(cbBalyear1, cbBalmonth1, 2014);
    FmCarPay = this;
}

TFmCarPay::~TFmCarPay() = default;

void TFmCarPay::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    MaximiseInWorkspace(this);
    m_opening = true;
    BtnSearchClick();
    m_opening = false;
    if (EdCarNo->text().isEmpty()) Lookup->showHint();
}

bool TFmCarPay::worksHere() const { return m_opening || qz::ui::isWorkedIn(const_cast<TFmCarPay *>(this)); }

void TFmCarPay::fillFeeList() {
    FillItemBox(CbFeeList, ADOQuery1, feeListSql());
    ItemsNotLoaded = false;
}

bool TFmCarPay::RefillFeeList() {
    if (!RefillItemBox(CbFeeList, ADOQuery1, feeListSql())) return false;
    ItemsNotLoaded = false;
    return true;
}

bool TFmCarPay::currentSearch(CarPaySearch &search, bool tell) {
    search = {};
    search.carNo = EdCarNumber->text().trimmed();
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

void TFmCarPay::openList(const CarPaySearch &search) {
    GridCarFix->reload([&] { OpenCarPayList(QyCarFix, search); });
    m_lastSearch = search;
    m_searched = true;
}

void TFmCarPay::BtnSearchClick() {
    Lookup->removeHint();
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        if (worksHere()) DeWorkDay->setFocus();
        return;
    }
    CarPaySearch search;
    if (!currentSearch(search, true)) return;
    if (ItemsNotLoaded) {
        try {
            fillFeeList();
        } catch (const std::exception &e) {
            // Tried again at the next search; an empty box lets nothing be saved meanwhile.
            qz::db::logEngineText(e, "payment items");
        }
    }
    // The window's rule: any failure of the search reopens the connection and
    // tries again, a bounded number of times.
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR,
        [&] {
            openList(search);
            if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
        },
        SearchAgainText(), 2, qz::ui::ReconnectOn::AnyError);
    if (found.reconnected) ReconnectPending = true;
    if (!found.ok) return;
    loadCurrentRow();
    if (ReconnectPending) {
        ReconnectPending = false;
        emit qz::app::changes().connectionRestored(this);
    }
    if (worksHere()) EdCarNo->setFocus();
}

qint64 TFmCarPay::currentKey() const {
    const int row = GridCarFix->currentRow();
    return row < 0 ? -1 : GridCarFix->model()->field(row, QStringLiteral("FIXID")).asInt();
}

void TFmCarPay::GridCarFixDblClick() {
    if (!QyCarFix.isOpen()) return;
    loadCurrentRow();
}

void TFmCarPay::loadCurrentRow() {
    const int row = GridCarFix->currentRow();
    if (!QyCarFix.isOpen() || row < 0 || GridCarFix->rowCount() == 0) {
        clearFields();
        return;
    }
    Lookup->removeHint();
    const qz::ui::GridModel *m = GridCarFix->model();
    const auto field = [&](const char *name) { return m->field(row, QString::fromLatin1(name)); };
    DeWorkDay->setDateText(field("WORKDAY").asText());
    EdCarNo->setText(field("CARNO").asText());
    EdCarName->setText(field("CARNAME").asText());
    // An item no longer in the code list leaves the box without a choice.
    CbFeeList->chooseText(field("FEELIST").asText());
    CeFee->setValue(field("FEE").asMoney());
    EdFeeContent->setText(field("FEECONTENT").asText());
    EdMemo->setText(field("FEEMEMO").asText());
    const QString month = field("BALMONTH").asText();
    SelectComboItem(cbBalyear1, month.left(4));
    SelectComboItem(cbBalmonth1, month.mid(5, 2));
    m_loadedKey = field("FIXID").asInt();
}

void TFmCarPay::clearFields() {
    DeWorkDay->setDate(QDate::currentDate());
    EdCarNo->clear();
    EdCarName->clear();
    EdFeeContent->clear();
    EdMemo->clear();
    CbFeeList->choose(-1);
    CeFee->setValue(0);
    const QDate today = QDate::currentDate();
    SelectComboItem(cbBalyear1, QString::number(today.year()));
    SelectComboItem(cbBalmonth1, today.toString(QStringLiteral("MM")));
    m_loadedKey = -1;
}

void TFmCarPay::BtnClearClick() {
    clearFields();
    EdCarNo->setFocus();
}

void TFmCarPay::reopenAt(qint64 key) {
    if (!m_searched) return;
    openList(m_lastSearch);
    if (key < 0 || !GridCarFix->locateKey(QString::number(key))) {
        if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
    }
}

bool TFmCarPay::btnASaveClick(QAbstractButton *sender) {
    const bool adding = sender != BtnESave;
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    if (!DeWorkDay->isValidDate()) return refuse(QStringLiteral("사용일자를 바르게 입력하세요"), DeWorkDay);
    // The hidden period counts on either tab, as it always did.
    if (DeGiGan1->dateText() > DeGiGan2->dateText())
        return refuse(QStringLiteral("뒤의 날짜가 앞의 날짜보다 이후에 와야 합니다."), nullptr);
    if (!QyCarFix.isOpen())
        return refuse(QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\r"
                                     "눌러 자료 불러오기를 하세요"),
                      nullptr);
    if (EdCarNo->text().trimmed().isEmpty()) return refuse(QStringLiteral("차량번호를 반드시 입력하세요."), EdCarNo);
    if (CbFeeList->chosenIndex() < 0) return refuse(QStringLiteral("지급항목을 입력하세요."), CbFeeList);
    if (cbBalyear1->currentIndex() < 0) return refuse(QStringLiteral("지급년도가 선택되지 않았습니다."), cbBalyear1);
    if (cbBalmonth1->currentIndex() < 0) return refuse(QStringLiteral("지급월이 선택되지 않았습니다."), cbBalmonth1);
    qint64 key = -1;
    if (!adding) {
        if (GridCarFix->rowCount() == 0)
            return refuse(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."), nullptr);
        // Only the row the fields were loaded from, while the list still stands on it.
        key = currentKey();
        if (key < 0 || key != m_loadedKey) return refuse(NotLoadedMessage(), nullptr);
    }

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

    bool gone = false;
    const bool written =
        qz::ui::Guarded(this, VehicleSaveFailedText())
            .inTransaction(DM->AdoConnR)
            .whenRollbackFails(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."),
                               [this] { BtnSearchClick(); })
            .afterCommit(
                [&] {
                    if (gone) return;
                    if (PageControl1->currentIndex() == 1
                        && (r.workDay < DeGiGan1->dateText() || r.workDay > DeGiGan2->dateText()))
                        MessageBox::information(
                            this, QStringLiteral("현재 입력하는 자료의 날짜는 조회일자 범위를 넘어섰습니다.\r\r입력한 자료를 "
                                                 "확인하려면 상단의 일자별에서 날짜의 기간을 조절하여 '검색'을 눌러주세요."));
                    reopenAt(key);
                    // The fields hold the saved row; it counts as loaded only where the list stands on it.
                    m_loadedKey = currentKey() == key ? key : -1;
                },
                ListNotReadText(QStringLiteral("자료는 저장되었으나")))
            .run([&] {
                if (adding) key = InsertCarPay(DM->AdoConnR, r);
                else gone = !UpdateCarPay(DM->AdoConnR, key, r);
            });
    if (written && gone) {
        // Deleted on another PC since the list was read: nothing was written.
        MessageBox::information(this, RowGoneMessage());
        qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { reopenAt(-1); });
        loadCurrentRow();
        return false;
    }
    return written;
}

void TFmCarPay::BtnDelClick() {
    if (!QyCarFix.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const qint64 key = currentKey();
    if (GridCarFix->rowCount() == 0 || key < 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const int row = GridCarFix->currentRow();
    bool gone = false;
    const bool ran =
        qz::ui::Guarded::remove(this, DM->AdoConnR)
            .afterConnectionLost([this] { BtnSearchClick(); })
            .afterCommit(
                [&] {
                    openList(m_lastSearch);
                    // The row that took the deleted one's place becomes current.
                    if (GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(qMin(row, GridCarFix->rowCount() - 1));
                    loadCurrentRow();
                },
                ListNotReadText(QStringLiteral("자료는 삭제되었으나")))
            .run([&] { gone = !DeleteCarPay(DM->AdoConnR, key); });
    if (ran && gone) MessageBox::information(this, RowGoneMessage());
}

void TFmCarPay::Sb_AsGoJangClick() {
    if (!qz::app::ConnectionAnswers()) {
        MessageBox::information(this, QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 "
                                                     "하신후 다시 불러오세요."));
        return;
    }
    // The code list says when its items changed; this window refills its box then.
    qz::app::OpenWindow(QStringLiteral("TFmCarPayList"));
}
