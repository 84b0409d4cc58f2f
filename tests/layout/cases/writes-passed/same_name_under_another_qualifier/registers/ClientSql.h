// A record module's statement, and a key code of the same name elsewhere.
#pragma once
namespace ClientSql {
inline const QString kDelete = QStringLiteral("delete from Business where CustNo=:K");
}
