// A write statement kept in a namespace beside the window.
#pragma once
namespace ClientSql {
inline const QString kDelete = QStringLiteral("delete from Business where CustNo=:K");
}
