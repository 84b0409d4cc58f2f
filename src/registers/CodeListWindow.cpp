/*
 * Builds one code-list dialog from a CodeListForm. The grid column and key come from
 * CodeTableOf(form.list); the form sets the byte limit, whether writing is allowed, whether the
 * key is shown, highlighting, and whether a failed first read is reported. A double click loads a
 * row's key and version into m_loadedKey and m_loadedVersion, and a change save passes these to
 * SaveCodeRowAction, which writes only that row. After a committed save the loaded row is dropped
 * and the list is read again at the written key. A TableWatch reads an open list again whenever
 * its table changes.
 */
#include "registers/CodeListWindow.h"

#include "platform/db/DbError.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowKit.h"

#include "app/DM.h"
#include "registers/CodeRowActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

TFmCodeList::TFmCodeList(const CodeListForm &form, QWidget *parent)
    : QDialog(parent), QyBaseDocu(DM->AdoConnR), m_form(form) {
    // Closing the dialog, through BtnClose, F12 or the frame, destroys it along with QyBaseDocu.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(form.objectName);
    setWindowTitle(form.caption);
    setFont(qz::ui::Fonts::gulim(12));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(PageControl1);
    PageControl1->addTab(page, form.word);

    Grid_BaseDocu = new qz::ui::DataGrid(page);
    Grid_BaseDocu->setObjectName(QStringLiteral("Grid_BaseDocu"));
    const CodeTable table = CodeTableOf(form.list);
    // The grid shows a single column, the table's name column, titled with form.word.
    Grid_BaseDocu->setColumns({GridColumn::text(table.nameColumn, form.word, 260)});
    Grid_BaseDocu->setKeyField(table.keyColumn);
    if (form.highlightsCurrent) PaintCurrentRowHighlighted(Grid_BaseDocu);
    Grid_BaseDocu->setQuery(&QyBaseDocu);

    Ed_Consul = new QLineEdit(page);
    Ed_Consul->setObjectName(QStringLiteral("Ed_Consul"));
    qz::ui::limitBytes(Ed_Consul, form.nameBytes);
    Lb_DocuCode = new QLabel(page);
    Lb_DocuCode->setObjectName(QStringLiteral("Lb_DocuCode"));
    // The label stays hidden but still receives the loaded key when form.showsKey is set.
    Lb_DocuCode->hide();
    auto *hint = new QLabel(QStringLiteral(" 선택 : 더블클릭, 엔터키"), page);
    hint->setStyleSheet(QStringLiteral("color: blue"));

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    Btn_ConSulSave = button(QStringLiteral("Btn_ConSulSave"), QStringLiteral("추가저장(&S)"));
    BtnESave = button(QStringLiteral("BtnESave"), QStringLiteral("수정저장(&A)"));
    Btn_ConSulDel = button(QStringLiteral("Btn_ConSulDel"), form.deleteCaption);
    BtnClear_Fix = button(QStringLiteral("BtnClear_Fix"), QStringLiteral("화면지우기"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    auto *edit = new QHBoxLayout;
    edit->addWidget(new QLabel(form.word, page));
    edit->addWidget(Ed_Consul, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(Btn_ConSulSave, 0, 0);
    buttons->addWidget(BtnESave, 0, 1);
    buttons->addWidget(Btn_ConSulDel, 1, 0);
    buttons->addWidget(BtnClear_Fix, 1, 1);
    buttons->addWidget(BtnClose, 2, 0, 1, 2);
    auto *pageLay = new QVBoxLayout(page);
    pageLay->addWidget(hint, 0, Qt::AlignRight);
    pageLay->addWidget(Grid_BaseDocu, 1);
    pageLay->addLayout(edit);
    pageLay->addLayout(buttons);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PageControl1);
    resize(340, 460);

    connect(Grid_BaseDocu, &qz::ui::DataGrid::rowChosen, this, &TFmCodeList::Grid_BaseDocuDblClick);
    connect(Btn_ConSulSave, &QPushButton::clicked, this, [this] { Btn_ConSulSaveClick(Btn_ConSulSave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { Btn_ConSulSaveClick(BtnESave); });
    connect(Btn_ConSulDel, &QPushButton::clicked, this, &TFmCodeList::Btn_ConSulDelClick);
    connect(BtnClear_Fix, &QPushButton::clicked, this, &TFmCodeList::BtnClear_FixClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::install(Ed_Consul);
    qz::ui::KeyNav::installCloseOnF12(this);

    // Only add, change and delete follow form.writable; clear and close always stay enabled.
    for (QPushButton *b : {Btn_ConSulSave, BtnESave, Btn_ConSulDel}) b->setEnabled(form.writable);
    Lb_DocuCode->clear();

    try {
        Grid_BaseDocu->reload([this] { ReadCodeList(QyBaseDocu, m_form.list); });
    } catch (const std::exception &e) {
        // Most lists open empty; the work time list says what went wrong. Only a read:
        // an empty list offers no row to change or delete, and the next search reads it.
        qz::db::logEngineText(e, "code list");
        // The exception is captured so that runReported can rethrow it and report it like any
        // later error.
        const std::exception_ptr error = std::current_exception();
        if (form.reportsOpenError) qz::ui::runReported(this, [error] { std::rethrow_exception(error); });
    }
    // Reads again on any commit to the table, but only while the query is open.
    new qz::ui::TableWatch(this, {table.table}, [this] {
        if (QyBaseDocu.isOpen()) Grid_BaseDocu->reload([this] { ReadCodeList(QyBaseDocu, m_form.list); });
    });
}

// The query is a member and is destroyed before QDialog deletes its child grid, so the grid is
// detached from it first.
TFmCodeList::~TFmCodeList() { Grid_BaseDocu->setQuery(nullptr); }

void TFmCodeList::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centred on the screen, the edit ready for typing.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
    Ed_Consul->setFocus();
}

// Reads the list again inside runReported; a non-empty key moves onto that row, and an empty key
// leaves the grid wherever reload put it.
void TFmCodeList::reloadList(const QString &key) {
    qz::ui::runReported(this, [&] {
        Grid_BaseDocu->reload([this] { ReadCodeList(QyBaseDocu, m_form.list); });
        if (!key.isEmpty()) Grid_BaseDocu->locateKey(key);
    });
}

// Loads the current row's name into the edit and records its trimmed key and version as the only
// row a change may write. With no current row, the earlier loaded row stays.
void TFmCodeList::Grid_BaseDocuDblClick() {
    const int row = Grid_BaseDocu->currentRow();
    if (row < 0) return;
    const CodeTable table = CodeTableOf(m_form.list);
    Ed_Consul->setText(Grid_BaseDocu->model()->field(row, table.nameColumn).asText());
    m_loadedKey = Grid_BaseDocu->model()->field(row, table.keyColumn).asText().trimmed();
    m_loadedVersion = Grid_BaseDocu->model()->rowVersion(row);
    if (m_form.showsKey) Lb_DocuCode->setText(m_loadedKey);
}

// Clears only the edit: m_loadedKey stays, so a change save after clearing still targets the
// loaded row with the name typed next.
void TFmCodeList::BtnClear_FixClick() {
    Ed_Consul->clear();
    Ed_Consul->setFocus();
}

// Trims the name and refuses an empty one, and a change needs a loaded row. The list, name, loaded
// key and version then go to SaveCodeRowAction.
void TFmCodeList::Btn_ConSulSaveClick(QAbstractButton *sender) {
    const bool adding = sender == Btn_ConSulSave;
    const QString name = Ed_Consul->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, m_form.emptyMessage);
        Ed_Consul->setFocus();
        return;
    }
    if (!adding && m_loadedKey.isEmpty()) {
        MessageBox::information(this, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
        return;
    }
    CodeRowSave save;
    save.list = m_form.list;
    save.values.name = name;
    // An empty key and a default version mark an add for SaveCodeRowAction.
    save.loadedKey = adding ? QString() : m_loadedKey;
    save.loaded = adding ? qz::db::RowVersion() : m_loadedVersion;
    save.failMessage = QStringLiteral("중복된 자료를 입력하였거나 저장중 오류가 발생하였습니다.");
    const QString key = SaveCodeRowAction(this, save).key;
    // Nothing written: the list, the row and what was typed stay (a refusal over another
    // PC's change has the list read again by itself).
    if (key.isEmpty()) return;
    // After a commit nothing stays loaded, so the next change needs a fresh double click.
    m_loadedKey.clear();
    m_loadedVersion = {};
    Lb_DocuCode->clear();
    Ed_Consul->clear();
    Ed_Consul->setFocus();
    reloadList(key);
}

// The row deleted is the grid's current row, which need not be the row loaded in the edit. The
// question comes before the list is checked.
void TFmCodeList::Btn_ConSulDelClick() {
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (Grid_BaseDocu->rowCount() == 0 || !Grid_BaseDocu->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString key = Grid_BaseDocu->currentKey().trimmed();
    // A row kept (changed on another PC since, or the delete failed) stays loaded with what was typed.
    if (!DeleteCodeRowAction(this, m_form.list, key, Grid_BaseDocu->model()->rowVersion(Grid_BaseDocu->currentRow())))
        return;
    // The loaded row is dropped only when it is the one deleted.
    if (key == m_loadedKey) {
        m_loadedKey.clear();
        m_loadedVersion = {};
        Lb_DocuCode->clear();
    }
    // Stays at the deleted row's place: the next name, or the new last one.
    reloadList(QString());
}
