#include "rowedit/RegisterRowActions.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "rowedit/RowEditTexts.h"

#include <QLineEdit>

using qz::ui::MessageBox;

RegisterRowSaved SaveRegisterRowAction(QWidget *parent, const RegisterRowSave &save, const QString &loadedKey,
                                       qz::db::RowVersion loadedVersion) {
    RegisterRowSaved written;
    QString refusal;
    // Refused over another PC's change or delete: the list shows the rows as the other PC
    // left them, to be chosen again; the fields keep what was typed.
    const bool ran = qz::ui::Guarded::save(parent, DM->AdoConnR, save.failMessage).run([&] {
        qz::db::Connection &conn = DM->AdoConnR;
        if (save.check) refusal = save.check(conn);
        if (!refusal.isEmpty()) return;
        if (loadedKey.isEmpty()) written.key = save.add(conn);
        else if (save.change(conn, loadedKey, loadedVersion)) written.key = loadedKey;
        else throw qz::ui::RowGone(NoRowToChangeText());
        written.version = qz::db::WrittenVersion(conn);
    });
    if (!ran) return {};
    if (!refusal.isEmpty()) {
        MessageBox::information(parent, refusal);
        return {};
    }
    return written;
}

RegisterRowSaved SaveRegisterRowThenReloadAction(QWidget *parent, const RegisterRowSave &save, const QString &loadedKey,
                                                 qz::db::RowVersion loadedVersion, QLineEdit *keyEdit,
                                                 qz::ui::DataGrid &grid) {
    const RegisterRowSaved saved = SaveRegisterRowAction(parent, save, loadedKey, loadedVersion);
    if (saved.key.isEmpty()) return saved;
    keyEdit->setText(saved.key);
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        if (save.reload) save.reload();
        grid.locateKey(saved.key);
    });
    return saved;
}

bool DeleteRegisterRowAction(QWidget *parent, const std::function<bool(qz::db::Connection &)> &remove,
                             const std::function<void()> &reload) {
    const QString gone = RowTakenText(QStringLiteral("삭제"));
    qz::ui::ActionFailure failure = qz::ui::ActionFailure::Other;
    const bool deleted = qz::ui::Guarded::remove(parent, DM->AdoConnR, gone)
                             .onFailure([&](qz::ui::ActionFailure kind) { failure = kind; })
                             .run([&] {
                                 if (!remove(DM->AdoConnR)) throw qz::ui::RowGone(gone);
                             });
    // As the message says, the list is brought up to date (a refusal has it read again by
    // itself); a lost connection's message asks to delete again, and the list stays.
    if (!deleted && failure == qz::ui::ActionFailure::Other) qz::ui::guarded(parent, DM->AdoConnR, QString(), reload);
    return deleted;
}

bool DeleteRegisterRowThenReloadAction(QWidget *parent, const std::function<bool(qz::db::Connection &)> &remove,
                                       const std::function<void()> &reload, const std::function<void()> &loadCurrent) {
    if (!DeleteRegisterRowAction(parent, remove, reload)) return false;
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        reload();
        loadCurrent();
    });
    return true;
}
