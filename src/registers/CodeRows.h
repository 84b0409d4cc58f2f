#pragma once

#include "platform/db/RowVersion.h"

#include <QList>
#include <QString>

namespace qz::db {
class Connection;
}

// Writing the small code lists (work time classes, repair contents, expense and
// payment items, repair shops, filling stations, fuel prices). Other tables store a
// chosen name as text, so a change or a delete here leaves the rows that carry the
// old name as they are. The functions here write inside the caller's transaction and
// say what happened; CodeRowActions.h runs them for the windows, with the messages
// and checks they share.

// One code-list table. Table and column names come from the windows' constants only.
struct CodeTable {
    QString table;        // "CarGubun"
    QString nameColumn;   // "GUBUN": each name once
    QString keyColumn;    // the row's key: "AUTOINC" (assigned by the database) or the name column
};

// A further column written with the name: a text, or a decimal written as plain
// text ("1650.5"), which the database takes into a NUMERIC column exactly.
struct CodeColumn {
    QString column;
    QString value;
};

struct CodeSave {
    QString name;             // trimmed by the caller
    QList<CodeColumn> others;
    // Empty: a new row. Otherwise the key of the row loaded into the window, the
    // only row a change may write.
    QString loadedKey;
    QString failMessage;      // a refused name (duplicate) and any database error
    QString lostMessage;      // the connection was gone
};

// What a write came to: the key of the row written, or why nothing may stay written.
struct CodeRowWrite {
    QString key;       // empty when refused
    QString refusal;   // Korean, for the user: the fail message (a name another row holds, or a
                       // change that met more than one row of an older database), or the row gone
    qz::db::RowVersion version;   // the state the write gave the row, for the window's next save of it
};

// Adds or changes one row inside the caller's transaction; a change writes the row
// save.loadedKey over the row as it was loaded (`loaded`; not known for a new row).
// A name that another row holds already (trailing blanks do not count) is refused; a
// change must write exactly one row. After a refusal the caller rolls its transaction
// back. Throws the database's error, and qz::db::ClaimLoadedRow's refusal when another
// PC changed the loaded row since (nothing written).
CodeRowWrite WriteCodeRow(qz::db::Connection &conn, const CodeTable &table, const CodeSave &save,
                          qz::db::RowVersion loaded);

// Deletes the row of the key, shown in the state `shown`, inside the caller's
// transaction. False when not exactly one row had it (the caller rolls back then);
// refused as above when it changed since it was shown.
bool RemoveCodeRow(qz::db::Connection &conn, const CodeTable &table, const QString &key, qz::db::RowVersion shown);
