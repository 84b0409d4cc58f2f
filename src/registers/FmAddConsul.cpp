/*
 * Runs the operator register: entry fields, a list grid on QyConSultant keyed by CONSULNO, a popup
 * name search, and three detail grids on tabs for the operator taken in. Taking an operator in, by
 * double-click or by the name search, loads the fields from the list row. It then calls setTaken,
 * which keeps the key in the hidden Lb_ConsulCode with the stored name and row state, and reloads
 * the detail grids. Most methods read that taken key. An add or change writes the operator and
 * every detail grid's pending rows in one transaction, so any failure undoes all of it. Rows typed
 * for an operator already stored are saved one by one as each is entered.
 */
#include "registers/FmAddConsul.h"

#include "export/ExcelExport.h"
#include "platform/db/DbError.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "registers/OperatorDetails.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "rowedit/RowEditTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qz::db::DbError;
using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The table order is the Enter order and also the layout: entry i goes to row i % 4 of column i /
// 4.
const qz::ui::ColumnField<TFmAddConsul> kOperatorFields[] = {
    {&TFmAddConsul::Ed_Name, u"Ed_Name", u"NAME", u"성    명", 20},
    {&TFmAddConsul::Ed_JikWi, u"Ed_JikWi", u"JIKWI", u"직    위", 20},
    {&TFmAddConsul::Ed_Part, u"Ed_Part", u"DEPART", u"부    서", 30},
    {&TFmAddConsul::Me_JuMinNo, u"Me_JuMinNo", u"JUMINNO", u"주민번호", 14},
    {&TFmAddConsul::Ed_Tel, u"Ed_Tel", u"TEL", u"전화번호", 20},
    {&TFmAddConsul::Ed_Hp, u"Ed_Hp", u"HP", u"핸 드 폰", 20},
    {&TFmAddConsul::CBox_Sosok, u"CBox_Sosok", u"STARTDAY", u"입 사 일", 10},
    {&TFmAddConsul::Ed_License, u"Ed_License", u"LICENSENO", u"면허번호", 25},
    {&TFmAddConsul::Ed_LicenseKind, u"Ed_LicenseKind", u"LICENSEKIND", u"면허종별", 20},
    {&TFmAddConsul::Ed_Email, u"Ed_Email", u"EMAIL", u"이 메 일", 40},
    {&TFmAddConsul::JusoEdit1, u"JusoEdit1", u"ADDR", u"주    소", 100},
    {&TFmAddConsul::EtcEdit1, u"EtcEdit1", u"MEMO", u"기타사항", 100},
};

struct ListColumn {
    const char16_t *field;
    const char16_t *title;
    int width;
};

// The same list serves the grid's columns and the spreadsheet export of the list, so both stay in
// step.
const ListColumn kListColumns[] = {
    {u"NAME", u"성명", 80},         {u"JIKWI", u"직위", 70},      {u"DEPART", u"부서", 90},
    {u"JUMINNO", u"주민번호", 110}, {u"TEL", u"전화번호", 100},   {u"HP", u"핸드폰", 100},
    {u"STARTDAY", u"입사일", 85},   {u"LICENSENO", u"면허번호", 120}, {u"LICENSEKIND", u"면허종별", 80},
    {u"EMAIL", u"이메일", 140},     {u"SCODE", u"사원코드", 60},  {u"ADDR", u"주소", 250},
    {u"MEMO", u"기타사항", 200},
};


const QString kSaveFailed() { return QStringLiteral("동일한 이름으로 수정하였거나 기타 오류가 발생하였습니다. 다시 시도하세요"); }
const QString kNoOperators() { return QStringLiteral("등록된 자료가 없습니다."); }

// The same error with the text the user reads; the codes stay, so that a lost
// connection or a read-only database is still recognised as such.
[[noreturn]] void rethrowWithText(const DbError &e, const QString &text) {
    // The new error keeps the SQL code, the engine code, the context, the violated key and the
    // code list. Only the text changes.
    DbError out(text, e.sqlCode(), e.gdsCode(), e.context(), e.violatedKey());
    out.setCodes(e.codes());
    throw out;
}

// Runs one step of a save; a failure carries `text` to the user. A row changed on
// another PC since it was loaded keeps its own message, which says what to do.
template <class F>
void stepReportedAs(const QString &text, F &&step) {
    try {
        step();
    } catch (const DbError &e) {
        // A changed-row refusal passes through with its own message. Any other DbError is thrown
        // again with the step's text.
        if (e.isRowChanged()) throw;
        rethrowWithText(e, text);
    } catch (const std::exception &) {
        // A standard exception that is not a DbError becomes a DbError with the text alone and no
        // codes. Exceptions of other types pass through untouched.
        throw DbError(text);
    }
}

} // namespace

TFmAddConsul::TFmAddConsul(QWidget *parent)
    : QWidget(parent), QyConSultant(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmAddConsul"));
    setWindowTitle(QStringLiteral("기사 등록"));
    setFont(qz::ui::Fonts::gulim(12));

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    Btn_Save = button(QStringLiteral("Btn_Save"), QStringLiteral("추가 저장(&S)"));
    BtnESave = button(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    Btn_Clear = button(QStringLiteral("Btn_Clear"), QStringLiteral("화면지우기(&C)"));
    Btn_Del = button(QStringLiteral("Btn_Del"), QStringLiteral("삭 제(&D)"));
    Btn_Excel = button(QStringLiteral("Btn_Excel"), QStringLiteral("엑셀변환"));
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("재검색(&F2)"));
    Btn_Close = button(QStringLiteral("Btn_Close"), QStringLiteral("종 료(&X)"));
    Btn_SubDel = button(QStringLiteral("Btn_SubDel"), QStringLiteral("삭 제(&D)"));
    Btn_SubExcel = button(QStringLiteral("Btn_SubExcel"), QStringLiteral("엑셀변환"));

    Ed_SeName = new QLineEdit(this);
    Ed_SeName->setObjectName(QStringLiteral("Ed_SeName"));
    qz::ui::limitBytes(Ed_SeName, 20);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("기사찾기"), this));
    top->addWidget(Ed_SeName);
    for (QPushButton *b : {Btn_Save, BtnESave, Btn_Clear, Btn_Del, Btn_Excel}) top->addWidget(b);
    top->addStretch();
    top->addWidget(BtnSearch);
    top->addWidget(Btn_Close);

    // The fields in three columns of four, in the order Enter walks them; the code below them.
    auto *entry = new QGridLayout;
    m_fields = qz::ui::ColumnFields::of(this, kOperatorFields);
    m_fields.build(this, [&](int i, const QString &label, QLineEdit *edit) {
        // Twelve fields make three columns of four. For example, i = 9 (EMAIL) gives row 1 and
        // pair 2, with its label in grid column 4 and its edit in column 5.
        const int row = i % 4, pair = i / 4;
        entry->addWidget(new QLabel(label, this), row, pair * 2);
        entry->addWidget(edit, row, pair * 2 + 1);
    });
    // Typed with their separators; a blank mask is stored as an empty text.
    Me_JuMinNo->setValidator(nullptr);
    Me_JuMinNo->setInputMask(QStringLiteral("000000-0000000;_"));
    CBox_Sosok->setValidator(nullptr);
    CBox_Sosok->setInputMask(QStringLiteral("0000-00-00;_"));
    edSawonCode = new QLineEdit(this);
    edSawonCode->setObjectName(QStringLiteral("edSawonCode"));
    edSawonCode->setReadOnly(true);
    // The employee code is only shown: an add sets it from the code that the save returns.
    edSawonCode->setFocusPolicy(Qt::NoFocus);
    entry->addWidget(new QLabel(QStringLiteral("사원코드"), this), 4, 0);
    entry->addWidget(edSawonCode, 4, 1);
    Lb_ConsulCode = new QLabel(this);
    Lb_ConsulCode->setObjectName(QStringLiteral("Lb_ConsulCode"));
    // The hidden label holds the taken operator's key; takenKey() reads it, and an empty text
    // reads as 0, no operator taken.
    Lb_ConsulCode->hide();
    auto *hint = new QLabel(QStringLiteral("선택: 더블클릭, 엔터키"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    entry->addWidget(hint, 4, 4, 1, 2, Qt::AlignRight);

    Grid_Consul = new qz::ui::DataGrid(this);
    Grid_Consul->setObjectName(QStringLiteral("Grid_Consul"));
    QList<GridColumn> columns;
    for (const ListColumn &c : kListColumns) columns << GridColumn::text(c.field, c.title, c.width);
    Grid_Consul->setColumns(columns);
    Grid_Consul->setKeyField(QStringLiteral("CONSULNO"));
    Grid_Consul->setQuery(&QyConSultant);
    Grid_Consul->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    PaintCurrentRowHighlighted(Grid_Consul);

    PC_SubDetail = new QTabWidget(this);
    PC_SubDetail->setObjectName(QStringLiteral("PC_SubDetail"));
    // The tab index follows this array, 0 to 2, and detailGrid() maps the index back in the same
    // order.
    const struct {
        DetailGrid **grid;
        const DetailList &list;
        const char16_t *name;
    } pages[] = {{&Grid_Education, FamilyList(), u"Grid_Education"},
                 {&Grid_Career, CareerList(), u"Grid_Career"},
                 {&Grid_License, LicenseList(), u"Grid_License"}};
    for (const auto &p : pages) {
        auto *grid = new DetailGrid(new DetailRowsModel(p.list, this), PC_SubDetail);
        grid->setObjectName(QString::fromUtf16(p.name));
        PC_SubDetail->addTab(grid, p.list.pageName());
        *p.grid = grid;
        // Entering a row of any detail grid tries to save that row at once (detailRowEntered).
        connect(grid, &DetailGrid::rowEntered, this, [this, grid](int row) { detailRowEntered(grid, row); });
    }
    auto *detailHint = new QLabel(QStringLiteral("※ 마지막 줄에서 아래 화살표를 누르면 줄이 추가되고, 엔터키를 누르면 저장됩니다. "
                                                 "새 기사는 \"추가 저장\" 때 함께 저장됩니다. 날짜는 2010-01-20 처럼 \"-\"를 넣어 "
                                                 "입력하세요."),
                                  this);
    detailHint->setWordWrap(true);
    auto *detailButtons = new QHBoxLayout;
    detailButtons->addWidget(detailHint, 1);
    detailButtons->addWidget(Btn_SubDel);
    detailButtons->addWidget(Btn_SubExcel);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(entry);
    lay->addWidget(Grid_Consul, 3);
    lay->addWidget(PC_SubDetail, 2);
    lay->addLayout(detailButtons);
    resize(1200, 760);

    NameLookup = new qz::ui::PickList(Ed_SeName, DM->AdoConnR, this);
    NameLookup->setSql(OperatorPickSql());
    NameLookup->setColumns({GridColumn::text(QStringLiteral("NAME"), QStringLiteral("성명"), 80),
                            GridColumn::text(QStringLiteral("JIKWI"), QStringLiteral("직위"), 70),
                            GridColumn::text(QStringLiteral("DEPART"), QStringLiteral("부서"), 90),
                            GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 100),
                            GridColumn::text(QStringLiteral("HP"), QStringLiteral("핸드폰번호"), 100)});
    NameLookup->grid()->setObjectName(QStringLiteral("Grid_Search"));
    NameLookup->setFailMessage(QStringLiteral("\"재검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
    // An empty search box stops the search before any query runs.
    NameLookup->setBeforeSearch([this](qz::db::Query &) { return !Ed_SeName->text().trimmed().isEmpty(); });
    connect(NameLookup, &qz::ui::PickList::nothingFound, this, [this](const QString &) {
        MessageBox::information(this, kNoOperators());
        Ed_SeName->setFocus();
    });
    // A row picked in the popup is taken in only if the main list holds its CONSULNO (namePicked).
    connect(NameLookup, &qz::ui::PickList::picked, this,
            [this](const qz::ui::RowValues &row) { namePicked(row.text(QStringLiteral("CONSULNO"))); });
    // Enter searches here first: one operator of exactly the typed name is taken in at once.
    Ed_SeName->installEventFilter(this);

    connect(Btn_Save, &QPushButton::clicked, this, [this] { Btn_SaveClick(true); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { Btn_SaveClick(false); });
    connect(Btn_Clear, &QPushButton::clicked, this, &TFmAddConsul::Btn_ClearClick);
    connect(Btn_Del, &QPushButton::clicked, this, &TFmAddConsul::Btn_DelClick);
    connect(Btn_Excel, &QPushButton::clicked, this, &TFmAddConsul::Btn_ExcelClick);
    connect(BtnSearch, &QPushButton::clicked, this, &TFmAddConsul::BtnSearchClick);
    connect(Btn_Close, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(Btn_SubDel, &QPushButton::clicked, this, &TFmAddConsul::Btn_SubDelClick);
    connect(Btn_SubExcel, &QPushButton::clicked, this, &TFmAddConsul::Btn_SubExcelClick);
    connect(Grid_Consul, &qz::ui::DataGrid::rowChosen, this, &TFmAddConsul::Grid_ConsulDblClick);

    // Enter and Down to the next field, Up to the one before; closing is by the button only.
    const QList<QLineEdit *> order = m_fields.edits();
    for (int i = 0; i < order.size(); ++i) {
        qz::ui::KeyNavOptions keys;
        // Up moves back from every field but the first. Tab is chained in the same order as Enter.
        keys.upMovesBack = i > 0;
        qz::ui::KeyNav::install(order[i], keys);
        if (i > 0) setTabOrder(order[i - 1], order[i]);
    }
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });

    if (CurrentUserGrade == GradeB()) {
        // A grade B user cannot write, delete or clear. The detail grids are made read-only and
        // disabled, while search, export and closing stay.
        for (QPushButton *b : {Btn_Save, BtnESave, Btn_Del, Btn_SubDel, Btn_Clear}) b->setEnabled(false);
        for (DetailGrid *g : {Grid_Education, Grid_Career, Grid_License}) {
            g->rows()->setEditable(false);
            g->setEnabled(false);
        }
    }
    PC_SubDetail->setCurrentIndex(0);
    // No operator is taken yet, so this empties the three detail grids.
    loadDetails();

    bool opened = false;
    try {
        openList();
        opened = true;
    } catch (const std::exception &e) {
        // Only a read, so nothing is lost; the search below reconnects and says what went wrong.
        qz::db::logEngineText(e, "operator list");
    }
    // The fallback search clears the taken operator and retries with a reconnect, reporting a
    // failure to the user.
    if (!opened) BtnSearchClick();
    // Operators saved elsewhere, or the connection reopened (a list its search could not
    // read is read then): the list stays on its operator; the fields and the detail lists
    // keep what is typed.
    new qz::ui::TableWatch(this, {u"CONSULTANT"}, [this] { openList(); });
}

TFmAddConsul::~TFmAddConsul() = default;

void TFmAddConsul::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}

DetailGrid *TFmAddConsul::detailGrid(int page) const {
    switch (page) {
    case 0: return Grid_Education;
    case 1: return Grid_Career;
    // Every index other than 0 and 1, including -1 for no tab, gives the licence grid.
    default: return Grid_License;
    }
}

DetailGrid *TFmAddConsul::shownDetailGrid() const { return detailGrid(PC_SubDetail->currentIndex()); }

qint64 TFmAddConsul::takenKey() const { return Lb_ConsulCode->text().trimmed().toLongLong(); }

void TFmAddConsul::setTaken(qint64 key, const QString &name, qz::db::RowVersion version) {
    // A key of 0 or less clears the key text, the name and the version together. The detail grids
    // are reloaded either way.
    Lb_ConsulCode->setText(key > 0 ? QString::number(key) : QString());
    m_takenName = key > 0 ? name : QString();
    m_takenVersion = key > 0 ? version : qz::db::RowVersion{};
    loadDetails();
}

void TFmAddConsul::loadDetails() {
    const qint64 key = takenKey();
    for (DetailGrid *g : {Grid_Education, Grid_Career, Grid_License}) {
        if (key <= 0) {
            g->rows()->clearRows();
            continue;
        }
        // A failure leaves the list empty; the next search or save says what is wrong.
        if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { g->rows()->load(DM->AdoConnR, key); }))
            g->rows()->clearRows();
    }
}

void TFmAddConsul::openList() {
    Grid_Consul->reload([this] { ReadOperatorList(QyConSultant, ListOwner()); });
}

void TFmAddConsul::BtnSearchClick() {
    // The taken operator is dropped before the search, so the detail grids empty even if the
    // reconnect or the read fails.
    setTaken(0, {}, {});
    qz::ui::searchWithReconnect(
        this, DM->AdoConnR, [this] { openList(); },
        qz::app::LostConnectionPressSearchMessage(QStringLiteral("재검색")), 2,
        qz::ui::ReconnectOn::AnyError);
}

void TFmAddConsul::Grid_ConsulDblClick() {
    const int row = Grid_Consul->currentRow();
    if (row < 0) return;
    takeOperator(row);
}

void TFmAddConsul::takeOperator(int row) {
    // The fields come from the list's row as read, not from a fresh query. SCODE is set apart
    // because it is not an entry field.
    m_fields.load([&](const QString &column) { return Grid_Consul->model()->field(row, column); });
    edSawonCode->setText(Grid_Consul->model()->field(row, QStringLiteral("SCODE")).asText());
    setTaken(Grid_Consul->model()->field(row, QStringLiteral("CONSULNO")).asInt(),
             Grid_Consul->model()->field(row, QStringLiteral("NAME")).asText().trimmed(), Grid_Consul->model()->rowVersion(row));
}

bool TFmAddConsul::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Ed_SeName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Ed_SeNameEnter();
            // Enter is consumed here so that the field's own Enter handling does not run. Every
            // other key passes on.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFmAddConsul::Ed_SeNameEnter() {
    const QString typed = Ed_SeName->text().trimmed();
    if (typed.isEmpty() || !NameLookup->search()) return;
    const qz::ui::DataGrid *found = NameLookup->grid();
    // Only one row whose trimmed name equals the typed text is taken in at once. With any other
    // result the search's rows are left to choose from.
    if (found->rowCount() != 1 || found->model()->field(0, QStringLiteral("NAME")).asText().trimmed() != typed) return;
    const QString consulNo = found->model()->field(0, QStringLiteral("CONSULNO")).asText();
    NameLookup->close();
    Ed_SeName->setFocus();
    namePicked(consulNo);
}

void TFmAddConsul::namePicked(const QString &consulNo) {
    // Only an operator the list holds (a user who sees his own rows finds the others too).
    if (!Grid_Consul->locateKey(consulNo.trimmed())) return;
    takeOperator(Grid_Consul->currentRow());
}

void TFmAddConsul::Btn_ClearClick() {
    m_fields.clear();
    edSawonCode->clear();
    setTaken(0, {}, {});
    Ed_Name->setFocus();
}

QString TFmAddConsul::maskedText(const QLineEdit *edit) const {
    QString digits = edit->text();
    digits.remove(u'-').remove(u' ').remove(u'_');
    // Separators, spaces and '_' are stripped only to see whether anything was typed. An untouched
    // date "____-__-__" strips to empty and is stored as an empty text; otherwise the trimmed text
    // as shown is stored.
    return digits.isEmpty() ? QString() : edit->text().trimmed();
}

bool TFmAddConsul::nameTaken(const QString &name, QString &stored) {
    // The lookup runs on the connection outside any transaction, before the save's own transaction
    // opens.
    const std::optional<QString> found = FindOperatorNamed(DM->AdoConnR, name);
    if (!found) return false;
    stored = *found;
    return true;
}

OperatorRecord TFmAddConsul::operatorRecord(const QString &name) const {
    // The record takes every field's text in field order, then replaces NAME with the trimmed name
    // and the two masked fields with maskedText's result.
    OperatorRecord r{m_fields.texts()};
    for (auto &t : r.texts) {
        if (t.first == QLatin1String("NAME")) t.second = name;
        else if (t.first == QLatin1String("JUMINNO")) t.second = maskedText(Me_JuMinNo);
        else if (t.first == QLatin1String("STARTDAY")) t.second = maskedText(CBox_Sosok);
    }
    return r;
}

void TFmAddConsul::Btn_SaveClick(bool adding) {
    const QString name = Ed_Name->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, QStringLiteral("이름을 입력하세요"));
        Ed_Name->setFocus();
        return;
    }
    qint64 key = 0;
    if (adding) {
        QString code, stored;
        bool taken = false;
        if (!qz::ui::Guarded::checkBeforeSave(this).run([&] { code = ReadNextOperatorCode(DM->AdoConnR); })) return;
        // An empty code from ReadNextOperatorCode means no further employee code can be given, so
        // the add stops before anything is written.
        if (code.isEmpty()) {
            MessageBox::information(this, QStringLiteral("더이상 사원을 추가할 수 없습니다"));
            return;
        }
        // Only an add checks for a duplicate name; a rename in a change is only confirmed by the
        // question below.
        if (!qz::ui::Guarded::checkBeforeSave(this).run([&] { taken = nameTaken(name, stored); })) return;
        if (taken) {
            MessageBox::information(this, QStringLiteral("동일한 이름이 이미 등록되어 있습니다.\r\r이름:") + stored);
            return;
        }
    } else {
        if (Grid_Consul->rowCount() == 0) {
            MessageBox::information(this, NoRowToChangeText());
            return;
        }
        const int row = Grid_Consul->currentRow();
        key = row < 0 ? 0 : Grid_Consul->model()->field(row, QStringLiteral("CONSULNO")).asInt();
        // The current list row must be the operator taken in. For example, with 12 taken and the
        // row of 15 current, the change is refused, so a change never writes a row other than the
        // one in the fields.
        if (row < 0 || Lb_ConsulCode->text().trimmed() != QString::number(key)) {
            MessageBox::information(this, QStringLiteral("수정할 자료를 하단의 표에서 더블클릭하여 선택한후에 수정을 해주세요."));
            return;
        }
        // A name that differs from the list row's stored name asks first; declining leaves
        // everything unwritten.
        if (name != Grid_Consul->model()->field(row, QStringLiteral("NAME")).asText().trimmed()
            && !MessageBox::question(this, QStringLiteral("성명이 수정됩니다. 수정하시겠습니까?"), QStringLiteral("질문"), true))
            return;
    }

    QString code;
    bool gone = false;
    qz::db::RowVersion written;
    const QList<DetailGrid *> details{Grid_Education, Grid_Career, Grid_License};
    // The grids hold the stored rows of the operator taken in: an add keeps them his.
    const qint64 shownKey = takenKey();
    const QString shownName = m_takenName;
    const bool saved =
        qz::ui::Guarded(this)
            .inTransaction(DM->AdoConnR)
            .whenConnectionLost(qz::ui::Guarded::SaveLostText())
            .onFailure([&] {
                // A rolled-back save drops the keys the grids took inside it, so a retry does not
                // treat those rows as stored.
                for (DetailGrid *g : details) g->rows()->forgetUncommittedKeys();
            })
            .run([&] {
                stepReportedAs(kSaveFailed(), [&] {
                    // An add returns the new key and fills the code; a change returning false
                    // means no row had the key.
                    if (adding) key = AddOperator(DM->AdoConnR, operatorRecord(name), CurrentUserId, &code);
                    else gone = !ChangeOperator(DM->AdoConnR, key, m_takenVersion, operatorRecord(name));
                });
                // Deleted on another PC since the list was read: nothing is written.
                if (gone) throw qz::ui::RowGone(NoRowToChangeText());
                // The version read right after the operator's own write becomes m_takenVersion, so
                // the next change passes the row check against this save.
                written = qz::db::WrittenVersion(DM->AdoConnR);
                // The operator's details go with him: a failure of any row undoes the whole save.
                for (DetailGrid *g : details)
                    stepReportedAs(QStringLiteral("%1 자료를 저장하는 중 오류가 발생하여 저장하지 못했습니다. 다시 시도하세요")
                                       .arg(g->rows()->list().pageName()),
                                   [&] {
                                       // In an add while another operator is taken, the pending
                                       // rows are also given that operator's key and stored name.
                                       if (adding && shownKey > 0)
                                           g->rows()->writePending(DM->AdoConnR, key, name, shownKey, shownName);
                                       else
                                           g->rows()->writePending(DM->AdoConnR, key, name);
                                   });
            });
    if (!saved) return;
    // Rows are marked written only once the transaction has committed.
    for (DetailGrid *g : details) g->rows()->markWritten();
    if (adding) edSawonCode->setText(code);
    // After an add that replaced a taken operator, setTaken reloads the grids from the new key. In
    // every other case the key, name and version are set directly, and the grids keep their rows.
    if (adding && shownKey > 0) {
        // The grids showed the other operator's rows: they now show the new one's.
        setTaken(key, name, written);
    } else {
        Lb_ConsulCode->setText(QString::number(key));
        m_takenName = name;
        m_takenVersion = written;
    }
    // A failed reload of the list is reported but does not undo the save, which has already
    // committed.
    qz::ui::runReported(this, [&] {
        openList();
        Grid_Consul->locateKey(QString::number(key));
    });
    MessageBox::information(this, adding ? QStringLiteral("추가하였습니다") : QStringLiteral("수정하였습니다"));
}

void TFmAddConsul::Btn_DelClick() {
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (Grid_Consul->rowCount() == 0 || !Grid_Consul->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The delete takes the current list row and its state as shown, which need not be the operator
    // taken in.
    const qint64 key = Grid_Consul->currentField(QStringLiteral("CONSULNO")).asInt();
    const qz::db::RowVersion shown = Grid_Consul->model()->rowVersion(Grid_Consul->currentRow());
    const bool deleted = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .run([&] { DeleteOperator(DM->AdoConnR, key, shown); });
    if (!deleted) return;
    // The operator's family, career and licence rows stay, as they always did.
    if (takenKey() == key) setTaken(0, {}, {});
    qz::ui::runReported(this, [this] { openList(); });
}

void TFmAddConsul::Btn_ExcelClick() {
    std::vector<ExcelColumn> columns;
    for (const ListColumn &c : kListColumns) columns.push_back({QString::fromUtf16(c.field), QString::fromUtf16(c.title), ExcelCells::Text});
    ExcelExport how;
    how.sheetName = QStringLiteral("사원");
    how.title = QStringLiteral("사원리스트");
    ExportToExcel(this, QyConSultant, columns, how);
}

void TFmAddConsul::detailRowEntered(DetailGrid *grid, int row) {
    DetailRowsModel *rows = grid->rows();
    const qint64 key = takenKey();
    // A new operator's rows wait for "추가 저장", which writes them with him.
    if (key <= 0 || row < 0 || row >= rows->rowCount() || !rows->isPending(row)) return;
    // The name as stored: a rename typed into the fields is not saved yet.
    const QString name = m_takenName;
    // Each entered row is saved in its own transaction; a failure drops the keys it took, and a
    // commit marks the rows written.
    qz::ui::Guarded::save(this, DM->AdoConnR)
        .onFailure([rows] { rows->forgetUncommittedKeys(); })
        .afterCommit([rows] { rows->markWritten(); })
        .run([&] { rows->writeRow(DM->AdoConnR, row, key, name); });
}

void TFmAddConsul::Btn_SubDelClick() {
    DetailGrid *grid = shownDetailGrid();
    DetailRowsModel *rows = grid->rows();
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const int row = grid->currentRow();
    // Nothing is deleted when no row is current, or when the row was never stored and holds
    // nothing.
    if (row < 0 || (!rows->isStored(row) && rows->isBlank(row))) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    if (!rows->isStored(row)) {
        // Typed and never written: it only leaves the grid.
        rows->removeRowAt(row);
        return;
    }
    const qint64 key = rows->key(row);
    const bool deleted =
        qz::ui::Guarded::remove(this, DM->AdoConnR)
            .run([&] { DeleteDetailRow(DM->AdoConnR, rows->list(), key, rows->version(row)); });
    // The other rows keep what is typed in them.
    if (deleted) rows->removeRowAt(row);
}

namespace {

// The rows of a detail grid that hold anything, as the spreadsheet export reads them.
class DetailExcelRows : public ExcelRows {
public:
    explicit DetailExcelRows(const DetailRowsModel &rows) : m_rows(rows) {
        // m_shown maps export rows to grid rows: with row 0 blank and rows 1 and 2 filled, m_shown
        // is {1, 2} and value(0, c) reads grid row 1.
        for (int r = 0; r < rows.rowCount(); ++r)
            if (!rows.isBlank(r)) m_shown << r;
    }
    int rowCount() const override { return int(m_shown.size()); }
    int columnCount() const override { return m_rows.list().columnCount; }
    QString title(int col) const override { return m_rows.list().title(col); }
    // Every detail value goes to the sheet as text.
    bool isNumber(int) const override { return false; }
    QVariant value(int row, int col) const override { return m_rows.value(m_shown[row], col); }

private:
    const DetailRowsModel &m_rows;
    QList<int> m_shown;
};

} // namespace

void TFmAddConsul::Btn_SubExcelClick() {
    if (!qz::app::ProbeConnection(this, QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단 우편의 \"재검색\"을 눌러 재접속 "
                                                       "하신후 다시 시도하세요.")))
        return;
    const DetailRowsModel &rows = *shownDetailGrid()->rows();
    const DetailExcelRows sheetRows(rows);
    // A grid whose rows are all blank exports nothing and is reported as having no data.
    if (sheetRows.rowCount() == 0) {
        MessageBox::information(this, kNoOperators());
        return;
    }
    // The operator whose rows these are, as stored: not what is typed into the fields.
    const QString name = m_takenName;
    ExcelExport how;
    // With an operator taken, the sheet is named "name_page" and titled "name page"; with none
    // taken, the page name alone is used for both.
    how.sheetName = (name.isEmpty() ? QString() : name + u'_') + rows.list().pageName();
    how.title = (name.isEmpty() ? QString() : name + u' ') + rows.list().pageName();
    how.cutTitles = false;
    ExportToExcel(this, sheetRows, how);
}
