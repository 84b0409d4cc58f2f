/*
 * Chooses the Korean particle that follows a word from its last syllable, and builds the refusal
 * texts for numbers out of range with it. The limit in those texts is formatted as an amount with
 * thousands separators.
 */
#include "platform/db/NumberText.h"

#include "platform/db/Formats.h"

namespace qz::db {

namespace {

bool endsInConsonant(const QString &word) {
    if (word.isEmpty()) return false;
    const char16_t last = word.back().unicode();
    if (last < 0xAC00 || last > 0xD7A3) return false;
    // A syllable whose offset from U+AC00 is a multiple of 28 has no final consonant. A last
    // character that is not Hangul counts as ending in a vowel.
    return (last - 0xAC00) % 28 != 0;
}

} // namespace

QString withSubject(const QString &w) { return w + (endsInConsonant(w) ? QStringLiteral("이") : QStringLiteral("가")); }
QString withObject(const QString &w) { return w + (endsInConsonant(w) ? QStringLiteral("을") : QStringLiteral("를")); }
QString withTopic(const QString &w) { return w + (endsInConsonant(w) ? QStringLiteral("은") : QStringLiteral("는")); }

QString TooLargeText(const QString &label, qint64 largest) {
    return withSubject(label) + QStringLiteral(" 너무 큽니다. %1 이하로 입력하세요.").arg(qz::db::formatWon(largest));
}

QString TooSmallText(const QString &label, qint64 smallest) {
    return withSubject(label) + QStringLiteral(" 너무 작습니다. %1 이상으로 입력하세요.").arg(qz::db::formatWon(smallest));
}

} // namespace qz::db
