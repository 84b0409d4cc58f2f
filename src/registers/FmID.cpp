/*
 * Manages the accounts of table USERID in a modal dialog, with a form for ID, password twice,
 * name, department and grade above a grid of the accounts. A double click or Enter loads a grid
 * row into the form and remembers its ID and row version. "수정 저장" then hands both to ChangeUser,
 * and a false result is reported as the row being gone; "추가 저장" inserts. Before any write or
 * delete the dialog probes the connection, applies the last-top-administrator rule and, for
 * renames and deletes, asks FindUserRows whether other tables carry the ID. A TableWatch on USERID
 * reloads the grid while its query is open, and closing the dialog closes that query.
 */
#include "registers/FmID.h"

#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"

#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "data/registers/Passwords.h"
#include "data/registers/UserAccounts.h"
#include "rowedit/RowEditTexts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>

using qz::db::Query;
using qz::ui::MessageBox;

namespace {

// Passed to whenDuplicate, so a duplicate ID on insert or rename shows this text instead of the
// database's own message.
const QString kDuplicateId() { return QStringLiteral("관리자 ID가 중복되었습니다. 확인하시고 다시 입력하세요."); }

// The place the user knows the rows of a table by.
QString placeOfUserRows(UserAccounts::UserRowsTable table) {
    using T = UserAccounts::UserRowsTable;
    // Covers every table FindUserRows can report; the empty string after the switch is reached
    // only for a value outside the enum.
    switch (table) {
    case T::Vehicles: return QStringLiteral("차량등록");
    case T::Dispatches: return QStringLiteral("배차현황");
    case T::Repairs: return QStringLiteral("정비현황");
    case T::Fuel: return QStringLiteral("연료현황");
    case T::Expenses: return QStringLiteral("공제현황");
    case T::Insurance: return QStringLiteral("차량보험현황");
    }
    return {};
}

} // namespace

TFmID::TFmID(QWidget *parent)
    : QDialog(parent), QyUserId(DM->AdoConnR) {
    // The dialog deletes itself on close, so each opening builds a fresh dialog and a fresh query.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmID"));
    setWindowTitle(QStringLiteral("관리자 등록"));
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    auto *fields = new QGridLayout;
    auto addField = [&](int row, const QString &label, QWidget *w) {
        fields->addWidget(new QLabel(label, this), row, 0);
        fields->addWidget(w, row, 1);
    };
    Ed_Id = new QLineEdit(this);
    Ed_Id->setObjectName(QStringLiteral("Ed_Id"));
    // The ID and the user name are limited by limitBytes; the two password fields use a plain
    // character count through setMaxLength.
    qz::ui::limitBytes(Ed_Id, 20);
    Ed_PassWord1 = new QLineEdit(this);
    Ed_PassWord1->setObjectName(QStringLiteral("Ed_PassWord1"));
    Ed_PassWord1->setMaxLength(20);
    Ed_PassWord1->setEchoMode(QLineEdit::Password);
    Ed_PassWord2 = new QLineEdit(this);
    Ed_PassWord2->setObjectName(QStringLiteral("Ed_PassWord2"));
    Ed_PassWord2->setMaxLength(20);
    Ed_PassWord2->setEchoMode(QLineEdit::Password);
    Ed_UserName = new QLineEdit(this);
    Ed_UserName->setObjectName(QStringLiteral("Ed_UserName"));
    qz::ui::limitBytes(Ed_UserName, 30);
    CBox_DePartMent = NamedCombo(this, QStringLiteral("CBox_DePartMent"));
    CBox_DePartMent->setEditable(true);
    // With NoInsert, a department typed here is saved as typed but is never added to the combo's
    // item list.
    CBox_DePartMent->setInsertPolicy(QComboBox::NoInsert);
    qz::ui::limitBytes(CBox_DePartMent->lineEdit(), 30);
    addField(0, QStringLiteral("관리자 ID"), Ed_Id);
    addField(1, QStringLiteral("암   호"), Ed_PassWord1);
    addField(2, QStringLiteral("암호재확인"), Ed_PassWord2);
    addField(3, QStringLiteral("관리자명"), Ed_UserName);
    addField(4, QStringLiteral("부 서 명"), CBox_DePartMent);

    Rg_User = new QGroupBox(QStringLiteral("구    분"), this);
    Rg_User->setObjectName(QStringLiteral("Rg_User"));
    Rg_UserItems = new QButtonGroup(this);
    auto *grades = new QVBoxLayout(Rg_User);
    // The order must match the Grade enum, from C at 0 to top at 3. The checked button's text is
    // what the save stores in GUBUN, so these texts are the stored values.
    const QString gradeTexts[] = {GradeC(), GradeB(), GradeA(), GradeTop()};
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(gradeTexts[i], Rg_User);
        rb->setObjectName(QStringLiteral("Rg_User_%1").arg(i));
        Rg_UserItems->addButton(rb, i);
        grades->addWidget(rb);
    }
    // A is checked before the idToggled connection below exists, so this first check raises no
    // message.
    setGradeItem(GradeItemA);

    Btn_Save = new QPushButton(QStringLiteral("추가 저장(&S)"), this);
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));
    BtnESave = new QPushButton(QStringLiteral("수정 저장(&A)"), this);
    BtnESave->setObjectName(QStringLiteral("BtnESave"));
    Btn_Del = new QPushButton(QStringLiteral("삭제(&D)"), this);
    Btn_Del->setObjectName(QStringLiteral("Btn_Del"));
    Btn_Insert = new QPushButton(QStringLiteral("화면지우기(&C)"), this);
    Btn_Insert->setObjectName(QStringLiteral("Btn_Insert"));
    Btn_Close = new QPushButton(QStringLiteral("종료(&X)"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Btn_Save, BtnESave, Btn_Del, Btn_Insert, Btn_Close}) {
        // With autoDefault off, Enter in a field does not click a button through the dialog's
        // default-button handling; KeyNav decides what Enter does.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키"), this));

    using qz::ui::GridColumn;
    Grid_UserId = new qz::ui::DataGrid(this);
    Grid_UserId->setObjectName(QStringLiteral("Grid_UserId"));
    // The password column never shows what PASS holds.
    Grid_UserId->setColumns({
        GridColumn::text(QStringLiteral("ID"), QStringLiteral("관리자 ID"), 90),
        GridColumn::text(QStringLiteral("PASS"), QStringLiteral("암호"), 140).shownAs([](const qz::db::Field &) {
            return passwordMask();
        }),
        GridColumn::text(QStringLiteral("USERNAME"), QStringLiteral("관리자명"), 100),
        GridColumn::text(QStringLiteral("DEPARTMENT"), QStringLiteral("부서명"), 100),
        GridColumn::text(QStringLiteral("GUBUN"), QStringLiteral("구분"), 90),
        GridColumn::text(QStringLiteral("HIMASTER"), QStringLiteral("최고관리자"), 90),
    });
    // currentKey and locateKey work on the ID column.
    Grid_UserId->setKeyField(QStringLiteral("ID"));
    Grid_UserId->setSortingByTitle(false);
    Grid_UserId->setQuery(&QyUserId);
    Grid_UserId->view()->horizontalHeader()->setStretchLastSection(true);
    Grid_UserId->setMinimumHeight(180);

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(Rg_User);
    top->addLayout(buttons);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Grid_UserId, 1);
    resize(660, 420);

    setTabOrder(Ed_Id, Ed_PassWord1);
    setTabOrder(Ed_PassWord1, Ed_PassWord2);
    setTabOrder(Ed_PassWord2, Ed_UserName);
    setTabOrder(Ed_UserName, CBox_DePartMent);

    // Both buttons call the same handler, which chooses between insert and update by checking
    // whether the sender is BtnESave.
    connect(Btn_Save, &QPushButton::clicked, this, [this] { Btn_SaveClick(Btn_Save); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { Btn_SaveClick(BtnESave); });
    connect(Btn_Del, &QPushButton::clicked, this, &TFmID::Btn_DelClick);
    connect(Btn_Insert, &QPushButton::clicked, this, &TFmID::Btn_InsertClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TFmID::close);
    // Whoever selects "C급 사용자" (a click, the arrow keys, a row load) is told it cannot be set.
    connect(Rg_UserItems, &QButtonGroup::idToggled, this, [this](int item, bool on) {
        // idToggled fires for both the button turned off and the one turned on, so only the C
        // button turning on is acted on.
        if (on && item == GradeItemC) Rg_UserClick();
    });
    // A double click or Enter in the grid loads the row.
    connect(Grid_UserId, &qz::ui::DataGrid::rowChosen, this, &TFmID::Grid_UserIdDblClick);

    qz::ui::KeyNavOptions idKeys;
    // Ed_Id is the first field, so Up has nowhere to go back to.
    idKeys.upMovesBack = false;
    qz::ui::KeyNav::install(Ed_Id, idKeys);
    for (QWidget *w : {static_cast<QWidget *>(Ed_PassWord1), static_cast<QWidget *>(Ed_PassWord2),
                       static_cast<QWidget *>(Ed_UserName), static_cast<QWidget *>(CBox_DePartMent)})
        qz::ui::KeyNav::install(w);

    // On an error the window still opens, with an empty list.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Grid_UserId->reload([this] { UserAccounts::ReadUserList(QyUserId); }); });
    // Read again after other windows' writes and after a refused save; the fields keep what is typed.
    new qz::ui::TableWatch(this, {u"USERID"}, [this] {
        // After closeEvent has closed the query, a change to USERID reads nothing.
        if (QyUserId.isOpen()) Grid_UserId->reload([this] { UserAccounts::ReadUserList(QyUserId); });
    });
    Ed_Id->setFocus();
}

TFmID::~TFmID() = default;

// Gives -1 only when no button is checked; setGradeItem(GradeItemA) in the constructor checks one
// from the start.
int TFmID::gradeItem() const { return Rg_UserItems->checkedId(); }

void TFmID::setGradeItem(int item) {
    // An item number without a button is ignored.
    if (QAbstractButton *b = Rg_UserItems->button(item)) b->setChecked(true);
}

void TFmID::Rg_UserClick() {
    // Returns at once unless C is checked, so calling it for any other grade is harmless.
    if (gradeItem() != GradeItemC) return;
    MessageBox::information(this, QStringLiteral("C급 사용자는 설정할 수 없습니다."));
    // Switching to A emits idToggled again with item A, which does not re-enter this method.
    setGradeItem(GradeItemA);
}

void TFmID::clearEdits() {
    Ed_Id->clear();
    Ed_PassWord1->clear();
    Ed_PassWord2->clear();
    Ed_UserName->clear();
    // setEditText rather than QComboBox::clear, which would remove the combo's items as well as
    // the text.
    CBox_DePartMent->setEditText(QString());
    // With the loaded ID forgotten, a following "수정 저장" reads no master mark and stops with
    // NoRowToChangeText.
    m_loadedId.clear();
    m_loadedVersion = {};
}

void TFmID::Btn_InsertClick() {
    clearEdits();
    setGradeItem(GradeItemA);
    Ed_Id->setFocus();
}

void TFmID::reloadList(const QString &locateId) {
    Grid_UserId->reload([this] { UserAccounts::ReadUserList(QyUserId); });
    // The grid is reloaded first, so that locateKey searches the rows just read.
    Grid_UserId->locateKey(locateId);
}

void TFmID::Grid_UserIdDblClick() {
    const int row = Grid_UserId->currentRow();
    if (row < 0) return;
    // Values come from the grid's model, that is, the row as the list last read it, not as the
    // database holds it now.
    const auto text = [&](const QString &field) { return Grid_UserId->model()->field(row, field).asText(); };
    // Trimmed because the save compares this ID with the trimmed, upper-cased ID from the field.
    m_loadedId = text(QStringLiteral("ID")).trimmed();
    m_loadedVersion = Grid_UserId->model()->rowVersion(row);
    Ed_Id->setText(m_loadedId);
    // PASS holds only a hash: the fields stay empty, and an update that leaves
    // them empty keeps the stored password.
    Ed_PassWord1->clear();
    Ed_PassWord2->clear();
    Ed_UserName->setText(text(QStringLiteral("USERNAME")));
    CBox_DePartMent->setEditText(text(QStringLiteral("DEPARTMENT")));
    const QString gubun = text(QStringLiteral("GUBUN")).trimmed();
    // HIMASTER is checked before GUBUN, so a row whose GUBUN holds GradeA() but which carries the
    // top mark loads as the top item.
    if (IsTopAdministrator(text(QStringLiteral("HIMASTER")))) setGradeItem(GradeItemTop);
    else if (gubun == GradeA()) setGradeItem(GradeItemA);
    else if (gubun == GradeB()) setGradeItem(GradeItemB);
    else setGradeItem(GradeItemC);   // refused by Rg_UserClick, which proposes A
}

bool TFmID::connectionOk(const QString &lostMessage) {
    // A connection that cannot be reopened: what is typed stays for the next try.
    return qz::app::ProbeConnection(this, lostMessage);
}

bool TFmID::lastTopAdministrator() { return UserAccounts::IsLastTopAdministrator(DM->AdoConnR); }

// Returns true, after telling the user which place holds the rows, when FindUserRows finds rows
// for id. Only the one table it reports is named.
bool TFmID::referenced(const QString &id, bool deleting) {
    const std::optional<UserAccounts::UserRowsTable> found = UserAccounts::FindUserRows(DM->AdoConnR, id);
    if (!found) return false;
    const QString place = placeOfUserRows(*found);
    MessageBox::information(
        this, deleting ? QStringLiteral("삭제하려고 하는 ID와 연결된 데이타들이 ") + place
                             + QStringLiteral("에 존재하여 삭제 할 수 없습니다.\rID와 연결된 데이타들을 삭제 한 후에 ID를 삭제하십시오.")
                       : QStringLiteral("수정하려고 하는 ID와 연결된 데이타들이 ") + place
                             + QStringLiteral("에 존재하여 수정 할 수 없습니다.\rID와 연결된 데이타들을 삭제 한 후에 ID를 수정하십시오."));
    return true;
}

void TFmID::Btn_SaveClick(QAbstractButton *sender) {
    const bool update = sender == BtnESave;
    const QString typedId = Ed_Id->text().trimmed();
    // Stored upper-cased, so "admin", "Admin" and "ADMIN" all become "ADMIN" and meet the
    // reserved-word check below.
    const QString id = typedId.toUpper();
    const QString pass1 = Ed_PassWord1->text().trimmed();
    const QString pass2 = Ed_PassWord2->text().trimmed();
    // Loading a row leaves the password fields empty; saving it so keeps its password.
    const bool keepPassword = update && pass1.isEmpty() && pass2.isEmpty();

    if (typedId.isEmpty()) {
        MessageBox::information(this, QStringLiteral("사용자, 관리자 ID를 입력하세요"));
        Ed_Id->setFocus();
        return;
    }
    if (!keepPassword) {
        if (pass1.isEmpty()) {
            MessageBox::information(this, QStringLiteral("암호를 설정하세요"));
            Ed_PassWord1->setFocus();
            return;
        }
        if (pass2.isEmpty()) {
            MessageBox::information(this, QStringLiteral("암호재확인 란이 비어 있습니다. 설정하세요"));
            Ed_PassWord2->setFocus();
            return;
        }
        // Both texts were trimmed, so "abc " and "abc" count as equal.
        if (pass1 != pass2) {
            MessageBox::information(this, QStringLiteral("입력한 암호와 재입력 암호가 틀립니다. 다시 확인하세요"));
            return;
        }
    }
    if (id == QLatin1String("ADMIN")) {
        MessageBox::information(this, QStringLiteral("ADMIN은 예약어로 사용할 수 없는 ID 입니다."));
        Ed_Id->setFocus();
        return;
    }
    // The probe comes before any check reads the database; if it fails, what was typed stays.
    if (!connectionOk(qz::ui::Guarded::SaveLostText())) return;

    const bool top = gradeItem() == GradeItemTop;
    bool refused = false;
    const bool checked = qz::ui::Guarded::checkBeforeSave(this).run([&] {
        // An insert has no loaded row to check.
        if (!update) return;
        // The row loaded into the fields, as it is in the database now; none loaded, or
        // deleted on another PC since: said, and the list shows who is there now.
        const std::optional<QString> mark =
            m_loadedId.isEmpty() ? std::nullopt : UserAccounts::ReadUserMasterMark(DM->AdoConnR, m_loadedId);
        if (!mark) throw qz::ui::RowGone(NoRowToChangeText());
        const QString loadedHimaster = *mark;
        const bool loadedTop = IsTopAdministrator(loadedHimaster);
        // Turning the loaded top administrator into another grade is refused only while it is the
        // last one; with two top administrators the change goes through.
        if (loadedTop && !top && lastTopAdministrator()) {
            MessageBox::information(this, QStringLiteral("최고관리자 ID는 최소 한개가 있어야 합니다. 구분을 확인 하세요."));
            refused = true;
            return;
        }
        // Compared with the ID as it would be stored, so retyping it in lower case is no rename.
        refused = m_loadedId != id && !loadedTop && referenced(m_loadedId, false);
    });
    if (!checked || refused) return;

    // Any other failure is told by its own cause (the error's Korean text).
    const bool written = qz::ui::Guarded::save(this, DM->AdoConnR, QStringLiteral("%1"))
                             .whenDuplicate(kDuplicateId())
                             .onFailure([&](qz::ui::ActionFailure kind) {
                                 // Changed or deleted on another PC since it was loaded, or the server away:
                                 // what was typed stays for another try.
                                 if (kind != qz::ui::ActionFailure::Other) return;
                                 // Refused by the database: the list shows the row in the way, the fields start over.
                                 Grid_UserId->locateKey(id);
                                 // clearEdits also forgets the loaded ID and version, so the next
                                 // update needs a row chosen again.
                                 clearEdits();
                                 Ed_Id->setFocus();
                                 setGradeItem(GradeItemA);
                             })
                             .run([&] {
                                 // When the password is kept, ChangeUser receives an empty hash.
                                 const QString hash = keepPassword ? QString() : Passwords::Hash(pass1);
                                 const UserAccounts::UserRow row{id, Ed_UserName->text().trimmed(),
                                                                 CBox_DePartMent->currentText().trimmed(),
                                                                 Rg_UserItems->checkedButton()->text(), top};
                                 if (!update) {
                                     // An insert ignores m_loadedId and m_loadedVersion.
                                     UserAccounts::AddUser(DM->AdoConnR, row, hash);
                                     return;
                                 }
                                 // No row changed: someone else deleted it since it was loaded.
                                 if (!UserAccounts::ChangeUser(DM->AdoConnR, m_loadedId, m_loadedVersion, row, hash))
                                     throw qz::ui::RowGone(NoRowToChangeText());
                             });
    // Refused over another PC's change or delete: the list shows the rows as they are now
    // (its table watch), to be chosen again.
    if (!written) return;
    // The list is reread and the cursor placed on the saved ID; then the form empties and the
    // loaded row is forgotten.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { reloadList(id); });
    clearEdits();
}

void TFmID::Btn_DelClick() {
    if (!connectionOk(qz::ui::Guarded::DeleteLostText())) return;
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const int row = Grid_UserId->currentRow();
    if (row < 0) {
        MessageBox::information(this, QStringLiteral("삭제할  자료가 없습니다."));
        return;
    }
    // The key and version are taken from the grid row as last read; DeleteUser receives that
    // version.
    const QString id = Grid_UserId->currentKey();
    const qz::db::RowVersion shown = Grid_UserId->model()->rowVersion(row);
    // The top mark is read from the grid, not from the database.
    const bool top = IsTopAdministrator(Grid_UserId->model()->field(row, QStringLiteral("HIMASTER")).asText());
    bool refused = false;
    const bool checked = qz::ui::Guarded::checkBeforeDelete(this).run([&] {
        if (top && lastTopAdministrator()) {
            MessageBox::information(this, QStringLiteral("최고관리자 ID는 최소 한개가 있어야 하므로 삭제할 수 없습니다."));
            refused = true;
            return;
        }
        // As with renames, a top administrator's ID is not checked against other tables.
        refused = !top && referenced(id, true);
    });
    if (!checked || refused) return;

    const bool deleted = qz::ui::Guarded::remove(this, DM->AdoConnR,
                                                 QStringLiteral("%1\r\r자료를 삭제할 수 없습니다. 다시 시도해 보세요."))
                             .run([&] { UserAccounts::DeleteUser(DM->AdoConnR, id, shown); });
    // Changed on another PC since the list was read: the list shows the rows as they are now
    // (its table watch); a lost server leaves it as it was.
    if (!deleted) return;
    // The grid stays where the deleted row was.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        Grid_UserId->reload([this] { UserAccounts::ReadUserList(QyUserId); });
    });
}

void TFmID::closeEvent(QCloseEvent *event) {
    // The query is closed through the grid's reload; once it is closed, the TableWatch callback
    // does nothing.
    Grid_UserId->reload([this] { QyUserId.close(); });
    QDialog::closeEvent(event);
}
