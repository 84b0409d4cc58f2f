/*
 * Saves, deletes, loads and finds rows keyed by one column, for windows that edit a table through
 * a grid and entry fields. Writes and deletes run as guarded actions on the shared connection and
 * pass along the row version the window loaded, so a row that another PC changed or removed is
 * reported and the list is reloaded instead of the row being overwritten. The ThenReload variants
 * follow a successful write or delete with a reload of the grid, and LoadKeyedRow returns the
 * version that a later save or delete must hand back.
 */
#include "common/KeyedRowActions.h"

#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EntryFields.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"

#include <QLineEdit>

using qz::ui::MessageBox;

KeyedRowWrite SaveKeyedRow(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey,
                           qz::db::RowVersion loadedVersion) {
    KeyedRowWrite written;
    // Set inside the action before the error is rethrown, so once the guarded run has reported the
    // failure, the code below can tell a concurrent change apart from other errors.
    bool changedMeanwhile = false;
    const bool ran = qz::ui::Guarded::save(parent, DM->AdoConnR, save.failMessage).run([&] {
        try {
            written = WriteKeyedRow(DM->AdoConnR, save, loadedKey, loadedVersion);
        } catch (const qz::db::DbError &e) {
            changedMeanwhile = e.isRowChanged();
            throw;
        }
    });
    if (!ran) {
        // The list shows the row as the other PC left it, to be chosen again; the fields keep what was typed.
        if (changedMeanwhile && save.reload) qz::ui::guarded(parent, DM->AdoConnR, QString(), save.reload);
        // An empty result has an empty key, which SaveKeyedRowThenReload takes to mean nothing was
        // saved.
        return {};
    }
    // A refusal is a write the code declined without raising an error; when gone is set, the row
    // no longer exists and the list is reloaded as well.
    if (!written.refusal.isEmpty()) {
        MessageBox::information(parent, written.refusal);
        if (written.gone && save.reload) qz::ui::guarded(parent, DM->AdoConnR, QString(), save.reload);
        return {};
    }
    return written;
}

bool DeleteKeyedRow(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                    qz::db::RowVersion shown, const std::function<void()> &reload) {
    const QString gone = QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 없습니다.\r\r"
                                        "화면을 최근 자료로 갱신 하겠습니다.");
    bool missing = false;
    const bool ran = qz::ui::Guarded::remove(parent, DM->AdoConnR, gone).run([&] {
        // false from RemoveKeyedRow means no row matched both the key and the shown version.
        missing = !RemoveKeyedRow(DM->AdoConnR, table, keyColumn, key, shown);
    });
    if (ran && !missing) return true;
    // As the message says, the list is brought up to date; a lost connection's message asks to delete again.
    if (ran) MessageBox::information(parent, gone);
    // Cases: the delete ran but found no row, so show the message and reload; the delete failed
    // with the connection still standing, so reload only; the connection is lost, so do nothing.
    if (ran || !DM->AdoConnR.isLost()) qz::ui::guarded(parent, DM->AdoConnR, QString(), reload);
    return false;
}

bool DeleteKeyedRowThenReload(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                              qz::db::RowVersion shown, const std::function<void()> &reload,
                              const std::function<void()> &loadCurrent) {
    if (!DeleteKeyedRow(parent, table, keyColumn, key, shown, reload)) return false;
    // Both calls share one guarded action, so if reload throws, loadCurrent does not run.
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        reload();
        loadCurrent();
    });
    return true;
}

qz::db::RowVersion LoadKeyedRow(const qz::ui::DataGrid &grid, int row, const QString &keyColumn, QLineEdit *keyEdit,
                                const qz::ui::EntryFields &fields) {
    // An out-of-range row, such as -1 when nothing is selected, loads nothing and returns an empty
    // version.
    if (row < 0 || row >= grid.rowCount()) return {};
    const qz::ui::GridModel *m = grid.model();
    keyEdit->setText(m->field(row, keyColumn).asText().trimmed());
    fields.load([&](const QString &column) { return m->field(row, column); });
    return m->rowVersion(row);
}

int FindKeyedRow(qz::ui::DataGrid &grid, const QString &column, const QString &typed, bool anywhere) {
    // Blank input finds nothing, since every text starts with an empty string and the first row
    // would otherwise match.
    if (typed.trimmed().isEmpty()) return -1;
    const qz::ui::GridModel *m = grid.model();
    const int row = m->findRow([&](int r) {
        const QString text = m->field(r, column).asText();
        // With anywhere true, "12" matches "A123"; with it false, the text must start with "12".
        // Neither the typed text nor the cell text is trimmed.
        return anywhere ? text.contains(typed) : text.startsWith(typed);
    });
    if (row >= 0) grid.setCurrentRow(row);
    return row;
}

KeyedRowWrite SaveKeyedRowThenReload(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey,
                                     qz::db::RowVersion loadedVersion, QLineEdit *keyEdit, qz::ui::DataGrid &grid) {
    const KeyedRowWrite saved = SaveKeyedRow(parent, save, loadedKey, loadedVersion);
    // An empty key means the save failed or was refused; the key field and the grid are left as
    // they were.
    if (saved.key.isEmpty()) return saved;
    keyEdit->setText(saved.key);
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        if (save.reload) save.reload();
        // Locating after the reload puts the cursor on the saved row in the fresh list, even when
        // its key was just changed.
        grid.locateKey(saved.key);
    });
    return saved;
}
