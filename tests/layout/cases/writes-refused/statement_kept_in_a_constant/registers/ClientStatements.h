// A write statement kept beside the window, out of its file.
#pragma once
inline const QString kDeleteClient = QStringLiteral("delete from Business where CustNo=:K");
