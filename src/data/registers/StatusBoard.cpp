/*
 * Reads and writes the one notice text kept in CarMemo. ReadBoard takes the lowest-keyed row and
 * turns stored CR LF or lone CR breaks into "\n". AddBoard and ChangeBoard pass the text through
 * storedText to turn each "\n" back into CR LF.
 */
#include "data/registers/StatusBoard.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

std::optional<BoardText> ReadBoard(qz::db::Connection &conn) {
    // Only the first row counts, should a database hold more than one.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 1 SEQ_ID, CarMent from CarMemo order by SEQ_ID"));
    q.open();
    if (q.isEmpty()) return std::nullopt;
    BoardText b;
    b.key = q.field(QStringLiteral("SEQ_ID")).asInt();
    b.text = q.field(QStringLiteral("CARMENT")).asText();
    // CR LF is replaced first; replacing lone CR first would turn each CR LF into two breaks. For
    // example, "a\r\nb\rc" becomes "a\nb\nc".
    b.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return b;
}

namespace {

// Stored with the line breaks of the program it came from.
QString storedText(const QString &text) {
    QString stored = text;
    // Text from ReadBoard holds only "\n", so each break becomes exactly one CR LF.
    stored.replace(u'\n', QStringLiteral("\r\n"));
    return stored;
}

} // namespace

qint64 AddBoard(qz::db::Connection &conn, const QString &text) {
    // The RETURNING clause yields the new SEQ_ID from the same statement that inserts the row.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into CarMemo (CarMent) values (:TEXT) returning SEQ_ID"));
    q.bindBlobText(QStringLiteral("TEXT"), storedText(text));
    q.exec();
    return q.field(QStringLiteral("SEQ_ID")).asInt();
}

bool ChangeBoard(qz::db::Connection &conn, qint64 key, const QString &text) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("update CarMemo set CarMent=:TEXT where SEQ_ID=:KEY"));
    q.bindBlobText(QStringLiteral("TEXT"), storedText(text));
    q.bindInt(QStringLiteral("KEY"), key);
    // Zero rows updated means the key no longer exists.
    return q.exec() > 0;
}
