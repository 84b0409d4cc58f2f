#pragma once

namespace qz::db {
class Connection;
}

// Asks the database for the one row of ComUser ("select comname from comuser"): the
// check every window makes of its link before it goes on. Throws the database's
// error when the link does not answer; the caller decides whether to reconnect.
void ProbeDatabase(qz::db::Connection &conn);
