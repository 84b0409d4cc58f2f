#pragma once
// A statement kept in a constant of a window's header.
inline const QString kPurgeLog = QString::fromLatin1("delete from CarMileLog");
