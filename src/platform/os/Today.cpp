/*
 * today() and now() come from a fixed moment while a FixedToday lives; each one restores the
 * moment before it, so nested ones unwind in order.
 */
#include "platform/os/Today.h"

namespace qz::os {

namespace {
// Invalid: the machine's clock.
QDateTime g_fixed;
} // namespace

QDate today() { return g_fixed.isValid() ? g_fixed.date() : QDate::currentDate(); }

QDateTime now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }

FixedToday::FixedToday(const QDate &day, const QTime &time) : m_before(g_fixed) { g_fixed = QDateTime(day, time); }

FixedToday::~FixedToday() { g_fixed = m_before; }

} // namespace qz::os
