// A write statement kept in a constant initialised with braces.
#pragma once
inline const QString kDeleteClient{QStringLiteral("delete from Business where CustNo=:K")};
