#pragma once

#include <QList>
#include <QString>

class QWidget;

// Writing the small code lists (work time classes, repair contents, expense and
// payment items, repair shops, filling stations, fuel prices), with the checks and
// messages their windows share. Other tables store a chosen name as text, so a
// change or a delete here leaves the rows that carry the old name as they are.
//
// Every save and delete runs in one transaction; the windows that offer the list
// hear of the commit as of any other (qz::ui::TableWatch).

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

// Adds or changes one row. A name that another row holds already (trailing blanks do
// not count) is refused with the fail message; a change must write exactly one row.
// Returns the key of the row written, or an empty text after a message.
QString SaveCodeRow(QWidget *parent, const CodeTable &table, const CodeSave &save);

// Deletes the row of the key. False, after a message, when nothing was deleted.
bool DeleteCodeRow(QWidget *parent, const CodeTable &table, const QString &key, const QString &lostMessage);
