/*
 * The part supplier register: entry fields built from kFields, a read-only supplier code, a find
 * box, the add, change and delete buttons, and a grid showing QyUKoGaek as read on the read
 * connection. Picking a grid row loads it into the fields and keeps its row version in
 * m_loadedVersion. A change sends that version with the loaded code to the save routines. After a
 * save or a delete the list is read again. The same guarded read is handed to a TableWatch on
 * BUPUMCOM and also runs on first show.
 */
#include "parts/FmUpChe.h"

#include "rowedit/RegisterRows.h"
#include "rowedit/RegisterRowActions.h"
#include "data/parts/SupplierRecords.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// In the order Enter walks them; the remark goes on to the add button.
const qz::ui::ColumnField<TFmUpChe> kFields[] = {
    {&TFmUpChe::KeraeEdit, u"KeraeEdit", u"CUSTCOM", u"매입처명", 30},
    {&TFmUpChe::EdOfficeTel, u"EdOfficeTel", u"TEL", u"전화번호", 20},
    {&TFmUpChe::EdOfficeFax, u"EdOfficeFax", u"FAX", u"팩스번호", 20},
    {&TFmUpChe::JusoEdit1, u"JusoEdit1", u"ADDR", u"주   소", 100},
    {&TFmUpChe::EtcEdit, u"EtcEdit", u"CUSTINFO", u"기타사항", 100},
};

} // namespace

TFmUpChe::TFmUpChe(QWidget *parent)
    : QWidget(parent), QyUKoGaek(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmUpChe"));
    setWindowTitle(QStringLiteral("부품매입처 등록"));
    setFont(qz::ui::Fonts::gulim(12));

    auto *entry = new QGridLayout;
    // Each field gets grid row i, its label in column 0 and its edit in column 1, in kFields
    // order; the input method is enabled so names and addresses can be typed through it.
    m_fields = qz::ui::ColumnFields::of(this, kFields);
    m_fields.build(this, [&](int i, const QString &label, QLineEdit *edit) {
        entry->addWidget(new QLabel(label, this), i, 0);
        entry->addWidget(edit, i, 1);
        edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    });
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    // The code is never typed: it is filled only by loading a row or by the save action, and its
    // being empty is what refuses a change in SaveBtnClick.
    CodeEdit->setReadOnly(true);
    CodeEdit->setFocusPolicy(Qt::NoFocus);
    entry->addWidget(new QLabel(QStringLiteral("매입처코드"), this), 0, 2);
    entry->addWidget(CodeEdit, 0, 3);
    auto *hint = new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    // Row 4 is the fifth field's row, so the hint sits beside the remark.
    entry->addWidget(hint, 4, 3, Qt::AlignRight);
    entry->setColumnStretch(1, 1);

    // A caption button without action beside the find box, as the register always had.
    auto *findCaption = NamedButton(this, QStringLiteral("BtnFindCaption"), QStringLiteral("매입처 찾기"));
    findCaption->setFocusPolicy(Qt::NoFocus);
    EdSearUpChe = new QLineEdit(this);
    EdSearUpChe->setObjectName(QStringLiteral("EdSearUpChe"));
    // 30 bytes, the same limit kFields gives the supplier name that the find box searches.
    qz::ui::limitBytes(EdSearUpChe, 30);
    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    AddBtn = button(QStringLiteral("AddBtn"), QStringLiteral("추가저장(&S)"));
    SaveBtn = button(QStringLiteral("SaveBtn"), QStringLiteral("수정저장(&A)"));
    DelBtn = button(QStringLiteral("DelBtn"), QStringLiteral("삭제(&D)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(findCaption);
    bar->addWidget(EdSearUpChe);
    bar->addStretch();
    for (QPushButton *b : {AddBtn, SaveBtn, DelBtn, BtnClear, BtnClose}) bar->addWidget(b);

    GridUpChe = new qz::ui::DataGrid(this);
    GridUpChe->setObjectName(QStringLiteral("GridUpChe"));
    GridUpChe->setColumns({GridColumn::text(QStringLiteral("CUSTCOM"), QStringLiteral("거래처명"), 180),
                           GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 110),
                           GridColumn::text(QStringLiteral("FAX"), QStringLiteral("팩스번호"), 110),
                           GridColumn::text(QStringLiteral("ADDR"), QStringLiteral("주소"), 300),
                           GridColumn::text(QStringLiteral("CUSTINFO"), QStringLiteral("고객정보"), 250)});
    GridUpChe->setKeyField(QStringLiteral("CUSTNO"));
    GridUpChe->setFooterVisible(false);
    GridUpChe->setQuery(&QyUKoGaek);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(entry);
    lay->addLayout(bar);
    lay->addWidget(GridUpChe, 1);
    resize(1000, 640);

    // Both save buttons share one handler, which tells add from change by the sender.
    connect(AddBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(AddBtn); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(SaveBtn); });
    connect(DelBtn, &QPushButton::clicked, this, &TFmUpChe::DelBtnClick);
    connect(BtnClear, &QPushButton::clicked, this, &TFmUpChe::BtnClearClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(GridUpChe, &qz::ui::DataGrid::rowChosen, this, &TFmUpChe::GridUpCheDblClick);

    qz::ui::KeyNavOptions findKeys;
    // Enter in the find box looks the typed name up in the grid and loads the row found.
    findKeys.onEnter = [this] {
        EdSearUpCheKeyPress();
        return true;
    };
    qz::ui::KeyNav::install(EdSearUpChe, findKeys);
    for (QLineEdit *edit : m_fields.edits()) {
        qz::ui::KeyNavOptions keys;
        // Up steps back from every field except the first. From the remark, Enter and Down go on
        // to the add button.
        keys.upMovesBack = edit != KeraeEdit;
        if (edit == EtcEdit)
            keys.onEnter = keys.onDown = [this] {
                AddBtn->setFocus();
                return true;
            };
        qz::ui::KeyNav::install(edit, keys);
    }
    qz::ui::KeyNav::installCloseOnF12(this);

    // Users of grade B can only look and find: the add, change, clear and delete buttons are
    // disabled, and close stays enabled.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {AddBtn, SaveBtn, BtnClear, DelBtn}) b->setEnabled(false);
    const auto read = [this] { qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { reloadList(); }); };
    (new qz::ui::TableWatch(this, {u"BUPUMCOM"}, read))->searchOnFirstShow(read);
}

TFmUpChe::~TFmUpChe() = default;

void TFmUpChe::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Maximising and the first focus happen on the first show only, so a later show keeps the size
    // the user left.
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
    KeraeEdit->setFocus();
}

void TFmUpChe::reloadList() {
    // The grid is given the reread of QyUKoGaek to run inside its reload.
    GridUpChe->reload([this] { ReadSupplierList(QyUKoGaek); });
}

void TFmUpChe::GridUpCheDblClick() {
    // With no current row nothing is loaded and the fields keep what they hold.
    if (!GridUpChe->hasCurrentRow()) return;
    // Fills the code and the fields from the current row keyed by CUSTNO; the version returned is
    // the one a later change is checked against.
    m_loadedVersion = LoadRegisterRow(*GridUpChe, GridUpChe->currentRow(), QStringLiteral("CUSTNO"), CodeEdit, m_fields);
}

void TFmUpChe::EdSearUpCheKeyPress() {
    // A negative index means no row matched the name; a match is loaded as a double click would
    // load it.
    if (LocateRegisterRow(*GridUpChe, QStringLiteral("CUSTCOM"), EdSearUpChe->text()) >= 0) GridUpCheDblClick();
}

void TFmUpChe::BtnClearClick() {
    m_fields.clear();
    CodeEdit->clear();
    // The version goes with the code, so the cleared fields carry nothing of the supplier loaded
    // before.
    m_loadedVersion = {};
    KeraeEdit->setFocus();
}

bool TFmUpChe::confirmAnother(const QString &name, const QString &tel) {
    // With no registered supplier alike in name or phone, adding goes on without a question;
    // otherwise the user is shown the one found and decides.
    const std::optional<SupplierLike> same = FindSupplierLike(DM->AdoConnR, name, tel);
    if (!same) return true;
    return MessageBox::question(this,
                                QStringLiteral("동일한 매입처가 이미 있습니다. 신규 등록할까요?\r매입처명:") + same->name
                                    + QStringLiteral(", 전화번호:") + same->tel,
                                QStringLiteral("질문"), true);
}

void TFmUpChe::SaveBtnClick(QAbstractButton *sender) {
    const bool adding = sender == AddBtn;
    const QString name = KeraeEdit->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, QStringLiteral("매입처명 누락이 되어 있습니다."));
        KeraeEdit->setFocus();
        return;
    }
    const QString loadedKey = CodeEdit->text().trimmed();
    // A change needs a loaded supplier; an add does not look at the code.
    if (!adding && loadedKey.isEmpty()) {
        MessageBox::information(this, QStringLiteral("수정할 자료내역을 선택해 주십시오"));
        return;
    }
    // The question comes before the save's transaction: nothing waits on the user's answer.
    if (adding) {
        bool another = false;
        // Adding stops both when the guarded lookup does not run through and when the user answers
        // no.
        if (!qz::ui::Guarded::checkBeforeSave(this).run([&] { another = confirmAnother(name, EdOfficeTel->text().trimmed()); })
            || !another)
            return;
    }

    SupplierValues supplier;
    // Only the emptiness check uses the trimmed name; every field is saved as it stands in the
    // edit.
    supplier.name = KeraeEdit->text();
    supplier.tel = EdOfficeTel->text();
    supplier.fax = EdOfficeFax->text();
    supplier.address = JusoEdit1->text();
    supplier.info = EtcEdit->text();
    RegisterRowSave save;
    save.failMessage = QStringLiteral("중복된 고객번호 또는 전화번호가 존재하거나, 저장중 오류가 발생하였습니다.");
    save.add = [&](qz::db::Connection &conn) { return AddSupplier(conn, supplier); };
    save.change = [&](qz::db::Connection &conn, const QString &code, qz::db::RowVersion loaded) {
        return ChangeSupplier(conn, code, loaded, supplier);
    };
    save.reload = [this] { reloadList(); };
    const RegisterRowSaved saved =
        SaveRegisterRowThenReloadAction(this, save, adding ? QString() : loadedKey, m_loadedVersion, CodeEdit, *GridUpChe);
    // A nonempty key means the save went through, so its new version becomes the loaded one and a
    // second change from the same fields passes the check. After a failure the old version stays.
    if (!saved.key.isEmpty()) m_loadedVersion = saved.version;
}

void TFmUpChe::DelBtnClick() {
    // The question comes before the empty-grid check, so it is asked even when the grid is empty.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (GridUpChe->rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The row deleted is the grid's current row with its version as shown, which need not be the
    // supplier loaded in the fields. After the reload, whatever row is then current is loaded.
    const QString code = GridUpChe->currentKey();
    const qz::db::RowVersion shown = GridUpChe->model()->rowVersion(GridUpChe->currentRow());
    DeleteRegisterRowThenReloadAction(
        this, [&](qz::db::Connection &conn) { return DeleteSupplier(conn, code, shown); }, [this] { reloadList(); },
        [this] { GridUpCheDblClick(); });
}
