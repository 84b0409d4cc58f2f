/*
 * Runs each code-row save and delete inside a guarded transaction on DM->AdoConnR and turns the
 * outcomes into messages. A save first checks the name against other rows, then adds a row or
 * changes the loaded one.
 */
#include "registers/CodeRowActions.h"

#include "platform/db/Connection.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "rowedit/RowEditTexts.h"

using qz::ui::MessageBox;

CodeRowSaved SaveCodeRowAction(QWidget *parent, const CodeRowSave &save) {
    CodeRowSaved written;
    QString refusal;
    const bool ran = qz::ui::Guarded::save(parent, DM->AdoConnR, save.failMessage)
                         .run([&] {
                             qz::db::Connection &conn = DM->AdoConnR;
                             // A taken name returns from the lambda without throwing; the message
                             // is shown after run returns, and an empty CodeRowSaved tells the
                             // window nothing was written.
                             if (FindCodeNamed(conn, save.list, save.values.name, save.loadedKey)) {
                                 refusal = save.failMessage;
                                 return;
                             }
                             if (save.loadedKey.isEmpty()) {
                                 written.key = AddCodeRow(conn, save.list, save.values);
                             } else if (const std::optional<QString> key =
                                            ChangeCodeRow(conn, save.list, save.loadedKey, save.loaded, save.values)) {
                                 written.key = *key;
                             } else {
                                 // ChangeCodeRow giving no key is handled as the row being gone,
                                 // which the guard reports as RowGone.
                                 throw qz::ui::RowGone(RowTakenText(QStringLiteral("저장")));
                             }
                             written.version = qz::db::WrittenVersion(conn);
                         });
    // A failure the guard has already reported also yields an empty key.
    if (!ran) return {};
    if (!refusal.isEmpty()) {
        MessageBox::information(parent, refusal);
        return {};
    }
    return written;
}

bool DeleteCodeRowAction(QWidget *parent, CodeList list, const QString &key, qz::db::RowVersion shown) {
    // The result is run's result; a delete that matches no row at the shown version throws
    // RowGone, and the guard reports it.
    return qz::ui::Guarded::remove(parent, DM->AdoConnR).run([&] {
        if (!DeleteCodeRow(DM->AdoConnR, list, key, shown))
            throw qz::ui::RowGone(RowTakenText(QStringLiteral("삭제")));
    });
}
