#pragma once

class QWidget;

namespace qz::db {
class Connection;
}

// Every column that holds a client's name takes this many bytes: a name of 40
// bytes grows when the spreadsheet import writes each "㈜" (2 bytes in CP949) as
// "(주)" (4 bytes), and it must be stored whole wherever it is copied.
constexpr int kClientNameBytes = 80;

// Widens the client-name columns of an older database (the clients' names, the
// dispatch rows', the ledgers' and the tax invoices' recipient) to
// kClientNameBytes. A unique key on such a column is dropped and made again
// around the change, in the same transaction. A failed table is rolled back and
// reported; false then. Tables the database does not have yet are left alone.
bool EnsureClientNameWidths(qz::db::Connection &conn, QWidget *parent);
