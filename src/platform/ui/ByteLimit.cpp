#include "platform/ui/ByteLimit.h"

#include "platform/db/Cp949.h"

#include <QLineEdit>

namespace qz::ui {

void limitBytes(QLineEdit *edit, int maxBytes) {
    edit->setMaxLength(maxBytes);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxBytes](const QString &text) {
        const qsizetype bytes = qz::db::Cp949::byteLength(text);
        if (bytes > maxBytes) edit->setText(qz::db::Cp949::leftBytes(text, maxBytes));
    });
}

} // namespace qz::ui
