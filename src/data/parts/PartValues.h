#pragma once

#include "platform/db/Formats.h"

#include <QString>

#include <optional>

// The numbers the parts windows write: quantities go into INTEGER columns, prices
// and amounts into NUMERIC(15,2) ones (whole won). A number that does not fit is
// refused with a message naming the field before anything is written.

constexpr qint64 kMaxPartQuantity = qz::db::kMaxInteger;
constexpr qint64 kMaxPartWon = qz::db::kMaxCurrency;

// What a number field holds: its label ("수량") as the message names it, its text
// as typed, the largest value its column takes and whether it may be below 0.
struct NumberField {
    QString label;
    QString text;
    qint64 max = kMaxPartWon;
    bool negativeAllowed = false;
};

// The value of the field (empty text counts 0), or nothing with `refusal` set:
// "수량을 숫자로 입력하세요.", "수량은 0 이상으로 입력하세요.",
// "수량이 너무 큽니다. 2,147,483,647 이하로 입력하세요." (and below the negative limit).
std::optional<qint64> NumberOf(const NumberField &field, QString *refusal);

// "금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요."
QString NumberTooLarge(const QString &label, qint64 max);

// Quantity x price when it fits an amount column; nothing when it does not.
std::optional<qint64> LineAmount(qint64 quantity, qint64 price);
