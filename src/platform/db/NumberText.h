#pragma once

#include <QString>

namespace qz::db {

// Korean particles after a word, by whether its last syllable ends in a consonant:
// "금액이" / "단가가", "수량을" / "단가를", "수량은" / "단가는".
QString withSubject(const QString &word);
QString withObject(const QString &word);
QString withTopic(const QString &word);

// The refusal of a number past what its field takes, naming the field:
// "금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요."
QString TooLargeText(const QString &label, qint64 largest);
// "금액이 너무 작습니다. -9,999,999,999,999 이상으로 입력하세요."
QString TooSmallText(const QString &label, qint64 smallest);

} // namespace qz::db
