/*
 * Implements the base of the per-vehicle, per-day list windows: it builds the search bar, the
 * entry panel and the list bound to `m_query` on `DM->AdoConnR`, and leaves searching, loading,
 * checking, writing and deleting to the window's virtuals. A search reads the list through
 * `readListAsTyped`, then `loadCurrentRow` fills the fields and records `m_loaded` (key, version,
 * shown values). Saves and deletes run in `Guarded` transactions on the same connection and pass
 * the loaded or shown version, so a row changed or deleted elsewhere is not written. A commit
 * elsewhere rereads the list, and `followUnchangedLoadedRow` takes the row's new version only when
 * this window's columns are unchanged. The window's constructor must call `finishSetup` once its
 * fields are placed.
 */
#include "listwindows/ListEditWindow.h"

#include "rowedit/RowEditTexts.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ColumnFields.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::MessageBox;

// Used by the change's `RowGone` throw and by `BtnDelClick` when the row no longer exists.
QString TListEditWindow::RowGoneMessage() { return RowGoneText(); }

// The query runs on `DM->AdoConnR`, the same connection the save and delete transactions use.
TListEditWindow::TListEditWindow(const Setup &setup, QWidget *parent)
    : QWidget(parent), m_setup(setup), m_query(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setFont(qz::ui::Fonts::gulim(12));

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    DeWorkDay = new qz::ui::DateEdit(this);
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    DeWorkDay->setFixedWidth(100);
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    BtnPrint = button(QStringLiteral("BtnPrint"), QStringLiteral("기간조회·인쇄(&P)"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    m_bar = new QHBoxLayout;

    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(6);
    m_fields->setVerticalSpacing(3);
    // Both vehicle edits are limited to `setup.vehicleBytes` bytes (30 unless the window says
    // otherwise); `Lookup` ties them to the in-use box.
    EdCarNo = lineEdit(QStringLiteral("EdCarNo"), setup.vehicleBytes);
    EdCarName = lineEdit(QStringLiteral("EdCarName"), setup.vehicleBytes);
    Lookup = new VehicleLookup(setup.lookup, EdCarNo, EdCarName, CbMiSaYong, this);

    m_buttons = new QVBoxLayout;
    btnASave = button(QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    BtnESave = button(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) {
        b->setMinimumWidth(110);
        m_buttons->addWidget(b);
    }
    m_buttons->addStretch();

    m_list = new qz::ui::DataGrid(this);
    m_list->setObjectName(setup.listName);
    m_list->setColumns(setup.columns);
    m_list->setKeyField(setup.keyField);
    m_list->setRowNumbersVisible(true);
    m_list->setFooterVisible(false);
    m_list->setQuery(&m_query);
    // The list is searched when the window first shows, and read again after a commit
    // elsewhere changed what it shows.
    (new qz::ui::TableWatch(this, setup.shows, [this] {
        refreshList();
        followUnchangedLoadedRow();
    }))->searchOnFirstShow([this] {
        // `m_opening` makes `worksHere` true for this first search, so it may move the focus
        // before the window counts as worked in.
        m_opening = true;
        BtnSearchClick();
        m_opening = false;
    });

    auto *entry = new QHBoxLayout;
    entry->addLayout(m_fields);
    entry->addSpacing(12);
    entry->addLayout(m_buttons);
    entry->addStretch();
    m_main = new QVBoxLayout(this);
    m_main->setContentsMargins(4, 4, 4, 4);
    m_main->addLayout(m_bar);
    m_main->addLayout(entry);
    auto *hint = new QLabel(setup.hintLine, this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    m_main->addWidget(hint);
    m_main->addWidget(m_list, 1);

    connect(BtnSearch, &QPushButton::clicked, this, &TListEditWindow::BtnSearchClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(btnASave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(BtnESave); });
    connect(BtnClear, &QPushButton::clicked, this, &TListEditWindow::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TListEditWindow::BtnDelClick);
    // A chosen row is loaded into the fields; a mere move of the current row only calls
    // `currentRowMoved`, so the typed fields stay as they are.
    connect(m_list, &qz::ui::DataGrid::rowChosen, this, &TListEditWindow::loadCurrentRow);
    connect(m_list, &qz::ui::DataGrid::currentRowChanged, this, [this] { currentRowMoved(); });
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::install(DeWorkDay);

    DeWorkDay->setDate(qz::os::today());
}

TListEditWindow::~TListEditWindow() {
    // The list must not read the query while both go away.
    m_list->setQuery(nullptr);
}

void TListEditWindow::finishSetup(const QList<QWidget *> &fieldsInOrder, QWidget *below) {
    if (below) m_main->addWidget(below);
    QList<QWidget *> order{EdCarNo, EdCarName};
    order += fieldsInOrder;
    order += {btnASave, BtnESave, BtnClear, BtnDel};
    // `setTabOrder` chains each widget to the next. For example, fields {A, B} give
    // DeWorkDay→EdCarNo→EdCarName→A→B→btnASave→BtnESave→BtnClear→BtnDel.
    setTabOrder(DeWorkDay, EdCarNo);
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // A picked vehicle goes on to the window's first field.
    QWidget *next = fieldsInOrder.isEmpty() ? btnASave : fieldsInOrder.first();
    connect(Lookup, &VehicleLookup::picked, this, [next] { next->setFocus(Qt::OtherFocusReason); });
    qz::ui::KeyNav::addEscapeHandler(qz::ui::formOf(this), [this] {
        closePickLists();
        return false;
    });

    // The read-only grades are tested first, so a grade in both lists loses all four buttons; a
    // no-delete grade loses only `BtnDel`.
    if (m_setup.readOnlyGrades.contains(CurrentUserGrade))
        for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) b->setEnabled(false);
    else if (m_setup.noDeleteGrades.contains(CurrentUserGrade))
        BtnDel->setEnabled(false);
}

// Each logical column takes two grid columns: the label at 2c and the field at 2c+1. For example,
// column 1 puts the label in grid column 2 and the field in column 3, spanning `span` columns.
void TListEditWindow::addField(int row, int column, const QString &label, QWidget *field, int span) {
    m_fields->addWidget(new QLabel(label, this), row, column * 2);
    m_fields->addWidget(field, row, column * 2 + 1, 1, span);
}

qz::ui::MoneyEdit *TListEditWindow::moneyEdit(const QString &name) {
    auto *e = new qz::ui::MoneyEdit(this);
    e->setObjectName(name);
    return e;
}

QLineEdit *TListEditWindow::lineEdit(const QString &name, int bytes) {
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    qz::ui::limitBytes(e, bytes);
    return e;
}

// `m_shown` limits the maximising and the vehicle hint to the first show; later shows only pass
// the event on.
void TListEditWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    MaximiseInWorkspace(this);
    if (EdCarNo->text().isEmpty()) Lookup->showHint();
}

// `isWorkedIn` takes a non-const pointer, hence the `const_cast` in this const method.
bool TListEditWindow::worksHere() const { return m_opening || qz::ui::isWorkedIn(const_cast<TListEditWindow *>(this)); }

// Gives -1 when the list has no current row; otherwise it reads the key column as an integer.
qint64 TListEditWindow::currentKey() const {
    const int row = m_list->currentRow();
    return row < 0 ? -1 : m_list->model()->field(row, m_setup.keyField).asInt();
}

// An invalid day stops the search before any read. A failed read leaves the fields untouched.
// Otherwise the current row (the first, as `searchList` leaves it) is loaded, and the focus moves
// only when `worksHere`.
void TListEditWindow::BtnSearchClick() {
    Lookup->removeHint();
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        if (worksHere()) DeWorkDay->setFocus();
        return;
    }
    if (!readListAsTyped()) return;
    loadCurrentRow();
    afterListRead();
    if (worksHere()) EdCarNo->setFocus();
}

// A false `prepareSearch` stops without reading. Otherwise `searchList` runs, and runs again after
// each reopen of the connection, as `searchReconnects` and `reconnectOn` say.
bool TListEditWindow::readListAsTyped() {
    if (!prepareSearch()) return false;
    return qz::ui::searchWithReconnect(this, DM->AdoConnR, [this] { searchList(); }, qz::app::LostConnectionPressSearchMessage(),
                                       m_setup.searchReconnects, m_setup.reconnectOn)
        .ok;
}

// With no current row, the fields are cleared only when `emptyListClearsFields` is set. Clearing
// them also forgets `m_loaded`, so no version stays attached to emptied fields.
void TListEditWindow::loadCurrentRow() {
    if (!m_query.isOpen()) return;
    const int row = m_list->currentRow();
    if (row < 0 || m_list->rowCount() == 0) {
        if (!m_setup.emptyListClearsFields) return;
        EdCarNo->clear();
        EdCarName->clear();
        forgetLoadedRow();
        loadEntry(-1);
        return;
    }
    // The row's state as loaded goes with it to the change or delete.
    m_loaded = {currentKey(), m_list->model()->rowVersion(row), m_list->model()->rowValues(row)};
    Lookup->removeHint();
    qz::ui::showText(EdCarNo, m_list->model()->field(row, QStringLiteral("CARNO")).asText());
    qz::ui::showText(EdCarName, m_list->model()->field(row, QStringLiteral("CARNAME")).asText());
    loadEntry(row);
}

// Forgetting `m_loaded` leaves `followUnchangedLoadedRow` nothing to follow until a row is loaded
// or saved again.
void TListEditWindow::BtnClearClick() {
    EdCarNo->clear();
    EdCarName->clear();
    forgetLoadedRow();
    clearEntry();
    EdCarNo->setFocus();
}

// Any sender other than `BtnESave` adds. The checks run in this order: `checkDay`, the list was
// read, a vehicle number that is not blank after trimming, `checkRow`, and then, for a change, the
// row checks.
bool TListEditWindow::btnASaveClick(QAbstractButton *sender) {
    const bool adding = sender != BtnESave;
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    if (!checkDay()) return false;
    if (!m_query.isOpen())
        return refuse(QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\r"
                                     "눌러 자료 불러오기를 하세요"),
                      nullptr);
    if (EdCarNo->text().trimmed().isEmpty()) return refuse(QStringLiteral("차량번호를 반드시 입력하세요."), EdCarNo);
    if (!checkRow()) return false;
    // Stays -1 for an add until `insertRow` returns the new key inside the transaction;
    // `afterSave` then receives that key.
    qint64 key = -1;
    if (!adding) {
        if (m_list->rowCount() == 0)
            return refuse(NoRowToChangeText(), nullptr);
        // Only the row the fields hold, while the list still stands on it.
        key = currentKey();
        if (key < 0 || !holdsRow(key)) return refuse(m_setup.notChosen, nullptr);
    }

    // The row's version as this transaction wrote it, read before the commit.
    qz::db::RowVersion version;
    const bool written =
        qz::ui::Guarded(this, VehicleSaveFailedText())
            .inTransaction(DM->AdoConnR)
            .whenConnectionLost(m_setup.lostWhileSaving)
            .afterCommit([&] { afterSave(key); }, ListNotReadText(QStringLiteral("자료는 저장되었으나")))
            .run([&] {
                if (adding) key = insertRow(DM->AdoConnR);
                // Deleted on another PC since the list was read: nothing is written.
                else if (!updateRow(DM->AdoConnR, key, m_loaded.version)) throw qz::ui::RowGone(RowGoneMessage());
                version = qz::db::WrittenVersion(DM->AdoConnR);
            });
    // `values` is filled only when the reread list shows the row at exactly the written version.
    // Otherwise it stays empty, and `sameWrittenColumns` then returns false, so
    // `followUnchangedLoadedRow` will not move this version forward.
    if (written) {
        // The fields now stand for the row as this save left it: its next save is this
        // window's own, not another PC's change.
        m_loaded = {key, version, {}};
        const int row = m_list->model()->rowOfKey(QString::number(key));
        if (row >= 0 && m_list->model()->rowVersion(row) == version) m_loaded.values = m_list->model()->rowValues(row);
    }
    return written;
}

// Every field of the list's query is compared as text, except the row-version column and the
// `writtenElsewhere` columns, whose names are matched case-insensitively. For example, rows that
// differ only in a `writtenElsewhere` column count as the same. Empty values on either side never
// match.
bool TListEditWindow::sameWrittenColumns(const qz::ui::RowValues &a, const qz::ui::RowValues &b) const {
    if (a.isEmpty() || b.isEmpty()) return false;
    for (int f = 0; f < m_query.fieldCount(); ++f) {
        const QString name = m_query.fieldName(f);
        if (name.compare(qz::db::RowVersionField(), Qt::CaseInsensitive) == 0
            || m_setup.writtenElsewhere.contains(name, Qt::CaseInsensitive))
            continue;
        if (a.text(name) != b.text(name)) return false;
    }
    return true;
}

// Returns without change when no version is known, the list is not read, the row is no longer
// listed, its version is unchanged, or the new version is unknown.
void TListEditWindow::followUnchangedLoadedRow() {
    if (!m_loaded.version.isKnown() || !m_query.isOpen()) return;
    const int row = m_list->model()->rowOfKey(QString::number(m_loaded.key));
    if (row < 0) return;
    const qz::db::RowVersion now = m_list->model()->rowVersion(row);
    if (now == m_loaded.version || !now.isKnown()) return;
    const qz::ui::RowValues values = m_list->model()->rowValues(row);
    if (!sameWrittenColumns(values, m_loaded.values)) return;
    m_loaded.version = now;
    m_loaded.values = values;
}

// The confirmation is asked before the check that the list has a row.
void TListEditWindow::BtnDelClick() {
    if (!m_query.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const qint64 key = currentKey();
    if (m_list->rowCount() == 0 || key < 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const int row = m_list->currentRow();
    // The row as the list shows it: a change made on another PC since is not deleted unseen.
    const qz::db::RowVersion shown = m_list->model()->rowVersion(row);
    QString refused;
    bool gone = false;
    const bool ran =
        qz::ui::Guarded::remove(this, DM->AdoConnR)
            .afterCommit(
                [&] {
                    // A refusal commits nothing and skips the reread. After a real delete, or
                    // after finding the row already gone, the list is read again and its current
                    // row loaded.
                    if (!refused.isEmpty()) return;
                    reopenAfterDelete(row);
                    loadCurrentRow();
                    afterListRead();
                },
                ListNotReadText(QStringLiteral("자료는 삭제되었으나")))
            .run([&] {
                refused = refuseDelete(DM->AdoConnR, key);
                // `gone` is true when `deleteRow` reports that no row has the key at the version
                // the list showed.
                if (refused.isEmpty()) gone = !deleteRow(DM->AdoConnR, key, shown);
            });
    // A failed run was already handled by `Guarded`; nothing more is said here.
    if (!ran) return;
    if (!refused.isEmpty()) {
        MessageBox::information(this, refused);
        return;
    }
    // The row-gone text is shown only when no row was found; `rowDeleted` is called only after an
    // actual delete.
    if (gone) MessageBox::information(this, RowGoneMessage());
    else rowDeleted();
}
