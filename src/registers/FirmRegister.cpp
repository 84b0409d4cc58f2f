/*
 * One register window serves clients or partner firms, chosen by FirmRegisterTexts: its kind picks
 * the table and its word fills the captions and messages. A double-click or Enter in the search
 * box loads a list row into the fields, puts its CUSTNO in the hidden CodeEdit and keeps its state
 * in m_loadedVersion. Both save buttons go through SaveBtnClick, which hands the register save a
 * set of callbacks and afterwards keeps the version that was written. Deleting and exporting read
 * the list's current row and its columns. A TableWatch reloads the list when the firm table is
 * saved elsewhere, and the fields keep what is typed.
 */
#include "registers/FirmRegister.h"

#include "export/ExcelExport.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "rowedit/RegisterRows.h"
#include "rowedit/RegisterRowActions.h"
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

// The columns that the entry fields show, in table order after CUSTNO.
// In the order Enter walks them; the remarks come last.
const qz::ui::ColumnField<TFmFirmRegister> kFirmFields[] = {
    {&TFmFirmRegister::KeraeEdit, u"KeraeEdit", u"CARNO", u"%1명", 30},
    {&TFmFirmRegister::EdOfficeTel, u"EdOfficeTel", u"TEL", u"전화번호", 20},
    {&TFmFirmRegister::EdOfficeFax, u"EdOfficeFax", u"FAX", u"팩스번호", 20},
    {&TFmFirmRegister::EdSaJang, u"EdSaJang", u"NAME", u"대표자명", 30},
    {&TFmFirmRegister::NumEdit, u"NumEdit", u"SAUPJANO", u"사업자번호", 14},
    {&TFmFirmRegister::EdMail, u"EdMail", u"EMAIL", u"E-메일", 30},
    {&TFmFirmRegister::UpTaeEdit, u"UpTaeEdit", u"UPTE", u"업  태", 20},
    {&TFmFirmRegister::UpJongEdit, u"UpJongEdit", u"JONGMOK", u"종  목", 20},
    {&TFmFirmRegister::edEtcTel, u"edEtcTel", u"ETCTEL", u"기타연락처", 20},
    {&TFmFirmRegister::JusoEdit1, u"JusoEdit1", u"ADDR", u"주  소", 100},
    {&TFmFirmRegister::edManager, u"edManager", u"MANAGER", u"담당자", 20},
    {&TFmFirmRegister::EtcEdit, u"EtcEdit", u"COMMENT", u"비  고", 100},
};

} // namespace

TFmFirmRegister::TFmFirmRegister(const FirmRegisterTexts &texts, QWidget *parent)
    : QWidget(parent), m_texts(texts),
      QyUKoGaek(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setFont(qz::ui::Fonts::gulim(12));

    // Top bar
    EdSearUpChe = new QLineEdit(this);
    EdSearUpChe->setObjectName(QStringLiteral("EdSearUpChe"));
    qz::ui::limitBytes(EdSearUpChe, 30);   // as the name box
    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    AddBtn = button(QStringLiteral("AddBtn"), QStringLiteral("추가저장(&S)"));
    SaveBtn = button(QStringLiteral("SaveBtn"), QStringLiteral("수정저장(&A)"));
    DelBtn = button(QStringLiteral("DelBtn"), QStringLiteral("삭제(&D)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    Btn_Excel = button(QStringLiteral("Btn_Excel"), QStringLiteral("엑셀변환"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    auto *top = new QHBoxLayout;
    // msg fills "%1" with the window's word: with "거래처", "%1 찾기" becomes "거래처 찾기".
    top->addWidget(new QLabel(msg(QStringLiteral("%1 찾기")), this));
    top->addWidget(EdSearUpChe);
    top->addStretch();
    for (QPushButton *b : {AddBtn, SaveBtn, DelBtn, BtnClear, Btn_Excel, BtnClose}) top->addWidget(b);

    // Entry panel: two columns of fields.
    auto *entry = new QGridLayout;
    m_fields = qz::ui::ColumnFields::of(this, kFirmFields);
    m_fields.build(this, [&](int i, const QString &label, QLineEdit *edit) {
        // The twelve fields fill two columns of six. For example, i = 7 (TEL… is 1, so this is
        // UPTE) gives row 1 and pair 1, with its label in grid column 2 and its edit in column 3.
        const int row = i % 6, pair = i / 6;
        entry->addWidget(new QLabel(msg(label), this), row, pair * 2);
        entry->addWidget(edit, row, pair * 2 + 1);
    });
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeEdit->setReadOnly(true);
    // The hidden CodeEdit holds the key of the row loaded into the fields. A change writes that
    // key, and an empty one refuses a change.
    CodeEdit->hide();
    auto *hint = new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    // Row 6 is the first row below the six rows of fields, so the hint sits beneath the right
    // column.
    entry->addWidget(hint, 6, 3, Qt::AlignRight);

    GridUpChe = new qz::ui::DataGrid(this);
    GridUpChe->setObjectName(QStringLiteral("GridUpChe"));
    GridUpChe->setColumns({
        GridColumn::text(QStringLiteral("CARNO"), msg(QStringLiteral("%1명")), 160),
        GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 100),
        GridColumn::text(QStringLiteral("FAX"), QStringLiteral("팩스번호"), 100),
        GridColumn::text(QStringLiteral("NAME"), QStringLiteral("대표자명"), 80),
        GridColumn::text(QStringLiteral("SAUPJANO"), QStringLiteral("사업자등록번호"), 110),
        GridColumn::text(QStringLiteral("EMAIL"), QStringLiteral("E-메일"), 120),
        GridColumn::text(QStringLiteral("UPTE"), QStringLiteral("업태"), 90),
        GridColumn::text(QStringLiteral("JONGMOK"), QStringLiteral("종목"), 90),
        GridColumn::text(QStringLiteral("ETCTEL"), QStringLiteral("기타연락처"), 100),
        GridColumn::text(QStringLiteral("ADDR"), QStringLiteral("주  소"), 220),
        GridColumn::text(QStringLiteral("MANAGER"), QStringLiteral("담당자"), 80),
        GridColumn::text(QStringLiteral("COMMENT"), QStringLiteral("비  고"), 200),
    });
    // CUSTNO is the key the grid uses for currentKey() and rowOfKey(). It is not among the shown
    // columns.
    GridUpChe->setKeyField(QStringLiteral("CUSTNO"));
    GridUpChe->setRowNumbersVisible(true);
    GridUpChe->setQuery(&QyUKoGaek);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(entry);
    lay->addWidget(GridUpChe, 1);
    resize(1000, 640);

    // Both save buttons share SaveBtnClick, which tells an add from a change only by comparing the
    // sender with AddBtn.
    connect(AddBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(AddBtn); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(SaveBtn); });
    connect(DelBtn, &QPushButton::clicked, this, &TFmFirmRegister::DelBtnClick);
    connect(BtnClear, &QPushButton::clicked, this, &TFmFirmRegister::BtnClearClick);
    connect(Btn_Excel, &QPushButton::clicked, this, &TFmFirmRegister::Btn_ExcelClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(GridUpChe, &qz::ui::DataGrid::rowChosen, this, &TFmFirmRegister::GridUpCheDblClick);

    qz::ui::KeyNavOptions searchKeys;
    searchKeys.onEnter = [this] {
        EdSearUpCheKeyPress();
        return true;
    };
    qz::ui::KeyNav::install(EdSearUpChe, searchKeys);
    QWidget *previous = nullptr;
    for (QLineEdit *edit : m_fields.edits()) {
        qz::ui::KeyNavOptions keys;
        // Up moves back from every field but the first, the name. Each field is chained into the
        // Tab order after the one before.
        keys.upMovesBack = edit != KeraeEdit;
        if (edit == EtcEdit) {
            // From the remarks straight to the add button.
            keys.onEnter = keys.onDown = [this] {
                AddBtn->setFocus();
                return true;
            };
        }
        qz::ui::KeyNav::install(edit, keys);
        if (previous) setTabOrder(previous, edit);
        previous = edit;
    }
    qz::ui::KeyNav::installCloseOnF12(this);

    // A grade B user cannot write or clear. The search, the export, closing and loading a row into
    // the fields still work.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {AddBtn, SaveBtn, BtnClear, DelBtn}) b->setEnabled(false);
    // The list is read when the window first shows, and again (on its row) after a
    // save elsewhere (the spreadsheet import adds clients); the fields keep what is typed.
    (new qz::ui::TableWatch(this, {FirmTable(texts.kind)}, [this] {
        // Only a list that has already been read is read again, so a save elsewhere before the
        // window first shows does not start a read ahead of searchOnFirstShow.
        if (QyUKoGaek.isOpen()) reloadList();
    }))->searchOnFirstShow([this] { qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { reloadList(); }); });
}

TFmFirmRegister::~TFmFirmRegister() = default;

QString TFmFirmRegister::msg(const QString &pattern) const {
    // A pattern without "%1" comes back unchanged, so fixed texts may go through msg too.
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(m_texts.word) : pattern;
}

void TFmFirmRegister::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Maximising and the first focus happen on the first show only; later shows only pass the
    // event on.
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
    KeraeEdit->setFocus();
}

void TFmFirmRegister::reloadList() {
    // The grid reloads through ReadFirmList into QyUKoGaek, with the kind choosing the table.
    GridUpChe->reload([this] { ReadFirmList(QyUKoGaek, m_texts.kind); });
}

FirmValues TFmFirmRegister::values() const {
    FirmValues v;
    v.name = KeraeEdit->text();
    v.tel = EdOfficeTel->text();
    v.fax = EdOfficeFax->text();
    v.representative = EdSaJang->text();
    v.registrationNo = NumEdit->text();
    v.email = EdMail->text();
    v.businessType = UpTaeEdit->text();
    v.businessItem = UpJongEdit->text();
    v.otherTel = edEtcTel->text();
    v.address = JusoEdit1->text();
    v.manager = edManager->text();
    v.remark = EtcEdit->text();
    return v;
}

void TFmFirmRegister::GridUpCheDblClick() {
    if (!GridUpChe->hasCurrentRow()) return;
    // The row's state is kept, so that a later change can check that no other PC changed the row
    // since it was loaded.
    m_loadedVersion = LoadRegisterRow(*GridUpChe, GridUpChe->currentRow(), QStringLiteral("CUSTNO"), CodeEdit, m_fields);
}

void TFmFirmRegister::EdSearUpCheKeyPress() {
    // A located row, index 0 or above, is made current and loaded as a double-click would load it.
    // When nothing matches, the fields stay as they are.
    if (LocateRegisterRow(*GridUpChe, QStringLiteral("CARNO"), EdSearUpChe->text(), true) >= 0) GridUpCheDblClick();
}

void TFmFirmRegister::BtnClearClick() {
    m_fields.clear();
    CodeEdit->clear();
    // An empty version goes with the empty key: the next change needs a row to be loaded again.
    m_loadedVersion = {};
    KeraeEdit->setFocus();
}

void TFmFirmRegister::SaveBtnClick(QAbstractButton *sender) {
    const bool adding = sender == AddBtn;
    const QString name = KeraeEdit->text().trimmed();
    if (name.isEmpty()) {
        // A name that is blank after trimming refuses both an add and a change.
        MessageBox::information(this, msg(QStringLiteral("%1명이 누락이 되어 있습니다.")));
        KeraeEdit->setFocus();
        return;
    }
    const QString loadedKey = CodeEdit->text().trimmed();
    if (!adding) {
        if (loadedKey.isEmpty()) {
            MessageBox::information(this, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
            return;
        }
        // The loaded row is looked up by key rather than taken as the current row. If it is no
        // longer in the list (loadedRow < 0), no rename question is asked and the change goes
        // ahead.
        const int loadedRow = GridUpChe->model()->rowOfKey(loadedKey);
        const QString loadedName =
            loadedRow < 0 ? QString() : GridUpChe->model()->field(loadedRow, QStringLiteral("CARNO")).asText().trimmed();
        if (loadedRow >= 0 && loadedName != name
            && !MessageBox::question(this,
                                     msg(QStringLiteral("%1명이 수정됩니다. %1명외 다른 항목 수정은\r\r해당자료를 더블클릭한후에 "
                                                        "이용하세요.\r\r수정하시겠습니까?")),
                                     QStringLiteral("질문"), true))
            return;
    }

    const FirmKind kind = m_texts.kind;
    const FirmValues firm = values();
    RegisterRowSave save;
    // One message covers a refused duplicate name and any database error the save meets.
    save.failMessage = msg(QStringLiteral("중복된 %1명이 존재하거나 자료저장 중 오류가 발생하였습니다."));
    if (adding) {
        // A change does not look at the other names; the database's unique key still holds.
        save.check = [&](qz::db::Connection &conn) {
            // FindFirmNamed returns the stored name when one matches, and the message shows it. An
            // empty result lets the add go on.
            const std::optional<QString> same = FindFirmNamed(conn, kind, name);
            return same ? msg(QStringLiteral("동일한 %1명이 이미 등록되어 있습니다.\r\r%1명:")) + *same : QString();
        };
    }
    // These callbacks capture kind, firm and name by reference, so they must not be kept beyond
    // this call.
    save.add = [&](qz::db::Connection &conn) { return AddFirm(conn, kind, firm); };
    save.change = [&](qz::db::Connection &conn, const QString &key, qz::db::RowVersion loaded) {
        return ChangeFirm(conn, kind, key, loaded, firm);
    };
    save.reload = [this] { reloadList(); };
    // Changing writes the row loaded into the fields, whichever row the list shows as current.
    const RegisterRowSaved saved =
        SaveRegisterRowThenReloadAction(this, save, adding ? QString() : loadedKey, m_loadedVersion, CodeEdit, *GridUpChe);
    // An empty key means nothing stayed written, so the loaded version is kept only after a write.
    if (!saved.key.isEmpty()) m_loadedVersion = saved.version;
}

void TFmFirmRegister::DelBtnClick() {
    // The question is asked before checking for rows, so an empty list is reported only after the
    // user agrees.
    if (!MessageBox::question(this, m_texts.deleteQuestion, QStringLiteral("질문"))) return;
    if (GridUpChe->rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The delete takes the list's current row and its version as shown, not the row loaded into
    // the fields.
    const QString key = GridUpChe->currentKey();
    const qz::db::RowVersion shown = GridUpChe->model()->rowVersion(GridUpChe->currentRow());
    // The callbacks are, in order: the delete in the transaction, the list's reload, and
    // GridUpCheDblClick, which loads the current row into the fields.
    DeleteRegisterRowThenReloadAction(
        this, [&](qz::db::Connection &conn) { return DeleteFirm(conn, m_texts.kind, key, shown); },
        [this] { reloadList(); }, [this] { GridUpCheDblClick(); });
}

void TFmFirmRegister::Btn_ExcelClick() {
    std::vector<ExcelColumn> columns;
    const QList<GridColumn> &shown = GridUpChe->model()->columns();
    // The export follows the grid's columns in their order and titles, and writes every cell as
    // text.
    for (const GridColumn &c : shown) columns.push_back({c.field, c.title, ExcelCells::Text});
    ExcelExport how;
    how.sheetName = m_texts.word;
    how.title = msg(QStringLiteral("%1리스트"));
    ExportToExcel(this, QyUKoGaek, columns, how);
}
