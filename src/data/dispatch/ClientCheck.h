#pragma once

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
}

// The dispatch windows save only client names registered in BUSINESS, and with
// the client's code as registered, whatever code the entry fields held. Returns
// the code (CUSTNO) of the trimmed name, or nothing when no client has that name.
std::optional<QString> RegisteredClientCode(qz::db::Connection &conn, const QString &clientName);
