/*
 * Builds the dispatch statistics window's inputs and controls: the period tabs and filter radio
 * groups, the vehicle, operator, party and job-site edits with their pick lists, the statement
 * settings, the button rows, the ticked totals grid, and floating panels for loading, collect/pay
 * dates, progress and the JPG notice. The window reads the inputs through the Current… getters,
 * which turn radio indexes, combo rows and trimmed edit texts into filter, order, expense and
 * statement structs. Check… methods refuse bad input with a message and move focus. The
 * constructor's build order matters: BuildInputs creates the main layout that BuildGrid appends
 * the grid to, and BuildPanels creates the apply buttons that the read-only check then disables.
 * The period pick lists and the party list read DeGiGan1/DeGiGan2 when they search, so those dates
 * are state they share with the search filter.
 */
#include "dispatch/StatisticsForm.h"
#include "dispatch/DispatchRights.h"

#include "data/dispatch/ClientNameWidth.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegion>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using qz::ui::DataGrid;
using qz::ui::GridColumn;
using qz::ui::MessageBox;
using qz::ui::PickList;
using qz::ui::RadioGroup;

namespace {

const QColor kOneCarColour(0xD6, 0xFA, 0xE4);   // the light green of an edit that waits for input
// Colour of the grid title the model currently sorts by.
const QColor kSortTitle(128, 0, 128);
// Text colour of the JANKEUM footer cell, which the style rule also sets to bold.
const QColor kTotalReceivable(128, 0, 0);

// Object names are given as ASCII literals, so Latin-1 conversion keeps them unchanged.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption) {
    return NamedButton(parent, QString::fromLatin1(name), caption);
}

QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &text, const QString &tip) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    // The button never takes focus, so clicking it leaves focus in the edit being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int width) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

QFrame *makePanel(QWidget *parent, const char *name) {
    // Every floating panel starts hidden and fills its own background, so the grid under it does
    // not show through once it is shown.
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// A floating panel in the middle of the form.
void centre(QWidget *panel, QWidget *form) {
    // adjustSize first, so width() and height() are the panel's own size and not a stale one.
    panel->adjustSize();
    // max(0, …) pins a panel wider than the form to the left or top edge; a 360-wide panel on a
    // 300-wide form gives (300-360)/2 = -30, so it sits at x 0.
    panel->move(std::max(0, (form->width() - panel->width()) / 2), std::max(0, (form->height() - panel->height()) / 2));
}

} // namespace

// The Build… calls run in dependency order: the grid needs the layout made by BuildInputs, and the
// pick lists attach to edits made earlier.
StatisticsForm::StatisticsForm(QWidget *window) : QWidget(window) {
    setObjectName(QStringLiteral("StatisticsForm"));
    BuildInputs();
    BuildGrid();
    BuildPanels();
    BuildPickLists();

    connect(RgCar, &RadioGroup::itemChanged, this, &StatisticsForm::RgCarClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &StatisticsForm::CheckBox1Click);
    connect(RgPrint, &RadioGroup::itemChanged, this, &StatisticsForm::RgPrintClick);
    connect(Timer1, &QTimer::timeout, this, &StatisticsForm::Timer1Timer);
    // Enter moves on in the date fields; the search edits search their lists.
    for (qz::ui::DateEdit *d : {DeGiGan1, DeGiGan2, deMyeongSe}) qz::ui::KeyNav::install(d);

    // Start: today's period, no issue date, every vehicle, no operator, VAT apart.
    for (qz::ui::DateEdit *e : {DeGiGan1, DeGiGan2, DePayGiGan1, DePayGiGan2, DeReqGiGan1, DeReqGiGan2})
        e->setDate(qz::os::today());
    // A blank issue date is later filled with today by StatementIssueDateReady.
    deMyeongSe->clearDate();
    CheckBox1->setChecked(false);
    // Unpainted because CheckBox1 starts unticked and the operator edit is not in use.
    PaintOptionEdit(EdCarUser, false);
    PageControl1->setCurrentIndex(0);
    RgCar->setItemIndex(0);
    EdCarNo->clear();
    PaintOptionEdit(EdCarNo, false);
    // VAT is shown apart by default, matching the CbVat caption.
    CbVat->setChecked(true);
    // Read-only users lose collect, pay and delete, including the apply buttons inside the two
    // date panels, which is why BuildPanels must have run before this.
    if (DispatchReadOnly()) {
        for (QPushButton *b : {btnSuKeum, btnPay, BtnDel2, btnApp_SuKeum, btnApp_pay}) b->setEnabled(false);
    }
}

StatisticsForm::~StatisticsForm() = default;

void StatisticsForm::BuildInputs() {
    // Period tabs; only the dispatch-date tab is ever shown.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Highlights the selected tab.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: aqua; }"));
    // The DateEdit pointers are taken by reference, so each call fills the two member edits of its
    // tab.
    const auto periodTab = [this](const QString &label, qz::ui::DateEdit *&first, qz::ui::DateEdit *&last) {
        auto *page = new QWidget(PageControl1);
        auto *l = new QHBoxLayout(page);
        l->setContentsMargins(4, 4, 4, 4);
        first = new qz::ui::DateEdit(page);
        last = new qz::ui::DateEdit(page);
        for (qz::ui::DateEdit *e : {first, last}) e->setFixedWidth(90);
        l->addWidget(new QLabel(label, page));
        l->addWidget(first);
        l->addWidget(new QLabel(QStringLiteral("∼"), page));
        l->addWidget(last);
        l->addStretch();
        return page;
    };
    // Tab order 0, 1, 2 is what SelectedPeriod maps to dispatch, pay and request day.
    PageControl1->addTab(periodTab(QStringLiteral("배차일자"), DeGiGan1, DeGiGan2), QStringLiteral("배차일자별 "));
    DeGiGan1->setObjectName(QStringLiteral("DeGiGan1"));
    DeGiGan2->setObjectName(QStringLiteral("DeGiGan2"));
    PageControl1->addTab(periodTab(QStringLiteral("지급일자"), DePayGiGan1, DePayGiGan2), QStringLiteral("지급일자별 "));
    PageControl1->addTab(periodTab(QStringLiteral("청구일자"), DeReqGiGan1, DeReqGiGan2), QStringLiteral("청구일자별 "));
    DePayGiGan1->setObjectName(QStringLiteral("DePayGiGan1"));
    DePayGiGan2->setObjectName(QStringLiteral("DePayGiGan2"));
    DeReqGiGan1->setObjectName(QStringLiteral("DeReqGiGan1"));
    DeReqGiGan2->setObjectName(QStringLiteral("DeReqGiGan2"));
    PageControl1->setTabVisible(1, false);
    PageControl1->setTabVisible(2, false);
    PageControl1->setFixedHeight(64);

    // The item index is passed straight into MoneyState by CurrentFilter, so the order of these
    // captions must stay in step with that enum.
    RgGubun = new RadioGroup(QString(), {QStringLiteral("전체"), QStringLiteral("수금"), QStringLiteral("미수"),
                                         QStringLiteral("지급"), QStringLiteral("미지급")}, 5, this);
    RgGubun->setObjectName(QStringLiteral("RgGubun"));
    // Its index becomes the statement IssueState; rgTax below becomes the tax-invoice IssueState
    // in the same way.
    rgMyung = new RadioGroup(QString(), {QStringLiteral("전체"), QStringLiteral("명세서발행"), QStringLiteral("명세서미발행")}, 3, this);
    rgMyung->setObjectName(QStringLiteral("rgMyung"));
    rgTax = new RadioGroup(QString(), {QStringLiteral("전체"), QStringLiteral("계산서발행"), QStringLiteral("계산서미발행")}, 3, this);
    rgTax->setObjectName(QStringLiteral("rgTax"));
    // Index 1 means one vehicle: only then is EdCarNo required by CheckInputs and read into the
    // filters.
    RgCar = new RadioGroup(QString(), {QStringLiteral("전체 차량"), QStringLiteral("한대 차량")}, 2, this);
    RgCar->setObjectName(QStringLiteral("RgCar"));
    for (RadioGroup *g : {RgGubun, rgMyung, rgTax, RgCar}) g->setItemIndex(0);

    EdCarNo = makeEdit(this, "EdCarNo", 110);
    CheckBox1 = new QCheckBox(QStringLiteral("기사"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdCarUser = makeEdit(this, "EdCarUser", 90);
    // Combo row 0, 1 or 2 picks client, partner or tonnage in SelectedParty; it changes which list
    // GridBusiness searches and which message StatementNameGiven shows.
    cbBiz = NamedCombo(this, QStringLiteral("cbBiz"));
    cbBiz->addItems({QStringLiteral("거래처"), QStringLiteral("협력사"), QStringLiteral("톤수")});
    EdBusiness = makeEdit(this, "EdBusiness", 160);
    EdJobSpot = makeEdit(this, "EdJobSpot", 150);
    // The CarMile columns they are compared with.
    qz::ui::limitBytes(EdCarNo, 30);
    qz::ui::limitBytes(EdCarUser, 20);
    qz::ui::limitBytes(EdBusiness, kClientNameBytes);
    qz::ui::limitBytes(EdJobSpot, 30);
    JobSpotPrt = makeToolButton(this, "JobSpotPrt", QStringLiteral("▤"), QStringLiteral("작업장소 거래명세서"));

    // Hidden, but its index still drives CurrentOrder's printKind and RgPrintClick: 0 to 2 are
    // dispatch reports, 3 and 4 are expense reports.
    RgPrint = new RadioGroup(QStringLiteral("검색 조건"),
                             {QStringLiteral("차량 배차일보(배차일)"), QStringLiteral("차량 배차일보(차량번호)"),
                              QStringLiteral("차량 배차일보(거래처명)"), QStringLiteral("경비 사용현황(사용일)"),
                              QStringLiteral("경비 사용현황(차량번호)")}, 1, this);
    RgPrint->setObjectName(QStringLiteral("RgPrint"));
    RgPrint->hide();
    // Hidden; index 1 or 2 sets the expense filter's vehicle class, and 0 leaves it empty.
    RgCarKubun = new RadioGroup(QString(), {QStringLiteral("전체"), QStringLiteral("회사"), QStringLiteral("자가")}, 3, this);
    RgCarKubun->setObjectName(QStringLiteral("RgCarKubun"));
    RgCarKubun->setItemIndex(0);
    RgCarKubun->hide();

    deMyeongSe = new qz::ui::DateEdit(this);
    deMyeongSe->setObjectName(QStringLiteral("deMyeongSe"));
    deMyeongSe->setFixedWidth(90);
    rgType = new RadioGroup(QString(), {QStringLiteral("A타입"), QStringLiteral("B타입")}, 2, this);
    rgType->setObjectName(QStringLiteral("rgType"));
    rgType->setItemIndex(0);
    CbVat = new QCheckBox(QStringLiteral("Vat 별도"), this);
    CbVat->setObjectName(QStringLiteral("CbVat"));
    dbCompany = NamedCombo(this, QStringLiteral("dbCompany"));
    dbCompany->setMinimumWidth(170);
    // Column 2 holds the business number that SelectedSaupNo reads; the drop-down shows column 0
    // and hides column 2.
    m_companies = new QStandardItemModel(0, 3, this);
    m_companies->setHorizontalHeaderLabels({QStringLiteral("상호"), QStringLiteral("대표"), QStringLiteral("SAUPNO")});
    dbCompany->setModel(m_companies);
    dbCompany->setModelColumn(0);
    auto *companyView = new QTableView(dbCompany);
    companyView->setSelectionBehavior(QAbstractItemView::SelectRows);
    companyView->verticalHeader()->hide();
    companyView->setMinimumWidth(260);
    dbCompany->setView(companyView);
    // Set after setView, because the view only has the model's columns once the combo has given it
    // its model.
    companyView->setColumnHidden(2, true);
    companyView->setColumnWidth(0, 160);
    SbJobTime = makeToolButton(this, "SbJobTime", QStringLiteral("…"), QStringLiteral("회사 등록"));

    btnPreview = makeButton(this, "btnPreview", QStringLiteral("검색하기(&V)"));
    BtnPrint = makeButton(this, "BtnPrint", QStringLiteral("인쇄미리보기(&P)"));
    BtnExcel = makeButton(this, "BtnExcel", QStringLiteral("엑셀 변환"));
    btnJobSpot = makeButton(this, "btnJobSpot", QStringLiteral("작업장소별 출력"));
    btnBizAllMisu = makeButton(this, "btnBizAllMisu", QStringLiteral("거래처별 총미수금"));
    btnLog = makeButton(this, "btnLog", QStringLiteral("로그기록보기"));
    btnLog->hide();
    btnTax = makeButton(this, "btnTax", QStringLiteral("실적신고"));
    btnTax->hide();
    BtnSearch = makeButton(this, "BtnSearch", QStringLiteral("차주 전송자료"));
    BtnPicture = makeButton(this, "BtnPicture", QStringLiteral("거래명세서"));
    btnTaxCal = makeButton(this, "btnTaxCal", QStringLiteral("세금계산서"));
    btnMagam = makeButton(this, "btnMagam", QStringLiteral("선택자료 거래명세서"));
    btnAllSel = makeButton(this, "btnAllSel", QStringLiteral("전체선택"));
    btnAllCls = makeButton(this, "btnAllCls", QStringLiteral("선택해제"));
    btnSuKeum = makeButton(this, "btnSuKeum", QStringLiteral("선택자료 수금처리"));
    btnPay = makeButton(this, "btnPay", QStringLiteral("선택자료 지급처리"));
    BtnDel2 = makeButton(this, "BtnDel2", QStringLiteral("선택삭제"));
    BtnClose = makeButton(this, "BtnClose", QStringLiteral("종료(F12)"));
    RxSpeedButton1 = makeToolButton(this, "RxSpeedButton1", QStringLiteral("JPG\n변환"), QStringLiteral("거래명세서 JPG 변환"));
    RxSpeedButton2 = makeToolButton(this, "RxSpeedButton2", QStringLiteral("JPG"), QStringLiteral("거래명세서 JPG"));
    RxSpeedButton3 = makeToolButton(this, "RxSpeedButton3", QStringLiteral("▦"), QStringLiteral("거래명세서 엑셀"));
    RxSpeedButton4 = makeToolButton(this, "RxSpeedButton4", QStringLiteral("▦"), QStringLiteral("차주 전송자료 엑셀"));

    // Rows of inputs above the grid.
    auto *filters = new QHBoxLayout;
    filters->addWidget(PageControl1);
    filters->addWidget(RgGubun);
    filters->addWidget(rgMyung);
    filters->addWidget(rgTax);
    filters->addStretch();

    auto *parties = new QHBoxLayout;
    parties->addWidget(RgCar);
    parties->addWidget(new QLabel(QStringLiteral("차량번호"), this));
    parties->addWidget(EdCarNo);
    parties->addSpacing(8);
    parties->addWidget(CheckBox1);
    parties->addWidget(EdCarUser);
    parties->addSpacing(8);
    parties->addWidget(cbBiz);
    m_lbBusiness = new QLabel(QStringLiteral("거래처명"), this);
    parties->addWidget(m_lbBusiness);
    parties->addWidget(EdBusiness);
    parties->addSpacing(8);
    parties->addWidget(new QLabel(QStringLiteral("작업장소"), this));
    parties->addWidget(EdJobSpot);
    parties->addWidget(JobSpotPrt);
    parties->addStretch();

    auto *statement = new QHBoxLayout;
    statement->addWidget(new QLabel(QStringLiteral("발행일자"), this));
    statement->addWidget(deMyeongSe);
    statement->addWidget(new QLabel(QStringLiteral("거래명세서양식"), this));
    statement->addWidget(rgType);
    statement->addWidget(CbVat);
    statement->addWidget(new QLabel(QStringLiteral("공급자명"), this));
    statement->addWidget(dbCompany);
    statement->addWidget(SbJobTime);
    statement->addSpacing(12);
    statement->addWidget(BtnPicture);
    statement->addWidget(RxSpeedButton3);
    statement->addWidget(RxSpeedButton1);
    statement->addWidget(RxSpeedButton2);
    statement->addWidget(btnMagam);
    statement->addWidget(btnTaxCal);
    statement->addWidget(BtnSearch);
    statement->addWidget(RxSpeedButton4);
    statement->addStretch();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnPreview, BtnPrint, BtnExcel, btnJobSpot, btnBizAllMisu}) buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton *b : {btnAllSel, btnAllCls, btnSuKeum, btnPay, BtnDel2}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("취소: ESC키"), this));
    buttons->addWidget(new QLabel(QStringLiteral("수정: 더블클릭, 엔터키"), this));
    buttons->addWidget(BtnClose);

    // The form's own layout; BuildGrid fetches it through layout(), so the grid lands below these
    // rows.
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);
    main->addLayout(filters);
    main->addLayout(parties);
    main->addLayout(statement);
    main->addLayout(buttons);
}

void StatisticsForm::BuildGrid() {
    const auto text = [](const char *f, const QString &t, int w) { return GridColumn::text(QString::fromLatin1(f), t, w); };
    // Money columns add up into the footer.
    const auto money = [](const char *f, const QString &t) { return GridColumn::money(QString::fromLatin1(f), t).sum(); };
    // Date columns are 82 wide unless a width is passed.
    const auto day = [](const char *f, const QString &t, int w = 82) { return GridColumn::date(QString::fromLatin1(f), t, w); };
    GridCarFix = new DataGrid(this);
    GridCarFix->setObjectName(QStringLiteral("GridCarFix"));
    GridCarFix->setColumns({
        day("STARTDAY", QStringLiteral("배차일자"), 106).footerLabel(QStringLiteral("합계")),   // with the row's tick box
        text("ENTERNAME", QStringLiteral("거래처명"), 130),
        text("TON", QStringLiteral("톤수"), 70),
        text("JOBTIME", QStringLiteral("작업시간"), 60),
        text("JOBSPOT", QStringLiteral("작업장소"), 130),
        text("JOBDETAIL", QStringLiteral("작업내용"), 130).noSort(),
        text("CARNO", QStringLiteral("차량번호"), 90),
        text("WORKMAN", QStringLiteral("기사"), 60),
        money("REQKEUM", QStringLiteral("청구금액")).noSort(),
        GridColumn::tick(QStringLiteral("CVAT"), QStringLiteral("부가세")).noSort(),
        money("VATKEUM", QStringLiteral("세액")).noSort(),
        money("SUKEUM", QStringLiteral("수금액")).noSort(),
        money("MISUKEUM", QStringLiteral("미수금")).noSort(),
        money("PAYKEUM", QStringLiteral("지급금액")).noSort(),
        text("PAYYN", QStringLiteral("지급완료"), 50).align(Qt::AlignCenter).noSort(),
        money("REQFEE", QStringLiteral("수수료")).noSort(),
        text("BALJUCH", QStringLiteral("협력사명"), 100),
        day("MYUNGDAY", QStringLiteral("명세서")),
        day("TAXDAY", QStringLiteral("계산서")),
        text("SMBIGO", QStringLiteral("비고"), 90),
        text("BIGO", QStringLiteral("메모"), 150).noSort(),
        day("SUDAY", QStringLiteral("수금일자")),
        day("PAYDAY", QStringLiteral("지급일자")),
        // Filled by no row: the footer carries the searched client's receivable over all dates.
        GridColumn::money(QStringLiteral("JANKEUM"), QStringLiteral("총미수금"), 100)
            .noSort()
            .footerLabel(QString(), Qt::AlignRight | Qt::AlignVCenter),
    });
    // Rows are keyed by ID; tickedKeys returns these keys as text, which TickedIds turns back into
    // numbers.
    GridCarFix->setKeyField(QStringLiteral("ID"));
    GridCarFix->setTickColumn(ColStartDay);
    // The first six columns, from the dispatch date through the job detail, stay in place while
    // the rest scroll sideways.
    GridCarFix->setFrozenColumns(6);
    GridCarFix->setRowNumbersVisible(true);
    GridCarFix->setColumnsMovable(true);
    GridCarFix->setFindEnabled(true);
    GridCarFix->setSortingByTitle(false);   // titles order by a new search: the window's GridCarFixTitleClick
    GridCarFix->model()->setSortTitleColor(kSortTitle);
    // Only two cells get their own style: the footer's JANKEUM cell is bold in kTotalReceivable,
    // and a body row's MISUKEUM turns red when it is above 0, while 0 or a negative amount keeps
    // the default colour.
    GridCarFix->setStyleRule([this](int row, int column) {
        qz::ui::CellStyle s;
        if (row == qz::ui::GridModel::FooterRow) {
            if (column == ColJanKeum) {
                s.text = kTotalReceivable;
                s.bold = true;
            }
        } else if (column == ColMisuKeum && GridCarFix->model()->cell(row, column).asMoney() > 0) {
            s.text = Qt::red;
        }
        return s;
    });
    layout()->addWidget(GridCarFix);
    // Stretch 1 gives the grid all spare height; the input rows keep their size.
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(GridCarFix, 1);

    // A title click does not sort the grid, so the dispatch-date order is picked from this menu
    // and sent out as the descending flag.
    PopupStartDay = new QMenu(this);
    PopupStartDay->setObjectName(QStringLiteral("PopupStartDay"));
    connect(PopupStartDay->addAction(QStringLiteral("오름차순")), &QAction::triggered, this,
            [this] { emit startDayOrderChosen(false); });
    connect(PopupStartDay->addAction(QStringLiteral("내림차순")), &QAction::triggered, this,
            [this] { emit startDayOrderChosen(true); });
    // Frozen columns are drawn by a second view with a header of its own; the dispatch-date column
    // is frozen, so the menu is hooked to both headers.
    QList<QHeaderView *> headers = {GridCarFix->view()->horizontalHeader()};
    if (QTableView *frozen = GridCarFix->view()->frozenView()) headers.append(frozen->horizontalHeader());
    for (QHeaderView *h : headers) {
        h->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(h, &QHeaderView::customContextMenuRequested, this, [this, h](const QPoint &pos) {
            // Right-clicking any other title shows nothing.
            if (h->logicalIndexAt(pos) == ColStartDay) PopupStartDay->popup(h->mapToGlobal(pos));
        });
    }
}

void StatisticsForm::BuildPanels() {
    // The loading notice that ShowPanel1 centres over the form.
    Panel1 = new QLabel(QStringLiteral("자료를 불러들이는 중... 잠시만 기다리세요."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumSize(360, 50);
    Panel1->hide();

    // The edit and button pointers are filled through references, one call per panel.
    const auto datePanel = [this](const char *name, const QString &label, qz::ui::DateEdit *&edit, const char *editName,
                                  QPushButton *&button, const char *buttonName, const QString &caption,
                                  const QString &note) {
        QFrame *panel = makePanel(this, name);
        auto *l = new QGridLayout(panel);
        edit = new qz::ui::DateEdit(panel);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setFixedWidth(90);
        button = makeButton(panel, buttonName, caption);
        l->addWidget(new QLabel(label, panel), 0, 0);
        l->addWidget(edit, 0, 1);
        l->addWidget(button, 0, 2);
        l->addWidget(new QLabel(note, panel), 1, 0, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("취소: ESC키"), panel), 2, 0, 1, 3);
        return panel;
    };
    // The collect panel; OpenDatePanel places it by comparing against plSuKeum, so it must stay
    // distinct from plPay.
    plSuKeum = datePanel("plSuKeum", QStringLiteral("수금일"), deSuday, "deSuday", btnApp_SuKeum, "btnApp_SuKeum",
                         QStringLiteral("수금처리"), QStringLiteral("※미수금이 있는 건만 수금처리됨"));
    plPay = datePanel("plPay", QStringLiteral("지급일"), dePayDay, "dePayDay", btnApp_pay, "btnApp_pay",
                      QStringLiteral("지급처리"), QStringLiteral("※미지급금이 있는 건만 지급처리됨"));

    // LbProcess and PbProce are the progress panel's own label and bar, named here so they can be
    // found by object name.
    PlDisplay = new qz::ui::ProgressPanel(this, QStringLiteral("PlDisplay"));
    LbProcess = PlDisplay->label();
    LbProcess->setObjectName(QStringLiteral("LbProcess"));
    PbProce = PlDisplay->bar();
    PbProce->setObjectName(QStringLiteral("PbProce"));

    // Says where the statement pictures went; hidden again by Timer1.
    JpgDisplay = new QFrame(this);
    JpgDisplay->setObjectName(QStringLiteral("JpgDisplay"));
    JpgDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    JpgDisplay->setAutoFillBackground(true);
    QPalette notice = JpgDisplay->palette();
    notice.setColor(QPalette::Window, QColor(240, 251, 255));
    JpgDisplay->setPalette(notice);
    JpgDisplay->setMinimumSize(330, 29);
    Label8 = new QLabel(JpgDisplay);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(qz::ui::Fonts::gulim(12));
    QPalette red = Label8->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label8->setPalette(red);
    auto *noticeLayout = new QHBoxLayout(JpgDisplay);
    noticeLayout->setContentsMargins(7, 4, 7, 4);
    noticeLayout->addWidget(Label8);
    JpgDisplay->hide();
    // Single-shot: ShowJpgNotice starts it, and one timeout hides the notice.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
}

void StatisticsForm::BuildPickLists() {
    // Lists of the values found in the period; each first checks the period.
    const auto periodList = [this](QLineEdit *edit, DispatchPick column, const QString &field, const QString &title,
                                   const QString &badDate, const std::function<void()> &before = {}) {
        // Each list searches on DM's AdoConnR connection as the user types in its edit.
        auto *list = new PickList(edit, DM->AdoConnR, this);
        // SQL with empty dates only to set the list up; each search replaces it with the current
        // period.
        list->setSql(DispatchPickSql(column, QString(), QString()));
        list->setColumns({GridColumn::text(field, title, 160)});
        // Both dispatch-date edits must be valid whichever period tab is current; returning false
        // cancels the search after the user is told and focus is on the bad date.
        list->setBeforeSearch([this, column, badDate, before](qz::db::Query &q) {
            for (qz::ui::DateEdit *d : {DeGiGan1, DeGiGan2}) {
                if (!d->isValidDate()) {
                    MessageBox::information(this, badDate);
                    d->setFocus();
                    return false;
                }
            }
            // The extra step runs only once the dates are good.
            if (before) before();
            // The list's query is rebuilt from the current dates on every search, so changing the
            // period changes what the next search finds.
            DispatchPickSql(column, DeGiGan1->dateText(), DeGiGan2->dateText()).applyTo(q);
            return true;
        });
        return list;
    };
    GridCar = periodList(EdCarNo, DispatchPick::CarNo, QStringLiteral("CARNO"), QStringLiteral("차량번호"),
                         QStringLiteral("차량번호 조회를 위해 배차일자를 바르게 입력하세요"));
    GridRunUser = periodList(EdCarUser, DispatchPick::WorkMan, QStringLiteral("WORKMAN"), QStringLiteral("기사"),
                             QStringLiteral("날짜를 바르게 입력하세요"));
    GridJobSpot = periodList(EdJobSpot, DispatchPick::JobSpot, QStringLiteral("JOBSPOT"), QStringLiteral("작업장소"),
                             QStringLiteral("작업장소의 조회를 위해 배차일자를 바르게 입력하세요"), [this] {
                                 GridCar->close();
                                 GridBusiness->close();
                             });

    // The party list: the client register, or the partner firms or tonnages of the period.
    GridBusiness = new PickList(EdBusiness, DM->AdoConnR, this);
    GridBusiness->setSql(ClientPickSql());
    GridBusiness->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("거래처명"), 160)});
    GridBusiness->setBeforeSearch([this](qz::db::Query &q) {
        // Clients come from the register and need no dates; partners and tonnages are values found
        // in the period.
        const PartyKind kind = SelectedParty();
        if (kind == PartyKind::Client) {
            // The field stays CARNO for all three kinds, which the picked handler below reads.
            GridBusiness->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("거래처명"), 160)});
            ClientPickSql().applyTo(q);
            return true;
        }
        const bool partner = kind == PartyKind::Partner;
        for (qz::ui::DateEdit *d : {DeGiGan1, DeGiGan2}) {
            if (!d->isValidDate()) {
                MessageBox::information(this, partner ? QStringLiteral("협력사 조회를 위해 배차일자를 바르게 입력하세요")
                                                      : QStringLiteral("톤수 조회를 위해 배차일자를 바르게 입력하세요"));
                d->setFocus();
                return false;
            }
        }
        GridBusiness->setColumns({GridColumn::text(QStringLiteral("CARNO"),
                                                   partner ? QStringLiteral("협력사명") : QStringLiteral("톤수"), 160)});
        // Partner and tonnage lists share the period SQL, differing only in the column asked for.
        DispatchPickSql(partner ? DispatchPick::Baljuch : DispatchPick::Ton, DeGiGan1->dateText(), DeGiGan2->dateText())
            .applyTo(q);
        return true;
    });

    // After a vehicle, focus moves to the operator edit when that filter is in use, otherwise
    // straight to the search button.
    connect(GridCar, &PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarNo->setText(row.text(QStringLiteral("CARNO")));
        if (CheckBox1->isChecked()) EdCarUser->setFocus();
        else btnPreview->setFocus();
    });
    connect(GridRunUser, &PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarUser->setText(row.text(QStringLiteral("WORKMAN")));
        btnPreview->setFocus();
    });
    connect(GridBusiness, &PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdBusiness->setText(row.text(QStringLiteral("CARNO")));
        btnPreview->setFocus();
    });
    connect(GridJobSpot, &PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdJobSpot->setText(row.text(QStringLiteral("JOBSPOT")));
        btnPreview->setFocus();
    });
}

// ---- what the inputs hold ----

PartyKind StatisticsForm::SelectedParty() const {
    // An index of -1, with no row chosen, also falls to client.
    switch (cbBiz->currentIndex()) {
    case 1: return PartyKind::Partner;
    case 2: return PartyKind::Tonnage;
    default: return PartyKind::Client;
    }
}

QString StatisticsForm::SelectedSaupNo() const {
    // Returns an empty number when no company is chosen or the index is past the model's rows.
    const int row = dbCompany->currentIndex();
    if (row < 0 || row >= m_companies->rowCount()) return QString();
    return m_companies->item(row, 2)->text();
}

QDate StatisticsForm::StatementIssueDate() const { return deMyeongSe->date(); }

// Only ticked rows; a key that is not a number becomes 0 through toLongLong.
QList<qint64> StatisticsForm::TickedIds() const {
    QList<qint64> ids;
    for (const QString &k : GridCarFix->model()->tickedKeys()) ids.append(k.toLongLong());
    return ids;
}

// Maps the tab index to the period kind; anything other than 1 or 2 is the dispatch day.
PeriodOf StatisticsForm::SelectedPeriod() const {
    switch (PageControl1->currentIndex()) {
    case 1: return PeriodOf::PayDay;
    case 2: return PeriodOf::RequestDay;
    default: return PeriodOf::DispatchDay;
    }
}

// The edits read for the period follow SelectedPeriod; the dispatch-date pair is the fallback.
std::pair<qz::ui::DateEdit *, qz::ui::DateEdit *> StatisticsForm::PeriodEdits() const {
    switch (SelectedPeriod()) {
    case PeriodOf::PayDay: return {DePayGiGan1, DePayGiGan2};
    case PeriodOf::RequestDay: return {DeReqGiGan1, DeReqGiGan2};
    case PeriodOf::DispatchDay: break;
    }
    return {DeGiGan1, DeGiGan2};
}

// Builds the search filter from what the inputs show, with vehicle and operator left empty unless
// their options are on.
DispatchFilter StatisticsForm::CurrentFilter() const {
    DispatchFilter f;
    const auto [first, last] = PeriodEdits();
    f.firstDay = first->dateText();
    f.lastDay = last->dateText();
    f.period = SelectedPeriod();
    // max(0, …) turns the -1 of a group with nothing chosen into the first value.
    f.money = MoneyState(std::max(0, RgGubun->itemIndex()));
    f.statement = IssueState(std::max(0, rgMyung->itemIndex()));
    f.taxInvoice = IssueState(std::max(0, rgTax->itemIndex()));
    f.party = SelectedParty();
    f.partyText = EdBusiness->text().trimmed();
    if (RgCar->itemIndex() == 1) f.carNo = EdCarNo->text().trimmed();
    if (CheckBox1->isChecked()) f.workMan = EdCarUser->text().trimmed();
    f.jobSpot = EdJobSpot->text().trimmed();
    // DispatchRowOwner decides whose rows the search may return.
    f.ownerId = DispatchRowOwner();
    return f;
}

// Passes on the grid model's own sort column and direction, if it has one.
DispatchOrder StatisticsForm::CurrentOrder() const {
    DispatchOrder o;
    const qz::ui::GridModel *m = GridCarFix->model();
    // A sortColumn of -1 means unsorted, and the default order is left alone.
    if (m->sortColumn() >= 0) {
        o.sortField = m->column(m->sortColumn()).field;
        o.descending = m->sortOrder() == Qt::DescendingOrder;
    }
    o.printKind = std::max(0, RgPrint->itemIndex());
    return o;
}

// Always reads the dispatch-date pair, whatever tab is current; the operator edit carries the
// expense item here, as RgPrintClick titles it for kinds 3 and 4.
ExpenseFilter StatisticsForm::CurrentExpenseFilter() const {
    ExpenseFilter f;
    f.firstDay = DeGiGan1->dateText();
    f.lastDay = DeGiGan2->dateText();
    if (RgCar->itemIndex() == 1) f.carNo = EdCarNo->text().trimmed();
    if (CheckBox1->isChecked()) f.item = EdCarUser->text().trimmed();
    if (RgCarKubun->itemIndex() == 1) f.carClass = QStringLiteral("회사");
    else if (RgCarKubun->itemIndex() == 2) f.carClass = QStringLiteral("자가");
    f.ownerId = DispatchRowOwner();
    return f;
}

StatementInputs StatisticsForm::CurrentStatementInputs() const {
    StatementInputs in;
    switch (SelectedParty()) {
    case PartyKind::Client: in.party = StatementParty::Client; break;
    case PartyKind::Partner: in.party = StatementParty::Partner; break;
    case PartyKind::Tonnage: in.party = StatementParty::Tonnage; break;
    }
    // Only index 1 is layout B; 0 and -1 both give A.
    in.layout = rgType->itemIndex() == 1 ? StatementLayout::B : StatementLayout::A;
    in.vatSeparate = CbVat->isChecked();
    in.business = EdBusiness->text();
    in.jobSpot = EdJobSpot->text();
    in.issueDate = StatementIssueDate();
    // Empty when no issuer company is chosen.
    in.issuerSaupNo = SelectedSaupNo();
    return in;
}

// ---- checks ----

bool StatisticsForm::CheckInputs(const QString &noCarNo, const QString &noOperator) {
    // Hides the loading notice first, so it is not left covering the form behind the message box.
    const auto refuse = [this](const QString &message, QWidget *focus) {
        ShowPanel1(false);
        MessageBox::information(this, message);
        focus->setFocus();
        return false;
    };
    // Checks run in order: period dates, then vehicle, then operator, and the first failure is the
    // one reported; the caller supplies the vehicle and operator messages.
    const auto [first, last] = PeriodEdits();
    for (qz::ui::DateEdit *d : {first, last})
        if (!d->isValidDate()) return refuse(QStringLiteral("날짜를 바르게 입력하세요"), d);
    if (RgCar->itemIndex() == 1 && EdCarNo->text().trimmed().isEmpty()) return refuse(noCarNo, EdCarNo);
    if (CheckBox1->isChecked() && EdCarUser->text().trimmed().isEmpty()) return refuse(noOperator, EdCarUser);
    return true;
}

bool StatisticsForm::StatementNameGiven() {
    // The message names what the combo asks for, so it matches the party kind being searched.
    if (!EdBusiness->text().trimmed().isEmpty()) return true;
    switch (SelectedParty()) {
    case PartyKind::Client: MessageBox::information(this, QStringLiteral("거래처명을 입력하세요")); break;
    case PartyKind::Partner: MessageBox::information(this, QStringLiteral("협력사명을 입력하세요")); break;
    case PartyKind::Tonnage: MessageBox::information(this, QStringLiteral("톤수를 입력하세요")); break;
    }
    EdBusiness->setFocus();
    return false;
}

bool StatisticsForm::StatementIssueDateReady() {
    // An empty issue date is not an error: it is set to today and accepted.
    if (deMyeongSe->isEmpty()) {
        deMyeongSe->setDate(qz::os::today());
        return true;
    }
    if (deMyeongSe->isValidDate()) return true;
    MessageBox::information(this, QStringLiteral("발행일자를 바르게 입력하세요"));
    deMyeongSe->setFocus();
    return false;
}

// Undoes the today that StatementIssueDateReady fills in, so a blank field stays blank for the
// next run.
void StatisticsForm::ResetStatementIssueDate() {
    // Also a typed date that happens to be today: the field only keeps other days.
    if (deMyeongSe->date() == qz::os::today()) deMyeongSe->clearDate();
}

// ---- what the inputs do by themselves ----

void StatisticsForm::RgCarClick() {
    // Every change of choice empties the car number, so a number typed for one vehicle is not kept
    // when switching back.
    EdCarNo->clear();
    if (RgCar->itemIndex() == 1) {
        PaintOptionEdit(EdCarNo, true, kOneCarColour);
        EdCarNo->setFocus();
    } else {
        PaintOptionEdit(EdCarNo, false);
        // Closes the vehicle list as well, since no car number is wanted for all vehicles.
        GridCar->close();
    }
}

void StatisticsForm::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        PaintOptionEdit(EdCarUser, true);
        EdCarUser->setFocus();
    } else {
        PaintOptionEdit(EdCarUser, false);
        EdCarUser->clear();
        // Clears the edit too, so CurrentExpenseFilter and CurrentFilter find nothing left over.
        GridRunUser->close();
    }
}

void StatisticsForm::SetRgPrintItemIndex(int index) {
    if (RgPrint->itemIndex() == index) RgPrintClick();   // chosen already: set up all the same
    else RgPrint->setItemIndex(index);
}

void StatisticsForm::RgPrintClick() {
    // Open lists are closed first, since their searches depend on the kind being chosen.
    for (PickList *l : {GridCar, GridRunUser, GridBusiness}) l->close();
    const int kind = RgPrint->itemIndex();
    const bool dispatchKinds = kind >= 0 && kind <= 2;
    // Shown for kinds 0 to 4 and hidden when nothing is chosen (-1).
    CheckBox1->setVisible(kind >= 0 && kind <= 4);
    EdCarUser->setVisible(kind >= 0 && kind <= 4);
    // Kind 0 is the operator, kinds 1 and 2 the staff member, and kinds 3 and 4 (and -1) other
    // expenses.
    CheckBox1->setText(kind == 0 ? QStringLiteral("기사") : dispatchKinds ? QStringLiteral("담당자") : QStringLiteral("기타경비"));
    // Kinds 1 and 2 untick the option and run its handler, which unpaints and clears the edit and
    // closes its list.
    if (kind == 1 || kind == 2) {
        CheckBox1->setChecked(false);
        CheckBox1Click();
    }
    // The party edit, its label, the statement button and the VAT box apply only to dispatch kinds
    // 0 to 2.
    for (QWidget *w : std::initializer_list<QWidget *>{EdBusiness, m_lbBusiness, BtnPicture, CbVat}) w->setEnabled(dispatchKinds);
}

void StatisticsForm::ClosePickLists() {
    for (PickList *l : {GridCar, GridRunUser, GridBusiness, GridJobSpot}) l->close();
}

void StatisticsForm::ShowCompanies(const std::vector<Company> &companies, int chosen) {
    // Replaces the whole list; chosen is a row in the new list, and -1 leaves no company chosen.
    m_companies->removeRows(0, m_companies->rowCount());
    for (const Company &c : companies)
        m_companies->appendRow({new QStandardItem(c.sangho), new QStandardItem(c.daepyo), new QStandardItem(c.saupNo)});
    dbCompany->setCurrentIndex(chosen);
}

// ---- the floating panels ----

void StatisticsForm::ShowPanel1(bool shown) {
    if (!shown) {
        Panel1->hide();
        return;
    }
    centre(Panel1, this);
    Panel1->show();
    Panel1->raise();
    // Painted at once, so the notice is on screen before a long load blocks the event loop.
    Panel1->repaint();
}

void StatisticsForm::OpenDatePanel(QFrame *panel, qz::ui::DateEdit *day) {
    // Hides the other panel first, so only one date panel is ever up, and its covered area is
    // repainted.
    HideDatePanels();
    // Each opening starts from today, whatever was typed before.
    day->setDate(qz::os::today());
    panel->adjustSize();
    // Beside the buttons, inside the window however narrow it is.
    const QPoint at(panel == plSuKeum ? 794 : 934, 246);
    // Clamped into the window: with a form 900 wide and a panel 200 wide, the collect panel's 794
    // becomes min(794, 700) = 700; max(0, …) pins it at 0 when the panel is wider than the form.
    panel->move(std::max(0, std::min(at.x(), width() - panel->width())), std::max(0, std::min(at.y(), height() - panel->height())));
    panel->show();
    panel->raise();
    day->setFocus();
}

void StatisticsForm::ShowDatePanelAgain(QFrame *panel) {
    // Unlike OpenDatePanel, the date the user typed is kept.
    panel->show();
    panel->raise();
    (panel == plSuKeum ? deSuday : dePayDay)->setFocus();
}

void StatisticsForm::HideDatePanels() {
    // What they covered is painted at once: a marking that follows freezes the grid under
    // them and lets the screen catch up only now and then, and a panel left on the screen
    // over the grid would look live for as long as the run takes.
    QRegion covered;
    for (QFrame *panel : {plSuKeum, plPay}) {
        if (panel->isVisible()) covered += panel->geometry();
        panel->hide();
    }
    // Only the area the panels covered is repainted, and only if one was showing.
    if (!covered.isEmpty()) repaint(covered);
}

void StatisticsForm::ShowJpgNotice(int pages, const QString &folder, const QPoint &at) {
    // The folder is shown with the platform's separators, followed by the page count.
    Label8->setText(QStringLiteral("%1 폴더에 %2장을 저장하였습니다.").arg(QDir::toNativeSeparators(folder)).arg(pages));
    JpgDisplay->adjustSize();
    // The upper bound is kept at 0 or more because std::clamp needs it to be no lower than the
    // lower bound.
    JpgDisplay->move(std::clamp(at.x(), 0, std::max(0, width() - JpgDisplay->width())), at.y());
    JpgDisplay->show();
    JpgDisplay->raise();
    // The notice hides itself after two seconds through Timer1Timer.
    Timer1->start(2000);
}

void StatisticsForm::Timer1Timer() {
    JpgDisplay->hide();
    // Stopping a single-shot timer that has already fired does nothing, so this is harmless if the
    // timer was restarted meanwhile.
    Timer1->stop();
}
