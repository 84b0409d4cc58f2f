#pragma once

// The data libraries' key, defined by the windows of the batch themselves.
namespace qz::db {
class StatementKey {};
} // namespace qz::db
