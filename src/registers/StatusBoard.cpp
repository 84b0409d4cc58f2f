/*
 * Reads and writes the one board text of table CarMemo, keeping "\n" breaks in memory and CR/LF
 * breaks in the table. StoreBoard updates the row whose positive key ReadBoard returned, or else
 * inserts a row and returns its new SEQ_ID.
 */
#include "registers/StatusBoard.h"

#include "platform/db/Query.h"

std::optional<BoardText> ReadBoard(qz::db::Connection &conn) {
    // Only the first row counts, should a database hold more than one.
    qz::db::Query q(conn, QStringLiteral("select first 1 SEQ_ID, CarMent from CarMemo order by SEQ_ID"));
    q.open();
    if (q.isEmpty()) return std::nullopt;
    BoardText b;
    b.key = q.field(QStringLiteral("SEQ_ID")).asInt();
    b.text = q.field(QStringLiteral("CARMENT")).asText();
    // CR/LF is replaced first, so "a\r\nb" becomes "a\nb"; replacing lone CRs first would give
    // "a\n\nb".
    b.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return b;
}

qint64 StoreBoard(qz::db::Connection &conn, qint64 key, const QString &text) {
    // Stored with the line breaks of the program it came from.
    QString stored = text;
    stored.replace(u'\n', QStringLiteral("\r\n"));
    // A key of zero or less means no row was read, so a new one is inserted.
    if (key > 0) {
        qz::db::Query q(conn, QStringLiteral("update CarMemo set CarMent=:TEXT where SEQ_ID=:KEY"));
        q.bindBlobText(QStringLiteral("TEXT"), stored);
        q.bindInt(QStringLiteral("KEY"), key);
        q.exec();
        return key;
    }
    qz::db::Query q(conn, QStringLiteral("insert into CarMemo (CarMent) values (:TEXT) returning SEQ_ID"));
    q.bindBlobText(QStringLiteral("TEXT"), stored);
    q.exec();
    return q.field(QStringLiteral("SEQ_ID")).asInt();
}
