#include "platform/ui/ByteLimit.h"

#include "platform/db/Cp949.h"
#include "platform/ui/InputRefusal.h"

#include <QLineEdit>

namespace qz::ui {

namespace {

// What CP949 cannot hold at all is refused when the text is saved; here it counts two.
qsizetype bytesOf(const QString &text) {
    const qsizetype exact = qz::db::Cp949::byteLength(text);
    if (exact >= 0) return exact;
    qsizetype n = 0;
    for (const QChar c : text) n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

// How many UTF-16 units end the text's last character: a surrogate pair goes whole.
int lastCharUnits(const QString &text, int end) {
    return end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2 : 1;
}

} // namespace

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject *parent) : QValidator(parent), m_max(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString &input, int &pos) const {
    if (bytesOf(input) <= m_max) return Acceptable;
    // What was just put in ends at the caret: take characters back from there.
    int caret = std::clamp(pos, 0, int(input.size()));
    if (caret > 0 && caret < input.size() && input.at(caret).isLowSurrogate() && input.at(caret - 1).isHighSurrogate())
        ++caret;
    const QString typed = input;
    while (caret > 0 && bytesOf(input) > m_max) {
        const int n = lastCharUnits(input, caret);
        input.remove(caret - n, n);
        caret -= n;
    }
    // What the user typed or pasted past the column is answered, not dropped unheard.
    auto *edit = qobject_cast<QLineEdit *>(parent());
    if (input != typed && edit && edit->hasFocus()) refuseInput(edit);
    // Text that was too long before the change (set by the program) is cut at its end.
    while (!input.isEmpty() && bytesOf(input) > m_max) input.chop(lastCharUnits(input, int(input.size())));
    pos = std::min(caret, int(input.size()));
    return Acceptable;
}

void limitBytes(QLineEdit *edit, int maxBytes) {
    // A box that now holds another column's text (another report kind) takes the new limit.
    const QValidator *before = edit->validator();
    edit->setMaxLength(maxBytes);
    edit->setValidator(new ByteLimitValidator(maxBytes, edit));
    if (qobject_cast<const ByteLimitValidator *>(before) && before->parent() == edit) delete before;
}

} // namespace qz::ui
