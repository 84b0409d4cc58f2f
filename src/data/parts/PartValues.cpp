/*
 * Turns typed number fields into checked qint64 values and multiplies line amounts. NumberOf first
 * parses the text, then checks the sign, the upper limit and the lower limit; the first failure
 * writes a message and stops.
 */
#include "data/parts/PartValues.h"

#include "platform/db/Formats.h"
#include "platform/db/NumberText.h"

using qz::db::withObject;
using qz::db::withTopic;

std::optional<qint64> NumberOf(const NumberField &field, QString *refusal) {
    const QString text = field.text.trimmed();
    if (text.isEmpty()) return 0;
    const std::optional<qint64> value = qz::db::parseWon(text);
    if (!value) {
        *refusal = withObject(field.label) + QStringLiteral(" 숫자로 입력하세요.");
        return std::nullopt;
    }
    // Example: "-5" with negativeAllowed false is refused here, before the limit checks.
    if (*value < 0 && !field.negativeAllowed) {
        *refusal = withTopic(field.label) + QStringLiteral(" 0 이상으로 입력하세요.");
        return std::nullopt;
    }
    if (*value > field.max) {
        *refusal = NumberTooLarge(field.label, field.max);
        return std::nullopt;
    }
    // Only a value that may be negative can reach this check.
    if (*value < -field.max) {
        *refusal = qz::db::TooSmallText(field.label, -field.max);
        return std::nullopt;
    }
    return value;
}

QString NumberTooLarge(const QString &label, qint64 max) { return qz::db::TooLargeText(label, max); }

std::optional<qint64> LineAmount(qint64 quantity, qint64 price) {
    qint64 amount = 0;
    // The builtin catches a qint64 overflow before the amount limit is checked.
    if (__builtin_mul_overflow(quantity, price, &amount)) return std::nullopt;
    if (amount > kMaxPartWon || amount < -kMaxPartWon) return std::nullopt;
    return amount;
}
