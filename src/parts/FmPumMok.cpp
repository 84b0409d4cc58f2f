/*
 * Registers parts: the entry fields above hold one part, loaded from the current row of the part
 * list below or typed as a new part, and the save buttons add it or change it on the server. The
 * class box in the top bar narrows the list to one class; the list is read again on every change
 * instead of being edited in place. The find box, the class-change panel and a notice float over
 * the window outside the layout. The m_filling flag is set around every change the code makes to
 * the boxes or the grid, so that their signals do not set off a new load or filter. m_loadedCode
 * and m_loadedVersion remember which part the fields hold and as which version, so a change or
 * delete of a row altered on another PC is refused.
 */
#include "parts/FmPumMok.h"

#include "parts/PartNumberSettings.h"
#include "data/parts/PartValues.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "rowedit/RowEditTexts.h"

#include <QCheckBox>
#include <QCompleter>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The find choices, in the order of "찾기".
const PartFindBy kFindChoices[] = {PartFindBy::Name, PartFindBy::Number, PartFindBy::Size};

// The refusal text for a part that can no longer be deleted. It is both the message given to
// Guarded::remove and the text of the RowGone thrown when DeletePart finds no matching row, so
// both paths show the same words.
QString deleteGoneText() { return RowTakenText(QStringLiteral("삭제")); }

} // namespace

// The first item of NaNumBox. A chosen text equal to this (or an empty one) means no class filter.
// BunLuBox never takes it as a class: BtnClearClick and SangPumGridCellClick replace it with an
// empty class or leave the class as it is.
QString TFmPumMok::AllParts() { return QStringLiteral("전체보기"); }

// The three queries are built on the same connection that every guarded read and save in this
// window uses. Every widget is built before connectHandlers and installKeys, which reach all of
// them. The find grid, the class panel and the notice are built after the layout and kept out of
// it, because they are placed by hand over the other widgets.
TFmPumMok::TFmPumMok(QWidget *parent)
    : QWidget(parent), SangPumTB(DM->AdoConnR), QyFind(DM->AdoConnR), QySoBunLyu(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmPumMok"));
    setWindowTitle(QStringLiteral("품목 등록"));
    setFont(qz::ui::Fonts::gulim(12));

    QHBoxLayout *top = buildTopBar();
    buildEntryFields();
    buildEntryButtons();
    QGridLayout *entry = layOutEntryPanel();
    buildPartList();
    QHBoxLayout *bottom = buildCountLine();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(entry);
    lay->addWidget(SangPumGrid, 1);
    lay->addLayout(bottom);
    buildFindResults();
    buildClassChangePanel();
    buildNotice();

    connectHandlers();
    installKeys();
    watchOtherWindows();
    // A grade-B user can only look. ShowClassChangePanel checks Btn_SoBunLyu, so the right-click
    // route is closed too, and the F3 shortcut checks Btn_Insert.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {Btn_Insert, Btn_Edit, Btn_Del, BtnClear, Btn_SoBunLyu}) b->setEnabled(false);
    // The class box starts disabled and only BtnClearClick enables it, so the class of a loaded
    // part is never changed from the fields. Btn_ReplaceClick is the only way to change it.
    setClassBoxEnabled(false);
}

// The class filter of the list, the class register and the find.
QHBoxLayout *TFmPumMok::buildTopBar() {
    NaNumBox = new qz::ui::ItemCombo(this);
    NaNumBox->setObjectName(QStringLiteral("NaNumBox"));
    NaNumBox->setMaxVisibleItems(30);
    NaNumBox->view()->setMinimumWidth(280);
    NaNumBox->setMinimumWidth(160);
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("부품분류명 등록"));
    BitBtn1->setToolTip(QStringLiteral("상품분류항목 메뉴를 호출합니다."));
    // The item order must match kFindChoices: SearchEditKeyPress picks the find field by this
    // group's item index.
    RadioGroup1 = new qz::ui::RadioGroup(QStringLiteral("찾기"), {QStringLiteral("부품명"), QStringLiteral("부품번호"),
                                                                  QStringLiteral("규격")}, 3, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItemIndex(0);
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setToolTip(QStringLiteral("찾고자 하는 상품명을 입력하세요."));
    SearchEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    qz::ui::limitBytes(SearchEdit, 30);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("부품분류명"), this));
    top->addWidget(NaNumBox);
    top->addWidget(BitBtn1);
    top->addWidget(RadioGroup1);
    top->addWidget(SearchEdit);
    auto *note = new QLabel(QStringLiteral("※등록시 화면초기화를 누르세요."), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    top->addWidget(note);
    top->addStretch();
    return top;
}

// The fields of the part entered.
void TFmPumMok::buildEntryFields() {
    BunLuBox = new qz::ui::ItemCombo(this);
    BunLuBox->setObjectName(QStringLiteral("BunLuBox"));
    // The class is typed into the combo's own line edit, so the byte limit goes on a validator
    // there instead of through limitBytes.
    BunLuBox->lineEdit()->setValidator(new qz::ui::ByteLimitValidator(30, BunLuBox));
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    qz::ui::limitBytes(CodeEdit, kPartNumberWidth);
    Cb_PumAutoNo = new QCheckBox(QStringLiteral("부품번호\n자동부여"), this);
    Cb_PumAutoNo->setObjectName(QStringLiteral("Cb_PumAutoNo"));
    // Without focus, Tab never stops on the checkbox; its state is read by codeOrName and by
    // Btn_EditClick.
    Cb_PumAutoNo->setFocusPolicy(Qt::NoFocus);
    SangPumEdit = new QLineEdit(this);
    SangPumEdit->setObjectName(QStringLiteral("SangPumEdit"));
    qz::ui::limitBytes(SangPumEdit, 30);
    RuleEdit = new QLineEdit(this);
    RuleEdit->setObjectName(QStringLiteral("RuleEdit"));
    qz::ui::limitBytes(RuleEdit, 20);
    for (QLineEdit *e : {SangPumEdit, RuleEdit}) e->setAttribute(Qt::WA_InputMethodEnabled, true);
    // Builds a named MoneyEdit. The quantity and price edits differ only in their limit and label,
    // set next.
    const auto number = [this](const QString &name) {
        auto *e = new qz::ui::MoneyEdit(this);
        e->setObjectName(name);
        return e;
    };
    JaeKoEdit = number(QStringLiteral("JaeKoEdit"));
    // The label given with the limit comes back through label() in Btn_EditClick, where NumberOf
    // uses it in its refusal message.
    JaeKoEdit->setLimit(kMaxPartQuantity, QStringLiteral("초기재고수량"));
    JaekoEdit2 = number(QStringLiteral("JaekoEdit2"));
    JaekoEdit2->setLimit(kMaxPartQuantity, QStringLiteral("적정재고량"));
    MaeIbEdit = number(QStringLiteral("MaeIbEdit"));
    MaeIbEdit->setLimit(kMaxPartWon, QStringLiteral("부품단가"));
    CbBuyer = NamedCombo(this, QStringLiteral("CbBuyer"));
    CbBuyer->setEditable(true);
    // A supplier typed outside the list is not added to it. It is still saved as typed, because
    // Btn_EditClick takes currentText.
    CbBuyer->setInsertPolicy(QComboBox::NoInsert);
    CbBuyer->setMaxVisibleItems(25);
    CbBuyer->lineEdit()->setValidator(new qz::ui::ByteLimitValidator(30, CbBuyer));
    CbBuyer->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, true);
    {
        // Typing offers the suppliers that hold the text.
        auto *c = new QCompleter(CbBuyer->model(), CbBuyer);
        // MatchContains offers every supplier that holds the typed text anywhere in its name, not
        // only those that start with it.
        c->setCompletionMode(QCompleter::PopupCompletion);
        c->setFilterMode(Qt::MatchContains);
        CbBuyer->setCompleter(c);
    }
    SpeedButton3 = NamedButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("..."));
    SpeedButton3->setToolTip(QStringLiteral("우편번호 불러오기"));
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    SpeedButton3->setFixedWidth(26);
}

void TFmPumMok::buildEntryButtons() {
    Btn_Insert = NamedButton(this, QStringLiteral("Btn_Insert"), QStringLiteral("추가저장(&S)"));
    Btn_Edit = NamedButton(this, QStringLiteral("Btn_Edit"), QStringLiteral("수정저장(&A)"));
    BtnClear = NamedButton(this, QStringLiteral("BtnClear"), QStringLiteral("화면초기화(&E)"));
    Btn_Del = NamedButton(this, QStringLiteral("Btn_Del"), QStringLiteral("삭 제(&D)"));
    Btn_SoBunLyu = NamedButton(this, QStringLiteral("Btn_SoBunLyu"), QStringLiteral("분류명 변경"));
    Btn_Close = NamedButton(this, QStringLiteral("Btn_Close"), QStringLiteral("종료(F12)"));
}

// The fields in two columns with their labels, the buttons at the right.
QGridLayout *TFmPumMok::layOutEntryPanel() {
    auto *entry = new QGridLayout;
    // Each entry column takes two grid columns, label then field. For example col 1 puts the label
    // in column 2 and the field in column 3.
    const auto field = [&](int row, int col, const QString &label, QWidget *w) {
        entry->addWidget(new QLabel(label, this), row, col * 2);
        entry->addWidget(w, row, col * 2 + 1);
    };
    field(0, 0, QStringLiteral("부품분류명"), BunLuBox);
    {
        auto *code = new QHBoxLayout;
        code->addWidget(CodeEdit, 1);
        code->addWidget(Cb_PumAutoNo);
        entry->addWidget(new QLabel(QStringLiteral("부품번호"), this), 1, 0);
        entry->addLayout(code, 1, 1);
    }
    field(2, 0, QStringLiteral("부품명"), SangPumEdit);
    field(3, 0, QStringLiteral("규 격"), RuleEdit);
    field(0, 1, QStringLiteral("초기재고수량"), JaeKoEdit);
    field(1, 1, QStringLiteral("적정재고량"), JaekoEdit2);
    field(2, 1, QStringLiteral("부품단가"), MaeIbEdit);
    {
        auto *buyer = new QHBoxLayout;
        buyer->setSpacing(1);
        buyer->addWidget(CbBuyer, 1);
        buyer->addWidget(SpeedButton3);
        entry->addWidget(new QLabel(QStringLiteral("매입처"), this), 3, 2);
        entry->addLayout(buyer, 3, 3);
    }
    auto *buttons = new QGridLayout;
    buttons->addWidget(Btn_Insert, 0, 0);
    buttons->addWidget(Btn_Edit, 0, 1);
    buttons->addWidget(BtnClear, 1, 0);
    buttons->addWidget(Btn_Del, 1, 1);
    buttons->addWidget(Btn_SoBunLyu, 2, 0);
    buttons->addWidget(Btn_Close, 2, 1);
    // The button block spans the four field rows in column 4. Only the two field columns stretch,
    // next.
    entry->addLayout(buttons, 0, 4, 4, 1);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(3, 1);
    return entry;
}

void TFmPumMok::buildPartList() {
    SangPumGrid = new qz::ui::DataGrid(this);
    SangPumGrid->setObjectName(QStringLiteral("SangPumGrid"));
    // The columns marked (▼) are the three that SangPumGridTitleClick turns into a new list order;
    // the others carry noSort.
    SangPumGrid->setColumns({GridColumn::text(QStringLiteral("SBUNRYU"), QStringLiteral("부품분류명(▼)"), 90),
                             GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호(▼)"), 92).fitted(),
                             GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명(▼)"), 139),
                             GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("SSIZE"), 87).noSort(),
                             GridColumn::money(QStringLiteral("MAEIPGA"), QStringLiteral("부품단가"), 83).noSort(),
                             GridColumn::integer(QStringLiteral("INIJAEGO"), QStringLiteral("초기재고량"), 83).noSort(),
                             GridColumn::integer(QStringLiteral("PROJAEGO"), QStringLiteral("적정재고량"), 86).noSort(),
                             GridColumn::text(QStringLiteral("GUIPCHER"), QStringLiteral("매입처"), 144).noSort()});
    // SCODE is the key that locateKey finds and currentKey returns in the save, delete and
    // class-change handlers.
    SangPumGrid->setKeyField(QStringLiteral("SCODE"));
    SangPumGrid->setRowNumbersVisible(true);
    SangPumGrid->setFooterVisible(false);
    SangPumGrid->setQuery(&SangPumTB);
    // A title click does not sort the rows already read. It goes to SangPumGridTitleClick, which
    // reads the list again in the new order.
    SangPumGrid->model()->setSortHandler([this](int column, Qt::SortOrder) { SangPumGridTitleClick(column); });
    // The viewport sees mouse releases and the view sees key releases; eventFilter handles both.
    SangPumGrid->view()->viewport()->installEventFilter(this);
    SangPumGrid->view()->installEventFilter(this);
}

QHBoxLayout *TFmPumMok::buildCountLine() {
    RecHapEdit = new QLineEdit(this);
    RecHapEdit->setObjectName(QStringLiteral("RecHapEdit"));
    RecHapEdit->setReadOnly(true);
    RecHapEdit->setFocusPolicy(Qt::NoFocus);
    RecHapEdit->setAlignment(Qt::AlignRight);
    RecHapEdit->setMaximumWidth(90);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("총 부품갯수 :"), this));
    bottom->addWidget(RecHapEdit);
    bottom->addWidget(new QLabel(QStringLiteral("  ※중복된 부품번호 자료입력 취소 : Esc키,  부품분류명 변경 : 오른쪽마우스버튼"), this));
    bottom->addStretch();
    return bottom;
}

// Find results, over the window while used.
void TFmPumMok::buildFindResults() {
    GridFind = new qz::ui::DataGrid(this);
    GridFind->setObjectName(QStringLiteral("GridFind"));
    GridFind->setColumns({GridColumn::text(QStringLiteral("SBUNRYU"), QStringLiteral("부품분류"), 90),
                          GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 92).fitted(),
                          GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 139),
                          GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("SSIZE"), 87)});
    GridFind->setFooterVisible(false);
    GridFind->setQuery(&QyFind);
    // Fixed geometry under the find box. The grid is hidden until SearchEditKeyPress has read
    // results, and hidden again by escape or a chosen row.
    GridFind->setGeometry(105, 34, 460, 240);
    GridFind->hide();
}

void TFmPumMok::buildClassChangePanel() {
    Pl_Replace = new QFrame(this);
    Pl_Replace->setObjectName(QStringLiteral("Pl_Replace"));
    Pl_Replace->setFrameShape(QFrame::Panel);
    Pl_Replace->setFrameShadow(QFrame::Raised);
    Pl_Replace->setAutoFillBackground(true);
    GridWonJaJae = new qz::ui::DataGrid(Pl_Replace);
    GridWonJaJae->setObjectName(QStringLiteral("GridWonJaJae"));
    GridWonJaJae->setColumns({GridColumn::text(QStringLiteral("BUPUMCLASS"), QStringLiteral("부품 분류명"), 200)});
    GridWonJaJae->setKeyField(QStringLiteral("BUPUMCLASS"));
    GridWonJaJae->setFooterVisible(false);
    GridWonJaJae->setSortingByTitle(false);
    // QySoBunLyu is read only when the panel opens and closed by Btn_CancelClick.
    GridWonJaJae->setQuery(&QySoBunLyu);
    Btn_Replace = NamedButton(Pl_Replace, QStringLiteral("Btn_Replace"), QStringLiteral("분류명 바꾸기"));
    Btn_Cancel = NamedButton(Pl_Replace, QStringLiteral("Btn_Cancel"), QStringLiteral("취소/완료(ESC키)"));
    {
        auto *pl = new QVBoxLayout(Pl_Replace);
        pl->addWidget(new QLabel(QStringLiteral("변경하고자하는 부품을 선택 후  아래\r\n리스트에서 분류명을 선택하세요."), Pl_Replace));
        pl->addWidget(GridWonJaJae, 1);
        auto *row = new QHBoxLayout;
        row->addWidget(Btn_Replace);
        row->addWidget(Btn_Cancel);
        pl->addLayout(row);
    }
    // Fixed size; ShowClassChangePanel centres the panel over the window each time it opens.
    Pl_Replace->resize(260, 320);
    Pl_Replace->hide();
}

// "부품등록시 화면초기화 버튼을 클릭하세요.", shown a while when the window opens.
void TFmPumMok::buildNotice() {
    PlDisplay = new QLabel(QStringLiteral("부품등록시 화면초기화 버튼을 클릭하세요."), this);
    PlDisplay->setObjectName(QStringLiteral("PlDisplay"));
    PlDisplay->setStyleSheet(QStringLiteral("color: red; background: white; border: 2px solid gray; padding: 12px"));
    PlDisplay->adjustSize();
    PlDisplay->move(250, 180);
    PlDisplay->hide();
    // Single shot: showEvent shows the notice and starts the timer, and the timer hides it 2000 ms
    // later. BtnClearClick hides it sooner.
    m_notice = new QTimer(this);
    m_notice->setSingleShot(true);
    m_notice->setInterval(2000);
    connect(m_notice, &QTimer::timeout, PlDisplay, &QWidget::hide);
}

void TFmPumMok::connectHandlers() {
    // Both class boxes take typing with the input method: a class counts once the
    // text is its own.
    connect(NaNumBox, &QComboBox::currentTextChanged, this, [this] {
        // A class counts only when the typed text is an item (chosenIndex not negative) and
        // differs from m_filtered, the class the list shows now. Typing the shown class again, or
        // a refill done under m_filling, does not read the list again.
        if (!m_filling && NaNumBox->chosenIndex() >= 0 && NaNumBox->chosenText() != m_filtered) NaNumBoxChange();
    });
    connect(BunLuBox, &QComboBox::currentTextChanged, this, [this] {
        // The class of a new part narrows the list to its class.
        if (m_filling || !BunLuBox->isEnabled() || BunLuBox->chosenIndex() < 0) return;
        if (BunLuBox->chosenText() == m_filtered) return;
        // m_filling stops NaNumBox's own handler from running NaNumBoxChange, which would disable
        // this box and load the first row into the fields. The list is narrowed directly instead,
        // and the part being typed stays in the fields.
        m_filling = true;
        NaNumBox->chooseText(BunLuBox->chosenText());
        m_filling = false;
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { filterList(); });
    });
    connect(SangPumGrid, &qz::ui::DataGrid::currentRowChanged, this, [this] {
        if (!m_filling) SangPumGridCellClick();
    });
    // textEdited fires only on user edits, not on setText, so upper-casing here does not call
    // itself again. The cursor is put back because setText moves it to the end.
    connect(CodeEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int at = CodeEdit->cursorPosition();
        CodeEdit->setText(text.toUpper());
        CodeEdit->setCursorPosition(at);
    });
    connect(BtnClear, &QPushButton::clicked, this, &TFmPumMok::BtnClearClick);
    // Both save buttons share one handler. The sender decides between adding and changing.
    connect(Btn_Insert, &QPushButton::clicked, this, [this] { Btn_EditClick(Btn_Insert); });
    connect(Btn_Edit, &QPushButton::clicked, this, [this] { Btn_EditClick(Btn_Edit); });
    connect(Btn_Del, &QPushButton::clicked, this, &TFmPumMok::Btn_DelClick);
    connect(Btn_SoBunLyu, &QPushButton::clicked, this, &TFmPumMok::ShowClassChangePanel);
    connect(Btn_Replace, &QPushButton::clicked, this, &TFmPumMok::Btn_ReplaceClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFmPumMok::Btn_CancelClick);
    connect(Btn_Close, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFmPumMok::BitBtn1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFmPumMok::SpeedButton3Click);
    connect(Cb_PumAutoNo, &QCheckBox::clicked, this, &TFmPumMok::Cb_PumAutoNoClick);
    connect(GridFind, &qz::ui::DataGrid::rowChosen, this, &TFmPumMok::GridFindDblClick);
}

void TFmPumMok::installKeys() {
    qz::ui::KeyNavOptions findKeys;
    findKeys.onEnter = [this] {
        SearchEditKeyPress();
        return true;
    };
    qz::ui::KeyNav::install(SearchEdit, findKeys);
    qz::ui::KeyNavOptions codeKeys;
    codeKeys.onUp = [this] { return !BunLuBox->isEnabled(); };   // stays while the class cannot be changed
    qz::ui::KeyNav::install(CodeEdit, codeKeys);
    for (QWidget *w : std::initializer_list<QWidget *>{SangPumEdit, RuleEdit, JaeKoEdit, JaekoEdit2, MaeIbEdit, CbBuyer})
        qz::ui::KeyNav::install(w);
    setTabOrder(BunLuBox, CodeEdit);
    setTabOrder(CodeEdit, SangPumEdit);
    setTabOrder(SangPumEdit, RuleEdit);
    setTabOrder(RuleEdit, JaeKoEdit);
    setTabOrder(JaeKoEdit, JaekoEdit2);
    setTabOrder(JaekoEdit2, MaeIbEdit);
    setTabOrder(MaeIbEdit, CbBuyer);
    setTabOrder(CbBuyer, Btn_Insert);
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::addEscapeHandler(this, [this] { return escape(); });
    // F3 adds like Btn_Insert, but only while that button is enabled, so grade-B users cannot add
    // through the key either.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // The shortcut works only while the focus is inside this window.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] {
        if (Btn_Insert->isEnabled()) Btn_EditClick(Btn_Insert);
    });
}

// Other windows' changes.
void TFmPumMok::watchOtherWindows() {
    // Each watch reads again only what its table feeds. A failed read is handled by guarded and
    // does not stop the window.
    new qz::ui::TableWatch(this, {u"BUPUMCLASS"}, [this] {
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { fillClasses(); });
    });
    new qz::ui::TableWatch(this, {u"BUPUMCOM"}, [this] {
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { fillSuppliers(); });
    });
    new qz::ui::TableWatch(this, {u"BUPUM"}, [this] {
        // Also a list the opening could not read (the server was away).
        if (SangPumTB.isOpen() || m_opened) qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); });
    });
}

TFmPumMok::~TFmPumMok() = default;

// The first-open reads run only while the part list is not open. A later show, such as a restore
// from minimised, returns early. If the first reads failed, the list stays closed and the next
// show tries them again.
void TFmPumMok::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (SangPumTB.isOpen()) return;
    // m_opened lets the BUPUM watch read the list again even when this opening could not.
    m_opened = true;
    MaximiseInWorkspace(this);
    // Under m_filling, filling the classes, suppliers and list raises no class change and no row
    // load. The current row is then loaded once, after the fills.
    m_filling = true;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        fillClasses();
        fillSuppliers();
        openList();
    });
    m_filling = false;
    SangPumGridCellClick();
    Cb_PumAutoNo->setChecked(PartAutoNumbering());
    m_series = ReadPartNumberSeries();
    RadioGroup1->setItemIndex(0);
    PlDisplay->show();
    PlDisplay->raise();
    m_notice->start();
    SangPumGrid->view()->setFocus();
    // The message comes last, after the window has been set up and focused. Only an unusable
    // number series gets it.
    if (!m_series.usable()) MessageBox::information(this, m_series.error);
}

bool TFmPumMok::eventFilter(QObject *watched, QEvent *event) {
    // The press has already made the clicked row current, so on release the current row is the
    // clicked part.
    if (watched == SangPumGrid->view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The right mouse button over the list opens the class change.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            ShowClassChangePanel();
            // The right click is consumed here and goes no further into the grid.
            return true;
        }
        // A click in the list (the press made its row current) loads that part, also the one
        // already current: after a refused save the part is loaded again as it is now.
        if (!m_filling) SangPumGridCellClick();
    }
    // So does any key let go in the list (Enter on the part).
    if (watched == SangPumGrid->view() && event->type() == QEvent::KeyRelease && !m_filling) SangPumGridCellClick();
    return QWidget::eventFilter(watched, event);
}

// Rebuilds both class boxes from the server and keeps what the user had. The filter class is
// chosen again, or the list falls back to AllParts when that class is gone, and the class typed in
// BunLuBox stays. m_filling is saved and restored rather than cleared, because showEvent calls
// this under m_filling. For example, while filtering on class A, another PC deletes A: still is
// false, NaNumBox drops to AllParts and the open list is read again unfiltered.
void TFmPumMok::fillClasses() {
    const QString kept = NaNumBox->chosenText();
    const QStringList classes = ReadPartClassNames(DM->AdoConnR);
    const bool wasFilling = m_filling;
    m_filling = true;
    NaNumBox->setItems(QStringList{AllParts()} + classes);
    const bool still = NaNumBox->chooseText(kept);
    if (!still) NaNumBox->choose(0);
    const QString entering = BunLuBox->currentText();
    BunLuBox->setItems(classes);
    BunLuBox->setEditText(entering);
    m_filling = wasFilling;
    // A class that went away (renamed or deleted) leaves the list unfiltered. The list
    // keeps its row, and the fields, the class box and the focus stay as the user has
    // them: a refill is nobody's choice of a class.
    if (!wasFilling && !still && SangPumTB.isOpen()) openList();
}

// The supplier being typed survives the clear and refill.
void TFmPumMok::fillSuppliers() {
    const QString typed = CbBuyer->currentText();
    CbBuyer->clear();
    CbBuyer->addItems(ReadSupplierNames(DM->AdoConnR));
    CbBuyer->setEditText(typed);
}

// Reads the whole part table in m_order and narrows it on the client to the chosen class by exact
// SBUNRYU text. The filter is set and the rows are read in the same reload. m_filtered records the
// class now shown, which the NaNumBox handler compares against. A non-empty at moves the current
// row to that part number. m_filling is held so the row changes made by the reload do not load
// fields.
void TFmPumMok::openList(const QString &at) {
    const bool wasFilling = m_filling;
    m_filling = true;
    const QString cls = NaNumBox->chosenText();
    m_filtered = cls.isEmpty() ? AllParts() : cls;
    SangPumGrid->reload([&] {
        qz::ui::GridModel::RowFilter filter;
        if (!cls.isEmpty() && cls != AllParts())
            filter = [cls](const qz::db::Query &q, int row) { return q.at(row, QStringLiteral("SBUNRYU")).asText() == cls; };
        SangPumGrid->model()->setRowFilter(filter);
        ReadPartList(SangPumTB, m_order);
    });
    if (!at.isEmpty()) SangPumGrid->locateKey(at);
    m_filling = wasFilling;
    showCount();
}

void TFmPumMok::filterList() { openList(); }

// Counts the rows the grid shows, after the class filter.
void TFmPumMok::showCount() { RecHapEdit->setText(qz::db::formatWon(SangPumGrid->rowCount())); }

void TFmPumMok::setClassBoxEnabled(bool enabled) {
    BunLuBox->setEnabled(enabled);
    // A disabled class box gets a grey background so it reads as locked.
    BunLuBox->setStyleSheet(enabled ? QString() : QStringLiteral("QComboBox { background: #c0c0c0; }"));
}

// With automatic numbering the number is given when saving, so entry starts at the name instead of
// the number.
QWidget *TFmPumMok::codeOrName() const {
    return Cb_PumAutoNo->isChecked() ? static_cast<QWidget *>(SangPumEdit) : static_cast<QWidget *>(CodeEdit);
}

// The filter and the move to the first row run under m_filling, so the row change loads nothing.
// The first row is then loaded once. m_filling is cleared again after guarded, for the case where
// the read failed inside the lambda before clearing it.
void TFmPumMok::NaNumBoxChange() {
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        m_filling = true;
        filterList();
        SangPumGrid->setCurrentRow(0);
        m_filling = false;
    });
    m_filling = false;
    setClassBoxEnabled(false);
    SangPumGridCellClick();
    SangPumGrid->view()->setFocus();
}

// Puts the current list row into the fields and records its code and row version. Btn_EditClick
// later passes these to ChangePart, and that call fails when another PC changed the row since.
// With no current row the fields are emptied. The class is then preset to the filter class, unless
// the filter is AllParts. For example, with an empty list filtered on X, BunLuBox shows X. Every
// load locks the class box again.
void TFmPumMok::SangPumGridCellClick() {
    m_filling = true;
    const int row = SangPumGrid->currentRow();
    if (row >= 0) {
        const auto field = [&](const char *name) { return SangPumGrid->model()->field(row, QString::fromLatin1(name)); };
        m_loadedCode = field("SCODE").asText().trimmed();
        m_loadedVersion = SangPumGrid->model()->rowVersion(row);
        CodeEdit->setText(m_loadedCode);
        BunLuBox->setEditText(field("SBUNRYU").asText());
        SangPumEdit->setText(field("SNAME").asText());
        RuleEdit->setText(field("SSIZE").asText());
        JaeKoEdit->setValue(field("INIJAEGO").asInt());
        JaekoEdit2->setValue(field("PROJAEGO").asInt());
        MaeIbEdit->setValue(field("MAEIPGA").asMoney());
        // A supplier typed outside the list stays as it was stored.
        CbBuyer->setEditText(field("GUIPCHER").asText());
    } else {
        m_loadedCode.clear();
        m_loadedVersion = {};
        const QString cls = NaNumBox->chosenText();
        if (cls != AllParts()) BunLuBox->setEditText(cls);
        for (QLineEdit *e : {CodeEdit, SangPumEdit, RuleEdit}) e->clear();
        CbBuyer->setEditText(QString());
        for (qz::ui::MoneyEdit *e : {JaeKoEdit, JaekoEdit2, MaeIbEdit}) e->setValue(0);
    }
    setClassBoxEnabled(false);
    m_filling = false;
}

// Empties the fields for a new part and unlocks the class box. The class is preset to the filter
// class, or empty under AllParts. The fields change under m_filling so the BunLuBox handler does
// not filter again while they are cleared.
void TFmPumMok::BtnClearClick() {
    m_filling = true;
    const QString cls = NaNumBox->chosenText();
    BunLuBox->chooseText(cls == AllParts() ? QString() : cls);
    for (QLineEdit *e : {SangPumEdit, RuleEdit, CodeEdit}) e->clear();
    for (qz::ui::MoneyEdit *e : {JaeKoEdit, JaekoEdit2, MaeIbEdit}) e->setValue(0);
    CbBuyer->setCurrentIndex(-1);
    CbBuyer->setEditText(QString());
    m_filling = false;
    setClassBoxEnabled(true);
    PlDisplay->hide();
    // Focus goes to the first field that still needs input: the class, or else the number (the
    // name when numbering is automatic).
    if (BunLuBox->currentText().trimmed().isEmpty()) BunLuBox->setFocus();
    else codeOrName()->setFocus();
}

// Escape first closes an open find grid and its query. Otherwise it loads the current part again
// and drops any typing. It always returns true, so the key is taken either way.
bool TFmPumMok::escape() {
    if (!GridFind->isHidden()) {
        GridFind->hide();
        GridFind->reload([this] { QyFind.close(); });
        SearchEdit->setFocus();
        return true;
    }
    // What was typed for a new or changed part is given up: the current part again.
    SangPumGridCellClick();
    return true;
}

void TFmPumMok::Btn_EditClick(QAbstractButton *sender) {
    // The checks run in field order and each stops at the first gap with the focus on that field.
    // A locked, empty class means the fields hold no part to save, so the user is sent to the
    // clear button instead.
    if (!qz::ui::Guarded::readBeforeSave(this)) return;
    const QString cls = BunLuBox->currentText().trimmed();
    if (!BunLuBox->isEnabled() && cls.isEmpty()) {
        MessageBox::information(this, QStringLiteral("부품분류명이 누락 되어 있습니다. 화면초기화 버튼을 클릭하셔서\r부품분류명을 입력하세요."));
        return;
    }
    if (cls.isEmpty()) {
        MessageBox::information(this, QStringLiteral("부품분류명이 누락 되어 있습니다."));
        BunLuBox->setFocus();
        return;
    }
    const bool automatic = Cb_PumAutoNo->isChecked();
    if (CodeEdit->text().trimmed().isEmpty() && !automatic) {
        MessageBox::information(this, QStringLiteral("부품번호가 누락 되어 있습니다."));
        CodeEdit->setFocus();
        return;
    }
    if (SangPumEdit->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("부품명이 누락 되어 있습니다."));
        SangPumEdit->setFocus();
        return;
    }
    PartRow part;
    {
        // Each number edit is paired with its PartRow field, so one loop checks all three against
        // their limits. The first refusal stops the save with the focus on that edit.
        struct Number {
            qz::ui::MoneyEdit *edit;
            qint64 *into;
        };
        const Number numbers[] = {{JaeKoEdit, &part.opening}, {JaekoEdit2, &part.proper}, {MaeIbEdit, &part.price}};
        for (const Number &n : numbers) {
            QString refusal;
            const auto v = NumberOf({n.edit->label(), n.edit->text(), n.edit->limit(), false}, &refusal);
            if (!v) {
                MessageBox::information(this, refusal);
                n.edit->setFocus();
                return;
            }
            *n.into = *v;
        }
    }
    part.partClass = cls;
    part.name = SangPumEdit->text();
    part.size = RuleEdit->text();
    part.supplier = CbBuyer->currentText();

    // A change with no part in the list (or none loaded) adds.
    const bool adding = sender == Btn_Insert || SangPumGrid->rowCount() == 0 || m_loadedCode.isEmpty();
    // A change is looked up by the loaded number. The typed code may differ from it, so a change
    // can also give the part a new number.
    const QString former = adding ? QString() : m_loadedCode;
    // The typed code is normalised before use. An automatic number read later replaces it only
    // when adding.
    QString code = NormalPartNumber(CodeEdit->text()), refusal;
    qz::db::RowVersion written;
    // A part changed or deleted on another PC since it was loaded is refused whole; the
    // fields keep what was typed.
    const bool ran = qz::ui::Guarded::save(this, DM->AdoConnR,
                                           QStringLiteral("중복된 부품번호가 존재하거나 저장중 오류가 발생하였습니다."))
                         .run([&] {
                             // A change never takes an automatic number.
                             if (adding && automatic) {
                                 // The next number is read inside the same guarded run as the
                                 // insert. A refusal returns without throwing, so run still
                                 // reports success and refusal is checked after it.
                                 code = ReadNextPartNumber(DM->AdoConnR, m_series, &refusal);
                                 if (!refusal.isEmpty()) return;
                             }
                             if (code.isEmpty()) {
                                 refusal = QStringLiteral("부품번호는 반드시 있어야 합니다.");
                                 return;
                             }
                             part.code = code;
                             if (adding) AddPart(DM->AdoConnR, part);
                             else if (!ChangePart(DM->AdoConnR, former, m_loadedVersion, part))
                                 throw qz::ui::RowGone(NoRowToChangeText());
                             // The version written by this save becomes m_loadedVersion. The next
                             // change of the same part is then checked against the row as saved
                             // here, not as first loaded.
                             written = qz::db::WrittenVersion(DM->AdoConnR);
                         });
    // When run fails, Guarded has already told the user, and the fields keep what was typed.
    if (!ran) return;
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        return;
    }
    // The field shows the number actually stored, whether automatic or normalised.
    CodeEdit->setText(code);
    // The fields stand for the part as this save left it.
    m_loadedCode = code;
    m_loadedVersion = written;
    // The list is read again and moved to the saved part under m_filling, so the row change does
    // not reload the fields, which already match it.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        openList();
        // A part the filter hides leaves the list on its first row.
        m_filling = true;
        if (!SangPumGrid->locateKey(code)) SangPumGrid->setCurrentRow(0);
        m_filling = false;
    });
    setClassBoxEnabled(false);
}

void TFmPumMok::Btn_DelClick() {
    // Answering no also loads the current part again, dropping anything typed into the fields.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) {
        SangPumGridCellClick();
        return;
    }
    if (!SangPumGrid->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString code = SangPumGrid->currentKey();
    // The part as the list shows it: a change made on another PC since is not deleted unseen.
    const qz::db::RowVersion shown = SangPumGrid->model()->rowVersion(SangPumGrid->currentRow());
    PartMovements moves;
    qz::ui::ActionFailure failure = qz::ui::ActionFailure::Other;
    const bool ran = qz::ui::Guarded::remove(this, DM->AdoConnR, deleteGoneText())
                         .onFailure([&](qz::ui::ActionFailure kind) { failure = kind; })
                         .run([&] {
                             // A part with any movements is never deleted; the run ends early and
                             // the message follows below.
                             moves = ReadPartMovements(DM->AdoConnR, code);
                             if (moves.any()) return;
                             if (!DeletePart(DM->AdoConnR, code, shown)) throw qz::ui::RowGone(deleteGoneText());
                         });
    // Refused (changed or deleted on another PC: the list is read again by itself), or
    // the server away: the fields stay as they are.
    if (!ran && failure != qz::ui::ActionFailure::Other) return;
    if (ran && moves.any()) {
        MessageBox::information(this, PartInUseMessage(moves));
        return;
    }
    // The part that took the deleted one's place (the next, or the new last one).
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); });
    SangPumGridCellClick();
}

// A disabled Btn_SoBunLyu (grade B) also blocks the right-click route. The class list is read
// fresh on each opening; if that read fails, the panel stays hidden.
void TFmPumMok::ShowClassChangePanel() {
    if (!Btn_SoBunLyu->isEnabled()) return;
    if (!SangPumTB.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 활성화 하셔야합니다."));
        return;
    }
    if (SangPumGrid->rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
            GridWonJaJae->reload([this] { ReadPartClassList(QySoBunLyu); });
        }))
        return;
    // Centred over the window. For example, a width of 1000 gives x = (1000 - 260) / 2 = 370.
    Pl_Replace->move((width() - Pl_Replace->width()) / 2, (height() - Pl_Replace->height()) / 2);
    Pl_Replace->show();
    Pl_Replace->raise();
    GridWonJaJae->view()->setFocus();
}

// Moves the current list part to the class chosen in the panel, in a transaction. The panel stays
// open, so several parts can be moved one after another. ChangeClassOfPart returning false means
// no row had that number any more.
void TFmPumMok::Btn_ReplaceClick() {
    if (!SangPumTB.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 활성화 하셔야합니다."));
        return;
    }
    if (!SangPumGrid->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    // With no class chosen in the panel, nothing happens and no message is shown.
    if (!GridWonJaJae->hasCurrentRow()) return;
    const QString code = SangPumGrid->currentKey();
    const QString cls = GridWonJaJae->currentKey();
    bool gone = false;
    const bool changed = qz::ui::Guarded(this, QStringLiteral("%1\r자료를 부품분류명을 변경중 오류가 발생 하였습니다."))
                             .inTransaction(DM->AdoConnR)
                             .run([&] { gone = !ChangeClassOfPart(DM->AdoConnR, code, cls); });
    if (!changed) return;
    if (gone) {
        // Another PC deleted the part meanwhile: nothing was changed, and the list shows so.
        MessageBox::information(this, NoRowToChangeText());
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); });
        return;
    }
    // After the change the list is read again and starts on its first row, which is loaded into
    // the fields.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        openList();
        m_filling = true;
        SangPumGrid->setCurrentRow(0);
        m_filling = false;
    });
    SangPumGridCellClick();
    MessageBox::information(this, QStringLiteral("정상적으로 변경 하였습니다."));
}

void TFmPumMok::Btn_CancelClick() {
    Pl_Replace->hide();
    // The class query is closed whenever the panel closes; ShowClassChangePanel reads it again on
    // the next opening.
    GridWonJaJae->reload([this] { QySoBunLyu.close(); });
    codeOrName()->setFocus();
}

void TFmPumMok::SearchEditKeyPress() {
    const QString typed = SearchEdit->text().trimmed();
    // The index is clamped into the three find choices, so an index outside them falls back to
    // name (-1) or size (above 2).
    const PartFindBy by = kFindChoices[std::clamp(RadioGroup1->itemIndex(), 0, 2)];
    const QString column = PartFindField(by);
    // The server narrows with LIKE, then the client keeps only rows whose find field holds the
    // typed text as characters. The grid is shown only when the read succeeded.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            GridFind->reload([&] {
                ReadPartFindList(QyFind, by, typed);
                // LIKE compares CP949 bytes: keep the rows that hold the text as characters.
                GridFind->model()->setRowFilter([typed, column](const qz::db::Query &q, int r) {
                    return qz::ui::PickList::matches(q.at(r, column).asText(), typed);
                });
            });
        }))
        return;
    GridFind->show();
    GridFind->raise();
    GridFind->setCurrentRow(0);
    GridFind->view()->setFocus();
}

// Runs for a row chosen in the find grid. The class and code are taken before the grid is hidden
// and its query closed, because closing the query empties the grid.
void TFmPumMok::GridFindDblClick() {
    const int row = GridFind->currentRow();
    const QString cls = row < 0 ? QString() : GridFind->model()->field(row, QStringLiteral("SBUNRYU")).asText();
    const QString code = row < 0 ? QString() : GridFind->model()->field(row, QStringLiteral("SCODE")).asText().trimmed();
    GridFind->hide();
    GridFind->reload([this] { QyFind.close(); });
    // A row with no class, or no row at all, gives up and returns to the find box.
    if (cls.trimmed().isEmpty()) {
        SearchEdit->setFocus();
        return;
    }
    // The class is chosen under m_filling, so NaNumBoxChange does not run. That would move to the
    // first row; here the list is filtered and moved to the found part instead.
    m_filling = true;
    // A class no longer in the list: the part shows among all.
    if (!NaNumBox->chooseText(cls)) NaNumBox->choose(0);
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        filterList();
        SangPumGrid->locateKey(code);
    });
    m_filling = false;
    SangPumGridCellClick();
    codeOrName()->setFocus();
}

// Only the class, number and name columns change the order, and the others return early. The list
// is read again from the server in that order, and the row then current is loaded into the fields.
void TFmPumMok::SangPumGridTitleClick(int column) {
    const QString field = SangPumGrid->model()->column(column).field;
    PartListOrder order;
    if (field == QLatin1String("SBUNRYU")) order = PartListOrder::ByClass;
    else if (field == QLatin1String("SCODE")) order = PartListOrder::ByNumber;
    else if (field == QLatin1String("SNAME")) order = PartListOrder::ByName;
    else return;
    m_order = order;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); });
    SangPumGridCellClick();
}

// Stores the checkbox state as the numbering setting. showEvent reads it back the next time the
// window opens.
void TFmPumMok::Cb_PumAutoNoClick() { SetPartAutoNumbering(Cb_PumAutoNo->isChecked()); }

void TFmPumMok::BitBtn1Click() {
    // A class window left minimised is only brought back.
    const QWidget *open = qz::app::OpenedWindow(QStringLiteral("TFmCodeAdd"));
    // Decided before OpenWindow, which brings the class window back. A window that was only
    // minimised returns without a refresh.
    const bool restoring = open && open->isMinimized();
    qz::app::OpenWindow(QStringLiteral("TFmCodeAdd"), qz::app::Over(this));
    if (restoring) return;
    // Back from the class window: its classes are offered, and a list not narrowed to
    // a class (or whose class went away) starts again at its top, with the focus.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { fillClasses(); });
    // A list shown as AllParts, whether chosen or set by fillClasses because the class went away,
    // starts again at its top row with the focus. A list narrowed to a class that still exists
    // keeps its place.
    if (NaNumBox->chosenText() == AllParts()) NaNumBoxChange();
}

// Opens the TFmUpChe window; nothing here reads its result, but the BUPUMCOM watch refreshes the
// supplier list.
void TFmPumMok::SpeedButton3Click() { qz::app::OpenWindow(QStringLiteral("TFmUpChe")); }
