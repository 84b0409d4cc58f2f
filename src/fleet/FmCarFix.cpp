/*
 * Builds the repair window on TCostDayWindow and fills in its repair-specific parts. The
 * constructor passes a fixed Setup to the base, then adds the repair fields, a pick list for the
 * repair shop, a floating panel of repair contents, and a panel of issued parts. The base drives
 * the editing cycle through the overrides: loadRow, clearFields, checkEntry, insertEntry,
 * updateEntry and refuseDelete. afterListRead and currentRowMoved refill the parts grid from the
 * ID column of the current list row. The contents panel is filled by the "..." button or by the
 * search edit, and a chosen content is appended to the memo.
 */
#include "fleet/FmCarFix.h"

#include "data/fleet/CostCodeLists.h"
#include "registers/VehicleLookup.h"
#include "platform/ui/ByteLimit.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/WindowFront.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// Everything the base window needs to know about this window: its table, captions, list columns,
// messages and flags. The flags take effect in TCostDayWindow, not here.
TCostDayWindow::Setup repairWindowSetup() {
    TCostDayWindow::Setup s;
    s.table = CostTable::Repairs;
    s.objectName = QStringLiteral("FmCarFix");
    s.caption = QStringLiteral("정비 현황");
    s.dayLabel = QStringLiteral("차량 입고일");
    s.listName = QStringLiteral("GridCarFix");
    s.columns = {GridColumn::text(u"CARNO", u"차량번호", 90),   GridColumn::text(u"CARNAME", u"차   명", 100),
                 GridColumn::date(QStringLiteral("IBGODAY"), QStringLiteral("입고일"), 75),
                 GridColumn::date(QStringLiteral("CHULGODAY"), QStringLiteral("출고일"), 71),
                 GridColumn::money(u"MILE", u"마일리지", 70),   GridColumn::text(u"FIXCOMPANY", u"수리업체", 90),
                 GridColumn::money(u"FIXMONEY", u"수리비", 70), GridColumn::text(u"FIX", u"수리내용", 390),
                 GridColumn::text(u"BIGO", u"비 고", 140)};
    s.badDayOnSave = QStringLiteral("날짜를 바르게 입력하세요");
    s.dayMoved = QStringLiteral("차량입고일 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.");
    s.notChosen = QStringLiteral("수정할 자료를 목록에서 더블클릭하여 선택한후에 수정을 해주세요.");
    s.lostWhileSaving = QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오.");
    s.loadTakesDay = true;
    s.emptyListClearsFields = false;
    s.printKind = 0;
    s.hintLine = QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동: 상향 방향키.  다음이동: 하향방향키, 엔터키");
    // Parts issued or taken back change the repair's parts link and its parts.
    s.alsoShows = {QStringLiteral("BUPUMUSE")};
    // The parts issue gives the repair its link, and holds the repair while it issues.
    s.writtenElsewhere = {QStringLiteral("ID")};
    return s;
}

// Both the contents button and the contents search show this same text when reading the contents
// fails.
QString contentsUnreadText() {
    return QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요.");
}

} // namespace

// The fixed refusal text is followed by one part per line, joined with '\r'. For example, parts
// {"A","B"} add "A\rB". refuseDelete only calls this when the list is not empty.
QString TFmCarFix::PartsIssuedMessage(const QStringList &parts) {
    return QStringLiteral("부품이 출고된 정비내역은 삭제할 수 없습니다.\r먼저 부품출고에서 다음 부품의 출고를 삭제하세요.\r\r")
           + parts.join(u'\r');
}

// QyCarFix is a reference to the base's list query, so it is valid only because the base is built
// first. The two panel queries open on the read connection.
TFmCarFix::TFmCarFix(QWidget *parent)
    : TCostDayWindow(repairWindowSetup(), parent), QyAsGoJang(DM->AdoConnR), QyBupum(DM->AdoConnR), QyCarFix(listQuery()) {
    // The base's list grid, under the name this class uses to read repair rows.
    GridCarFix = list();

    CeMile = moneyEdit(QStringLiteral("CeMile"));
    CeMile->setLimit(qz::db::kMaxInteger, QStringLiteral("마일리지"));   // its INTEGER column; the save holds it below MaxMileage
    DeChulGoDay = new qz::ui::DateEdit(this);
    DeChulGoDay->setObjectName(QStringLiteral("DeChulGoDay"));
    DeIbGoDay = new qz::ui::DateEdit(this);
    DeIbGoDay->setObjectName(QStringLiteral("DeIbGoDay"));
    // Stays hidden: loadRow fills it, but entry() never reads it. The day that is saved comes from
    // the base as the day argument.
    DeIbGoDay->hide();
    EdSuRi = lineEdit(QStringLiteral("EdSuRi"), 30);
    CeSuRiBi = moneyEdit(QStringLiteral("CeSuRiBi"));
    MmSuRi = new qz::ui::MemoEdit(this);
    MmSuRi->setObjectName(QStringLiteral("MmSuRi"));
    MmSuRi->setFont(qz::ui::Fonts::gulimChe(12));
    // Three display lines of 50 bytes in a column of 154: a full text with its two
    // line breaks (50 + 2 + 50 + 2 + 50) fits as it is.
    MmSuRi->setLimits(3, 50, 154);
    Sb_AsGoJang = new QToolButton(this);
    Sb_AsGoJang->setObjectName(QStringLiteral("Sb_AsGoJang"));
    Sb_AsGoJang->setText(QStringLiteral("..."));
    Sb_AsGoJang->setToolTip(QStringLiteral("수리내용 찾기"));
    // NoFocus keeps the button out of the Enter/Up/Down chain and out of tab order, so it is
    // reached only by mouse.
    Sb_AsGoJang->setFocusPolicy(Qt::NoFocus);
    EdBiGo = lineEdit(QStringLiteral("EdBiGo"), 100);

    addField(2, 0, QStringLiteral("마일리지"), CeMile);
    addField(3, 0, QStringLiteral("출 고 일"), DeChulGoDay);
    addField(0, 1, QStringLiteral("수리업체"), EdSuRi);
    addField(1, 1, QStringLiteral("수 리 비"), CeSuRiBi);
    addField(3, 1, QStringLiteral("비    고"), EdBiGo, 3);
    // The memo and its "..." button share one cell, so the button sits against the memo's top
    // edge.
    auto *memo = new QWidget(this);
    {
        auto *lay = new QHBoxLayout(memo);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(1);
        lay->addWidget(MmSuRi);
        lay->addWidget(Sb_AsGoJang, 0, Qt::AlignTop);
    }
    fields()->addWidget(new QLabel(QStringLiteral("수리내용"), this), 0, 4, Qt::AlignTop);
    // The memo spans three grid rows in column 5, beside the left-hand field columns.
    fields()->addWidget(memo, 0, 5, 3, 1, Qt::AlignTop);

    // Picking a shop fills the edit and moves on to the cost. When nothing is found, the focus
    // still moves on and the typed text is kept.
    ShopList = new qz::ui::PickList(EdSuRi, DM->AdoConnR, this);
    ShopList->setSql(RepairShopPickSql());
    ShopList->setColumns({GridColumn::text(QStringLiteral("DOCUMENT"), QStringLiteral("수리업체"), 200)});
    ShopList->setFailMessage(VehicleLookup::FailMessage());
    connect(ShopList, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdSuRi->setText(row.text(QStringLiteral("DOCUMENT")));
        CeSuRiBi->setFocus();
    });
    connect(ShopList, &qz::ui::PickList::nothingFound, this, [this] { CeSuRiBi->setFocus(); });

    // The repair contents, over the window while used.
    PlCar = new QFrame(this);
    // A child frame rather than a popup: Sb_AsGoJangClick places and raises it, and closeContents
    // hides it and closes its query.
    PlCar->setObjectName(QStringLiteral("PlCar"));
    PlCar->setFrameShape(QFrame::Panel);
    PlCar->setFrameShadow(QFrame::Raised);
    PlCar->setAutoFillBackground(true);
    UpCherEdit = new QLineEdit(PlCar);
    UpCherEdit->setObjectName(QStringLiteral("UpCherEdit"));
    qz::ui::limitBytes(UpCherEdit, 154);   // CarRepair.DOCUMENT
    GridSuri = new qz::ui::DataGrid(PlCar);
    GridSuri->setObjectName(QStringLiteral("GridSuri"));
    GridSuri->setColumns({GridColumn::text(QStringLiteral("DOCUMENT"), QStringLiteral("수리내용"), 330)});
    // Title sorting is off, so rows keep the order the query returns.
    GridSuri->setSortingByTitle(false);
    GridSuri->setFooterVisible(false);
    // The grid only displays QyAsGoJang; the reads into it happen in the reload callbacks below.
    GridSuri->setQuery(&QyAsGoJang);
    {
        auto *lay = new QVBoxLayout(PlCar);
        auto *find = new QHBoxLayout;
        find->addWidget(new QLabel(QStringLiteral("수리내용찾기"), PlCar));
        find->addWidget(UpCherEdit, 1);
        lay->addLayout(find);
        lay->addWidget(new QLabel(QStringLiteral("(찾을 수리내용을 입력 후 엔터치세요)"), PlCar));
        lay->addWidget(GridSuri, 1);
        lay->addWidget(new QLabel(QStringLiteral("선 택 : 더블클릭,   취 소 : ESC키\r\n수리내용은 기초자료에서 변경가능"), PlCar));
    }
    // This fixed width is what Sb_AsGoJangClick uses to keep the panel inside the window.
    PlCar->resize(380, 300);
    PlCar->hide();

    // "부품내역"
    PlBupum = new QWidget(this);
    PlBupum->setObjectName(QStringLiteral("PlBupum"));
    Btn_SoBunLyu = new QPushButton(QStringLiteral("부품출고(&B)"), PlBupum);
    Btn_SoBunLyu->setObjectName(QStringLiteral("Btn_SoBunLyu"));
    Btn_SoBunLyu->setAutoDefault(false);
    // Shows QyBupum, which only refreshParts fills. Footer off, and a fixed height so the panel
    // does not grow with its rows.
    DBGridEh1 = new qz::ui::DataGrid(PlBupum);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({GridColumn::text(u"SNAME", u"부품명", 102), GridColumn::text(u"SSIZE", u"부품규격", 75),
                           GridColumn::money(u"SDANGA", u"단가", 75),
                           GridColumn::integer(QStringLiteral("SNUM"), QStringLiteral("수량"), 45),
                           GridColumn::money(u"SKEUM", u"금액", 82)});
    DBGridEh1->setFooterVisible(false);
    DBGridEh1->setQuery(&QyBupum);
    DBGridEh1->setFixedHeight(150);
    {
        auto *lay = new QVBoxLayout(PlBupum);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *head = new QHBoxLayout;
        head->addWidget(new QLabel(QStringLiteral("부품내역"), PlBupum));
        head->addWidget(Btn_SoBunLyu);
        head->addStretch();
        lay->addLayout(head);
        lay->addWidget(DBGridEh1);
    }

    // Keys: Enter and Down go on, Up goes back; the memo and the pick list edits have their own.
    for (QWidget *w : std::initializer_list<QWidget *>{CeMile, DeChulGoDay, CeSuRiBi, EdBiGo, DeIbGoDay})
        qz::ui::KeyNav::install(w);
    // The memo does its own key handling and leaves toward CeSuRiBi on one side and EdBiGo on the
    // other.
    MmSuRi->setLeaveTargets(CeSuRiBi, EdBiGo);
    qz::ui::KeyNavOptions searchKeys;
    // In the search edit, Enter runs the contents search instead of moving to another field.
    searchKeys.onEnter = [this] {
        UpCherEditKeyPress();
        return true;
    };
    qz::ui::KeyNav::install(UpCherEdit, searchKeys);

    connect(Sb_AsGoJang, &QToolButton::clicked, this, &TFmCarFix::Sb_AsGoJangClick);
    connect(GridSuri, &qz::ui::DataGrid::rowChosen, this, &TFmCarFix::GridSuriDblClick);
    connect(Btn_SoBunLyu, &QPushButton::clicked, this, &TFmCarFix::Btn_SoBunLyuClick);

    // Called last, once every field and the parts panel exist. The base gets the editable fields
    // in this order.
    finishSetup({CeMile, DeChulGoDay, EdSuRi, CeSuRiBi, MmSuRi, EdBiGo}, PlBupum);
}

TFmCarFix::~TFmCarFix() {
    // The queries are members and are destroyed right after this body, but the grids are child
    // widgets destroyed later by QWidget. Detaching here keeps the grids from holding pointers to
    // queries that no longer exist.
    GridSuri->setQuery(nullptr);
    DBGridEh1->setQuery(nullptr);
}

// Copies one list row into the fields by column name. The hidden entry day is filled along with
// the rest.
void TFmCarFix::loadRow(int row) {
    const qz::ui::GridModel *m = GridCarFix->model();
    const auto field = [&](const char *name) { return m->field(row, QString::fromLatin1(name)); };
    CeMile->setValue(field("MILE").asInt());
    DeIbGoDay->setDateText(field("IBGODAY").asText());
    DeChulGoDay->setDateText(field("CHULGODAY").asText());
    qz::ui::showText(EdSuRi, field("FIXCOMPANY").asText());
    CeSuRiBi->setValue(field("FIXMONEY").asMoney());
    MmSuRi->setText(field("FIX").asText());
    qz::ui::showText(EdBiGo, field("BIGO").asText());
}

// Resets every field, hidden day included. The money edits go back to 0 rather than to empty.
void TFmCarFix::clearFields() {
    DeIbGoDay->clearDate();
    DeChulGoDay->clearDate();
    EdSuRi->clear();
    MmSuRi->setText(QString());
    EdBiGo->clear();
    CeMile->setValue(0);
    CeSuRiBi->setValue(0);
}

bool TFmCarFix::checkEntry() {
    // The base's mileage check runs first. It stops the check on its own failure.
    if (!mileageInRange(CeMile)) return false;
    // An empty outgoing day is allowed; only a typed but invalid date is refused, and the focus
    // goes back to it.
    if (!DeChulGoDay->isEmpty() && !DeChulGoDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("출고일을 바르게 입력하세요"));
        DeChulGoDay->setFocus();
        return false;
    }
    return true;
}

// Gathers the fields into one record for both add and change. The day and car name come from the
// base, and the user number from the login state.
RepairRecord TFmCarFix::entry(const QString &day, const QString &carName) const {
    RepairRecord r;
    r.workDay = day;
    r.carNo = EdCarNo->text();
    r.carName = carName;
    r.chulgoDay = DeChulGoDay->dateText();
    r.mile = CeMile->value();
    r.fixCompany = EdSuRi->text();
    r.fixMoney = CeSuRiBi->value();
    r.fix = MmSuRi->text();
    r.bigo = EdBiGo->text();
    r.userNo = CurrentUserId;
    return r;
}

qint64 TFmCarFix::insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) {
    return AddRepair(conn, entry(day, carName));
}

bool TFmCarFix::updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                          const QString &carName) {
    // Hands ChangeRepair the row version read at load, together with the current fields.
    return ChangeRepair(conn, key, loaded, entry(day, carName));
}

// An empty string lets the delete go ahead, and any text refuses it. The issued parts are read on
// the base's connection at delete time, not taken from the parts grid.
QString TFmCarFix::refuseDelete(qz::db::Connection &conn, qint64 key) {
    const QStringList parts = ReadIssuedPartsOfRepair(conn, key);
    return parts.isEmpty() ? QString() : PartsIssuedMessage(parts);
}

// The parts link is the current row's ID, trimmed. With no current row it is empty, as it is for a
// row whose ID holds only spaces.
void TFmCarFix::refreshParts() {
    const int row = GridCarFix->currentRow();
    const QString link = row < 0 ? QString() : GridCarFix->model()->field(row, QStringLiteral("ID")).asText().trimmed();
    // With no link and the query already closed, the grid is already empty and nothing needs
    // reloading.
    if (link.isEmpty() && !QyBupum.isOpen()) return;   // empty before and after
    // Closing first means that a row without a link leaves the grid empty instead of showing the
    // previous repair's parts.
    DBGridEh1->reload([&] {
        QyBupum.close();
        // A repair without a parts link has no parts: nothing to ask the database.
        if (link.isEmpty()) return;
        ReadPartsIssuedToRepair(QyBupum, link);
    });
}

// Runs after the base has read the list. A failure here is logged, and the panel is emptied
// instead of raising an error.
void TFmCarFix::afterListRead() {
    try {
        refreshParts();
    } catch (const std::exception &e) {
        // The panel only shows the parts: nothing is lost, since a delete asks the
        // database itself for issued parts. The next move in the list, or the next
        // search, says what is wrong.
        qz::db::logEngineText(e, "repair parts");
        // The parts from before the failure would belong to some other read, so the panel is
        // cleared.
        DBGridEh1->reload([this] { QyBupum.close(); });
    }
}

void TFmCarFix::currentRowMoved() {
    // A reload moves the cursor too; the search itself reports what it meets.
    if (reading()) return;
    // The connection is probed before the read. If the probe or the read fails, the code falls
    // through to the reconnect path.
    if (qz::app::ConnectionAnswers()) {
        try {
            refreshParts();
            return;
        } catch (const std::exception &e) {
            // Told below as a lost connection, and the search reconnects.
            qz::db::logEngineText(e, "repair parts");
        }
    }
    // The panel is emptied, the user is told, and the list is searched again, which reconnects.
    DBGridEh1->reload([this] { QyBupum.close(); });
    MessageBox::information(this, QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 재접속과 동시에 기존 자료를 불러옵니다."));
    BtnSearchClick();
}

// Closing the query makes the next open of the panel read the contents again.
void TFmCarFix::closeContents() {
    PlCar->hide();
    GridSuri->reload([this] { QyAsGoJang.close(); });
}

// Does nothing while the panel is hidden. The focus returns to the memo only if it was inside the
// panel, so a focus elsewhere is left alone.
void TFmCarFix::closePickLists() {
    if (PlCar->isHidden()) return;
    const bool listHadFocus = PlCar->isAncestorOf(QApplication::focusWidget());
    closeContents();
    if (listHadFocus) MmSuRi->setFocus();
}

void TFmCarFix::Sb_AsGoJangClick() {
    try {
        GridSuri->reload([this] {
            // Clears any filter left from a name search before reading the full list.
            GridSuri->model()->setRowFilter({});
            ReadRepairContentList(QyAsGoJang);
        });
    } catch (const std::exception &e) {
        qz::db::logEngineText(e, "repair contents");
        // On a read failure, the panel is neither shown nor changed.
        MessageBox::information(this, contentsUnreadText());
        return;
    }
    // With no contents registered, the panel is closed and the user is sent to the base data menu.
    if (GridSuri->rowCount() == 0) {
        closeContents();
        MessageBox::information(this, QStringLiteral("등록된 수리내용 없습니다. 기초자료 -> 수리내용등록 메뉴에서 자료를 먼저 "
                                                     "등록하세요."));
        return;
    }
    // Beside the memo, inside the window.
    QPoint at = MmSuRi->mapTo(this, QPoint(0, MmSuRi->height() + 2));
    // The left edge is clamped to [0, width − panel width]. For example, with a window 900 wide, a
    // 380-wide panel and the memo at x 700, x becomes 520. The max keeps x at 0 when the window is
    // narrower than the panel.
    at.setX(std::max(0, std::min(at.x(), width() - PlCar->width())));
    PlCar->move(at);
    PlCar->show();
    PlCar->raise();
    // Starts on the first row, with the focus in the grid, so Enter or a double click can choose
    // at once.
    GridSuri->setCurrentRow(0);
    GridSuri->view()->setFocus();
}

void TFmCarFix::UpCherEditKeyPress() {
    // Trimmed, so leading or trailing spaces neither widen nor narrow the search.
    const QString typed = UpCherEdit->text().trimmed();
    try {
        GridSuri->reload([&] {
            ReadRepairContentNameList(QyAsGoJang, typed);
            // LIKE compares CP949 bytes: keep the contents that hold the text as characters.
            GridSuri->model()->setRowFilter([typed](const qz::db::Query &q, int r) {
                return qz::ui::PickList::matches(q.at(r, 0).asText(), typed);
            });
        });
        // When some contents match, the panel stays on them with the first one current.
        if (GridSuri->rowCount() > 0) {
            GridSuri->setCurrentRow(0);
            GridSuri->view()->setFocus();
            return;
        }
        // When nothing matches, the full list is read again without a filter, so the panel still
        // offers every content beside the message.
        GridSuri->reload([this] {
            GridSuri->model()->setRowFilter({});
            ReadRepairContentNameList(QyAsGoJang);
        });
    } catch (const std::exception &e) {
        // Told as the contents button tells it; the memo keeps what was typed.
        qz::db::logEngineText(e, "repair contents");
        MessageBox::information(this, contentsUnreadText());
        return;
    }
    // The message quotes the trimmed text that was searched for.
    MessageBox::information(this, u'"' + typed + QStringLiteral("\"가 포함된 수리내용이 없습니다."));
}

// The panel is hidden first in every case. Without a current row, only the focus returns to the
// memo.
void TFmCarFix::GridSuriDblClick() {
    const int row = GridSuri->currentRow();
    const QString content = row < 0 ? QString() : GridSuri->model()->field(row, QStringLiteral("DOCUMENT")).asText();
    PlCar->hide();
    if (row >= 0) {
        QString memo = MmSuRi->text();
        // An empty or blank memo is replaced by the content outright.
        if (memo.trimmed().isEmpty()) {
            memo = content;
        } else {
            // Joined into one run of text; what does not fit three lines is dropped.
            memo.remove(QStringLiteral("\r\n"));
            // For example, memo "A\r\nB" plus the pick "C" becomes "AB,C".
            memo += u',' + content;
        }
        MmSuRi->setText(memo);
        QTextCursor caret = MmSuRi->textCursor();
        // The caret goes to the end so that typing continues after the appended content.
        caret.movePosition(QTextCursor::End);
        MmSuRi->setTextCursor(caret);
    }
    MmSuRi->setFocus();
    // The panel's query is closed, so the next open reads the list again.
    GridSuri->reload([this] { QyAsGoJang.close(); });
}

void TFmCarFix::Btn_SoBunLyuClick() {
    // Does nothing until the list has been read.
    if (!QyCarFix.isOpen()) return;
    const int row = GridCarFix->currentRow();
    // Needs a current repair. An empty list, or a list with no current row, gets the message
    // instead.
    if (GridCarFix->rowCount() == 0 || row < 0) {
        MessageBox::information(this, QStringLiteral("등록된 정비내역이 없습니다. 정비내역을 등록후에 사용하십시오."));
        return;
    }
    const qz::ui::GridModel *m = GridCarFix->model();
    // The repair's own key, passed on to the issue window and used below to find the row again.
    const qint64 fixId = currentKey();
    const QString link = m->field(row, QStringLiteral("ID")).asText().trimmed();
    qz::app::OpenWindow(QStringLiteral("TFMBupum"),
                        {{QStringLiteral("fixId"), fixId},
                         {QStringLiteral("partsLink"), link},
                         // A repair with parts keeps its issue day; a new issue starts on the list's day.
                         {QStringLiteral("workDay"), link.isEmpty() ? LoadedDay()
                                                                     : m->field(row, QStringLiteral("WORKDAY")).asText()},
                         {QStringLiteral("carNo"), EdCarNo->text().trimmed()}});
    // The issue window may have given the repair its parts link: the list and its
    // parts are read again, on the same repair, and the repair in the fields is still
    // the one loaded unless its own columns changed.
    reloadList();
    // The key is matched as text, so the cursor returns to the same repair after the reload.
    GridCarFix->locateKey(QString::number(fixId));
    followUnchangedLoadedRow();
}
