#pragma once

namespace qz::db {
class Query;
} // namespace qz::db

// The change log of dispatch rows (table CarMileLog; this program writes none): every
// entry, the latest first. A database without the table fails with the engine's
// "table unknown" error.
void ReadCarMileLogList(qz::db::Query &q);
