#pragma once

#include <QString>

#include <optional>

// The fuel window's arithmetic, in whole numbers: unit prices and litres carry one
// decimal place and are held as tenths (1,650.5 won a litre is 16505), amounts are
// whole won. Results round half away from zero, so 2.3 l at 1,505 won is 3,462 won
// (a floating-point product, 3461.4999..., would give 3,461).
namespace fuel {

// Litres (tenths) bought for an amount at a unit price; 0 when the price is 0.
qint64 LitresFor(qint64 amountWon, qint64 priceTenths);
// The amount (won) of litres at a unit price; 0 when the price is 0.
qint64 AmountFor(qint64 litresTenths, qint64 priceTenths);

// The largest unit price and quantity the window takes (99,999.9): a figure above
// them is a typing slip, not a filling.
constexpr qint64 MaxTenths = 999999;

} // namespace fuel
