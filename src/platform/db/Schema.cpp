/*
 * Turns the schema script built into the program as a Qt resource into a live database, and
 * answers catalogue questions about tables and columns. script() reads the text, statements()
 * splits it while stepping over quotes and comments with the scan helpers and honouring SET TERM,
 * and apply() runs each piece through the connection. createDatabase() needs this order: make the
 * file, reconnect the given connection to it, then apply the script. columnExists(), columnBytes()
 * and tableExists() query the engine's RDB$ tables by upper-cased name, and triggerWrites() is a
 * fixed table map.
 */
#include "platform/db/Schema.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlScan.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QFile>
#include <algorithm>

// Q_INIT_RESOURCE declares a function, so it has to be expanded outside the qz::db namespace; this
// wrapper lets script() call it from inside.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace qz::db {

QString Schema::script() {
    initSchemaResource();
    QFile f(QStringLiteral(":/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("데이터베이스 구성 파일(schema.sql)을 읽을 수 없습니다."));
    return QString::fromUtf8(f.readAll());
}

QStringList Schema::statements(const QString &script) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty()) out << s;
        cur.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        // "SET TERM" is a client command: it only changes how statements end here.
        if (cur.trimmed().isEmpty() && script.mid(i, 8).compare(QLatin1String("SET TERM"), Qt::CaseInsensitive) == 0) {
            qsizetype end = script.indexOf(term, i + 8);
            if (end < 0) end = n;
            const QString next = script.mid(i + 8, end - i - 8).trimmed();
            i = end < n ? end + term.size() : n;
            // An empty terminator would match everywhere, so it falls back to ";".
            term = next.isEmpty() ? QStringLiteral(";") : next;
            cur.clear();
            continue;
        }
        if (scan::isQuote(c)) {
            const qsizetype j = scan::pastQuoted(script, i);
            cur += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (scan::startsLineComment(script, i)) {
            // The comment and its line break are dropped, and one newline is kept so that the
            // words on either side stay apart.
            i = std::min(scan::lineCommentEnd(script, i) + 1, n);
            cur += QLatin1Char('\n');
            continue;
        }
        if (scan::startsBlockComment(script, i)) {
            i = scan::pastBlockComment(script, i);
            cur += QLatin1Char(' ');
            continue;
        }
        // Quotes and comments were handled above, so a terminator inside them never ends a
        // statement.
        if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    // A last statement without a terminator still counts; flush() drops pieces that are blank
    // after trimming.
    flush();
    return out;
}

void Schema::apply(Connection &conn, StatementKey key, const QString &script) {
    for (const QString &stmt : statements(script)) {
        // Statements are already trimmed, so "COMMIT" and "COMMIT WORK" are both caught by the
        // prefix.
        const QString upper = stmt.left(12).toUpper();
        if (upper.startsWith(QLatin1String("COMMIT"))) continue;   // each statement commits by itself
        conn.executeRaw(key, stmt);
    }
}

void Schema::createDatabase(Connection &conn, const ConnectionParams &params, bool forcedWrites) {
    Connection::createDatabase(params, forcedWrites);
    conn.disconnect();
    conn.setParams(params);
    // Reconnects with the new parameters so the script runs on the new file, not on whatever
    // database the connection had open.
    conn.connect();
    apply(conn, kStatementKey, script());
}

bool Schema::columnExists(Connection &conn, const QString &table, const QString &column) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where "
                                 "upper(RDB$RELATION_NAME)=:T and upper(trim(RDB$FIELD_NAME))=:F"));
    q.bind(QStringLiteral("T"), table.toUpper());
    q.bind(QStringLiteral("F"), column.toUpper());
    q.open();
    return !q.isEmpty();
}

} // namespace qz::db

namespace qz::db {

int Schema::columnBytes(Connection &conn, const QString &table, const QString &column) {
    // Character set NONE counts one byte a position; 14 and 37 are CHAR and VARCHAR.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select F.RDB$FIELD_LENGTH, F.RDB$FIELD_TYPE from RDB$RELATION_FIELDS R "
                                 "join RDB$FIELDS F on F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE where "
                                 "upper(R.RDB$RELATION_NAME)=:T and upper(trim(R.RDB$FIELD_NAME))=:F"));
    q.bind(QStringLiteral("T"), table.toUpper());
    q.bind(QStringLiteral("F"), column.toUpper());
    q.open();
    // No row means no such column.
    if (q.isEmpty()) return -1;
    const qint64 type = q.field(1).asInt();
    if (type != 14 && type != 37) return -1;
    // For CHAR and VARCHAR, RDB$FIELD_LENGTH is the byte width.
    return int(q.field(0).asInt());
}

bool Schema::tableExists(Connection &conn, const QString &table) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select 1 from RDB$RELATIONS where upper(trim(RDB$RELATION_NAME))=:T"));
    q.bind(QStringLiteral("T"), table.toUpper());
    q.open();
    return !q.isEmpty();
}

QHash<QString, QStringList> Schema::triggerWrites() {
    // Key: the table a statement names; value: the tables its triggers write as well.
    return {{QStringLiteral("BOHEOM"), {QStringLiteral("NABBUKEUM")}}};
}

} // namespace qz::db
