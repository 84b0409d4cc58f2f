#pragma once

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
}

// The status board's row (table CarMemo): one notice text every user reads and edits,
// the row with the lowest key (SEQ_ID). Its text is stored with CR LF line breaks and
// given with "\n" ones.

struct BoardText {
    qint64 key = 0;
    QString text;
};

// The board as stored; nothing when the table has no row.
std::optional<BoardText> ReadBoard(qz::db::Connection &conn);
// Adds the board to a table without one; returns its key.
qint64 AddBoard(qz::db::Connection &conn, const QString &text);
// Writes the text over the board's row `key`; false when it is gone.
bool ChangeBoard(qz::db::Connection &conn, qint64 key, const QString &text);
