#pragma once

namespace qz::db {

// What gives a query its statement (Query, Connection::executeRaw, BoundSql, and the
// row-version reads and claims that put a table's name into theirs) and the engine's
// handles (Connection::attachment). Only the data layer and the data libraries
// can name it: this folder is on their include path alone (the row writers' floor
// carries it to them), so a window, a panel, a report layout or the kit cannot run a
// statement of its own; it reads its rows from the queries and statements its data
// library made for it. The functions take it by value: elsewhere it is only declared,
// and a class only declared cannot be passed, however it was come by.
class StatementKey {
public:
    constexpr StatementKey() = default;
};

inline constexpr StatementKey kStatementKey{};

} // namespace qz::db
