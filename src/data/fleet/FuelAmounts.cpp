#include "data/fleet/FuelAmounts.h"


namespace fuel {

namespace {

// n / d rounded half away from zero; d > 0. The products of the window's figures
// stay far below the range of 64 bits, the intermediate is wider all the same.
qint64 divideRounded(__int128 n, __int128 d) {
    const bool negative = n < 0;
    const __int128 m = negative ? -n : n;
    const __int128 q = (m + d / 2) / d;
    return qint64(negative ? -q : q);
}

} // namespace

qint64 LitresFor(qint64 amountWon, qint64 priceTenths) {
    if (priceTenths == 0) return 0;
    // litres = amount / (price / 10); in tenths: amount * 100 / priceTenths.
    const __int128 n = __int128(amountWon) * 100;
    return priceTenths < 0 ? divideRounded(-n, -__int128(priceTenths)) : divideRounded(n, priceTenths);
}

qint64 AmountFor(qint64 litresTenths, qint64 priceTenths) {
    if (priceTenths == 0) return 0;
    return divideRounded(__int128(litresTenths) * priceTenths, 100);
}

} // namespace fuel
