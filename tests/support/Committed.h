#pragma once

#include "platform/db/Connection.h"

#include <type_traits>
#include <utility>

namespace qz::test {

// Runs a record module's write in a transaction of its own and commits it, as a
// window's guarded save does (the writes refuse to run without one); returns what the
// write returns.
template <class Write>
auto committed(qz::db::Connection &conn, Write &&write) {
    qz::db::Transaction t(conn);
    if constexpr (std::is_void_v<decltype(write())>) {
        std::forward<Write>(write)();
        t.commit();
    } else {
        auto out = std::forward<Write>(write)();
        t.commit();
        return out;
    }
}

} // namespace qz::test
