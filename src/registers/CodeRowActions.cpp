#include "registers/CodeRowActions.h"

#include "platform/db/Connection.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"

using qz::ui::MessageBox;

CodeRowWrite SaveCodeRow(QWidget *parent, const CodeTable &t, const CodeSave &save, qz::db::RowVersion loaded) {
    CodeRowWrite written;
    const bool ran = qz::ui::Guarded::save(parent, DM->AdoConnR, save.failMessage)
                         .whenConnectionLost(save.lostMessage)
                         .run([&] {
                             written = WriteCodeRow(DM->AdoConnR, t, save, loaded);
                             if (!written.refusal.isEmpty()) DM->AdoConnR.rollback();
                         });
    if (!ran) return {};
    if (!written.refusal.isEmpty()) {
        MessageBox::information(parent, written.refusal);
        return {};
    }
    return written;
}

bool DeleteCodeRow(QWidget *parent, const CodeTable &t, const QString &key, qz::db::RowVersion shown,
                   const QString &lostMessage) {
    bool missing = false;
    const bool ran = qz::ui::Guarded::remove(parent, DM->AdoConnR)
                         .whenConnectionLost(lostMessage)
                         .run([&] {
                             missing = !RemoveCodeRow(DM->AdoConnR, t, key, shown);
                             if (missing) DM->AdoConnR.rollback();
                         });
    if (!ran) return false;
    if (missing) {
        MessageBox::information(parent, QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 "
                                                       "없습니다.\r\r화면을 최근 자료로 갱신 하겠습니다."));
        return false;
    }
    return true;
}
