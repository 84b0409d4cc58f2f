/*
 * A fixed-size dialog that edits the part class names. A name field sits over the list of stored
 * classes, which is read into QyBupumClass. Moving in the list or choosing a row copies the class
 * name into the field. The two save buttons add the field's name or rename the list's current
 * class to it. Delete removes the current class unless parts still carry it. Each successful save
 * reloads the list on the saved name. A BUPUMCLASS change made elsewhere also reloads it, and the
 * first read happens on the first show.
 */
#include "parts/FmCodeAdd.h"

#include "data/parts/PartRecords.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "rowedit/RowEditTexts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::MessageBox;

TFmCodeAdd::TFmCodeAdd(QWidget *parent)
    : QDialog(parent), QyBupumClass(DM->AdoConnR) {
    // The dialog deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmCodeAdd"));
    setWindowTitle(QStringLiteral("부품 분류 등록"));
    setFont(qz::ui::Fonts::gulim(12));
    setFixedSize(248, 450);

    auto *group = new QGroupBox(QStringLiteral("부품 분류 등록"), this);
    EdBupumClass = new QLineEdit(group);
    EdBupumClass->setObjectName(QStringLiteral("EdBupumClass"));
    EdBupumClass->setAttribute(Qt::WA_InputMethodEnabled, true);
    qz::ui::limitBytes(EdBupumClass, 30);
    DBGrid1 = new qz::ui::DataGrid(group);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({qz::ui::GridColumn::text(QStringLiteral("BUPUMCLASS"), QStringLiteral("부품 분류명"), 190)});
    DBGrid1->setKeyField(QStringLiteral("BUPUMCLASS"));
    DBGrid1->setFooterVisible(false);
    DBGrid1->setSortingByTitle(false);
    DBGrid1->setQuery(&QyBupumClass);
    {
        auto *lay = new QVBoxLayout(group);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("부품 분류명"), group));
        row->addWidget(EdBupumClass, 1);
        lay->addLayout(row);
        lay->addWidget(DBGrid1, 1);
        lay->addWidget(new QLabel(QStringLiteral(" 선택 : 더블클릭, 엔터키"), group));
    }
    BtnSave = NamedButton(this, QStringLiteral("BtnSave"), QStringLiteral("추가저장(&S)"));
    BtnEdit = NamedButton(this, QStringLiteral("BtnEdit"), QStringLiteral("수정저장(&A)"));
    BtnDel = NamedButton(this, QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    BtnClear_Oil = NamedButton(this, QStringLiteral("BtnClear_Oil"), QStringLiteral("화면지우기(&E)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QPushButton *b : {BtnSave, BtnEdit, BtnDel}) buttons->addWidget(b);
    auto *buttons2 = new QHBoxLayout;
    buttons2->setSpacing(2);
    for (QPushButton *b : {BtnClear_Oil, BtnClose}) buttons2->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(group, 1);
    lay->addLayout(buttons);
    lay->addLayout(buttons2);

    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(BtnSave); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnSaveClick(BtnEdit); });
    connect(BtnDel, &QPushButton::clicked, this, &TFmCodeAdd::BtnDelClick);
    connect(BtnClear_Oil, &QPushButton::clicked, this, &TFmCodeAdd::BtnClear_OilClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(DBGrid1, &qz::ui::DataGrid::rowChosen, this, &TFmCodeAdd::DBGrid1RowToEntry);
    // Both choosing a row and only moving to one copy its key into the field, so the field follows
    // the list.
    connect(DBGrid1, &qz::ui::DataGrid::currentRowChanged, this, &TFmCodeAdd::DBGrid1RowToEntry);
    qz::ui::KeyNav::install(EdBupumClass);
    qz::ui::KeyNav::installCloseOnF12(this);

    // For grade B users the four changing buttons are disabled, so they can only browse and close.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BtnSave, BtnEdit, BtnDel, BtnClear_Oil}) b->setEnabled(false);
    // The same guarded read serves a BUPUMCLASS change and the first show.
    const auto read = [this] { qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { reloadList(); }); };
    (new qz::ui::TableWatch(this, {u"BUPUMCLASS"}, read))->searchOnFirstShow(read);
}

TFmCodeAdd::~TFmCodeAdd() = default;

void TFmCodeAdd::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only the first show moves the dialog to the fixed position; later shows leave it where the
    // user put it.
    if (m_shownOnce) return;
    m_shownOnce = true;
    move(300, 150);
}

// at names the class to put the current row on after the reload; when empty, the row stays
// wherever the reload leaves it.
void TFmCodeAdd::reloadList(const QString &at) {
    DBGrid1->reload([this] { ReadPartClassList(QyBupumClass); });
    if (!at.isEmpty()) DBGrid1->locateKey(at);
}

void TFmCodeAdd::DBGrid1RowToEntry() {
    // With an empty list the field keeps its text.
    if (DBGrid1->hasCurrentRow()) EdBupumClass->setText(DBGrid1->currentKey());
}

void TFmCodeAdd::BtnClear_OilClick() {
    EdBupumClass->clear();
    EdBupumClass->setFocus();
}

// from is empty for an add and holds the list's current class for a rename. For example, with the
// list on "A", "B" in the field and 수정저장 pressed, ChangePartClass(A, B) runs, and a false result
// throws RowGone with NoRowToChangeText. When from equals the name, nothing is written, yet the
// list still reloads.
void TFmCodeAdd::BtnSaveClick(QAbstractButton *sender) {
    const QString name = EdBupumClass->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, QStringLiteral("부품 분류명을 입력하세요."));
        EdBupumClass->setFocus();
        return;
    }
    // A change with nothing in the list adds.
    const QString from = sender == BtnSave || !DBGrid1->hasCurrentRow() ? QString() : DBGrid1->currentKey();
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR,
                                             QStringLiteral("중복된 분류명을 입력하였거나 저장중 오류가 발생하였습니다."))
                           .run([&] {
                               if (from.isEmpty()) AddPartClass(DM->AdoConnR, name);
                               // Renamed or deleted on another PC since the list showed it.
                               else if (from != name && !ChangePartClass(DM->AdoConnR, from, name))
                                   throw qz::ui::RowGone(NoRowToChangeText());
                           });
    if (!saved) return;
    // Reloads the list and puts its current row on the saved name.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { reloadList(name); });
}

void TFmCodeAdd::BtnDelClick() {
    // An empty list has nothing to delete.
    if (!DBGrid1->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const QString name = DBGrid1->currentKey();
    bool inUse = false;
    qz::ui::ActionFailure failure = qz::ui::ActionFailure::Other;
    // The in-use check and the delete run in one guarded call. deleted is true even when inUse
    // stopped the delete, and 503 tells these cases apart.
    const bool deleted = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .onFailure([&](qz::ui::ActionFailure kind) { failure = kind; })
                             .run([&] {
                                 inUse = IsPartClassInUse(DM->AdoConnR, name);
                                 if (!inUse) DeletePartClass(DM->AdoConnR, name);
                             });
    // The server away: the list stays as it was, for the delete to be tried again.
    if (!deleted && failure == qz::ui::ActionFailure::ConnectionLost) return;
    // A class in use is left as it was, and the list is not reloaded.
    if (deleted && inUse) {
        MessageBox::information(this, QStringLiteral("삭제하려고 하는 분류명과 연결된 부품들이 존재하여 삭제 할 수 없습니다.\r"
                                                     "품목등록 메뉴에서 분류명과 연결된 부품들을 삭제 한 후에 분류명을 삭제하십시오"));
        return;
    }
    // After a failure too the list shows what is stored now.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { reloadList(); });
    if (!deleted) return;
    // Copies the row the reloaded grid now stands on into the field; with an empty list the
    // deleted name stays in the field.
    DBGrid1RowToEntry();
}
