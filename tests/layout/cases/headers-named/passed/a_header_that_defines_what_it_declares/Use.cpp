/*
 * Computes Use::width from a Key and a doubled width, both made once at file scope.
 */
#include "Use.h"

namespace {

const Key kKey = Key::make();
const int kTwice = twice(kWidth);

} // namespace

int Use::width() const {
    const Span span{0, kKey.width()};
    // Here span.to is 160 and kTwice is 160, since both are twice(80), so the result is 320.
    return span.to + kTwice;
}
