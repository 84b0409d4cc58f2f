/*
 * Checks typed numbers against a field's rules and multiplies line amounts within limits, writing
 * Korean refusal messages whose particle after the field label follows the label's last syllable.
 */
#include "parts/PartValues.h"

#include "platform/db/Formats.h"

namespace {

// The particle after a Korean word depends on whether its last syllable ends in a consonant.
bool endsInConsonant(const QString &word) {
    if (word.isEmpty()) return false;
    const char16_t last = word.back().unicode();
    // Outside the Hangul syllable block U+AC00 to U+D7A3 a word counts as ending in a vowel.
    // Inside it, every 28 codes share an initial and a vowel, and offset 0 means no final
    // consonant: 가 gives 0 and 각 gives 1.
    if (last < 0xAC00 || last > 0xD7A3) return false;
    return (last - 0xAC00) % 28 != 0;
}

QString withObject(const QString &w) { return w + (endsInConsonant(w) ? QStringLiteral("을") : QStringLiteral("를")); }
QString withTopic(const QString &w) { return w + (endsInConsonant(w) ? QStringLiteral("은") : QStringLiteral("는")); }
QString withSubject(const QString &w) { return w + (endsInConsonant(w) ? QStringLiteral("이") : QStringLiteral("가")); }

} // namespace

std::optional<qint64> NumberOf(const NumberField &field, QString *refusal) {
    const QString text = field.text.trimmed();
    // Blank input is taken as 0, not refused.
    if (text.isEmpty()) return 0;
    const std::optional<qint64> value = qz::db::parseWon(text);
    if (!value) {
        *refusal = withObject(field.label) + QStringLiteral(" 숫자로 입력하세요.");
        return std::nullopt;
    }
    if (*value < 0 && !field.negativeAllowed) {
        *refusal = withTopic(field.label) + QStringLiteral(" 0 이상으로 입력하세요.");
        return std::nullopt;
    }
    if (*value > field.max) {
        *refusal = NumberTooLarge(field.label, field.max);
        return std::nullopt;
    }
    if (*value < -field.max) {
        *refusal = withSubject(field.label) + QStringLiteral(" 너무 작습니다. %1 이상으로 입력하세요.").arg(qz::db::formatWon(-field.max));
        return std::nullopt;
    }
    return value;
}

QString NumberTooLarge(const QString &label, qint64 max) {
    return withSubject(label) + QStringLiteral(" 너무 큽니다. %1 이하로 입력하세요.").arg(qz::db::formatWon(max));
}

std::optional<qint64> LineAmount(qint64 quantity, qint64 price) {
    qint64 amount = 0;
    // A product that overflows 64 bits, or lies outside plus or minus kMaxPartWon, gives no
    // amount.
    if (__builtin_mul_overflow(quantity, price, &amount)) return std::nullopt;
    if (amount > kMaxPartWon || amount < -kMaxPartWon) return std::nullopt;
    return amount;
}
