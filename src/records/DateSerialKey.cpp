#include "records/DateSerialKey.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kLastSerial = 99999;
// Two PCs rarely add more than a handful of rows in the same instant; the bound only
// keeps a fault elsewhere from looping for ever.
constexpr int kAttempts = 200;

QString refusalContext() { return qz::db::DbError::DateKeyRefusal(); }

QString checkedName(const QString &name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw qz::db::DbError(QStringLiteral("일련번호를 만들 테이블이나 항목 이름이 올바르지 않습니다: %1").arg(name), 0, 0,
                              refusalContext());
    return name.toUpper();
}

QString dateText(const QDate &date) {
    if (!date.isValid())
        throw qz::db::DbError(QStringLiteral("일련번호를 만들 날짜가 올바르지 않습니다."), 0, 0, refusalContext());
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Largest serial stored under the date, 0 when none.
int lastSerial(qz::db::Connection &conn, const QString &table, const QString &column, const QString &day) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select max(%1) from %2 where %1 >= :lo and %1 <= :hi").arg(column, table));
    q.bind(QStringLiteral("lo"), day + QStringLiteral("-00001"));
    q.bind(QStringLiteral("hi"), day + QStringLiteral("-99999"));
    q.open();
    const QString max = q.isEmpty() ? QString() : q.field(0).asText().trimmed();
    if (max.isEmpty()) return 0;
    return max.mid(11, 5).toInt();   // characters 12 to 16: the serial
}

QString keyOf(const QString &day, int serial) {
    if (serial > kLastSerial)
        throw qz::db::DbError(QStringLiteral("%1 에 쓸 수 있는 일련번호(99999)를 모두 사용하였습니다.").arg(day), 0, 0,
                              refusalContext());
    return day + QLatin1Char('-') + QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
}

// Names of the unique indexes that hold exactly the key column, and of the key
// constraints built on them: what the engine names in a unique violation. Keys
// declared without a name of their own (older databases) are INTEG_n on RDB$PRIMARYn.
QStringList keyIndexNames(qz::db::Connection &conn, const QString &table, const QString &column) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "select trim(i.RDB$INDEX_NAME), trim(coalesce(c.RDB$CONSTRAINT_NAME, '')) "
        "from RDB$INDICES i "
        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where i.RDB$RELATION_NAME = :t and i.RDB$UNIQUE_FLAG = 1 and i.RDB$SEGMENT_COUNT = 1 "
        "and trim(s.RDB$FIELD_NAME) = :c"));
    q.bind(QStringLiteral("t"), table).bind(QStringLiteral("c"), column);
    q.open();
    QStringList names;
    for (int r = 0; r < q.rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            const QString n = q.at(r, c).asText().trimmed();
            if (!n.isEmpty()) names << n;
        }
    return names;
}

// The engine's own unique violation naming one of the key's constraints or indexes.
// Its message is not searched: a duplicate name quoted there could look like a key.
bool isKeyClash(const qz::db::DbError &e, const QStringList &keyIndexes) {
    return e.isUniqueViolation() && keyIndexes.contains(e.violatedKey(), Qt::CaseInsensitive);
}

} // namespace

QString DateSerialKey(const QDate &date, int serial) { return keyOf(dateText(date), serial); }

QString NextDateSerialKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn,
                          const QDate &date) {
    const QString day = dateText(date);
    return keyOf(day, lastSerial(conn, checkedName(table), checkedName(keyColumn), day) + 1);
}

namespace {

// Writes under the next free key of one scheme: `last` reads the largest serial
// stored, `keyOf` makes the key of a serial.
QString writeWithRetry(qz::db::Connection &conn, const QString &t, const QString &c,
                       const std::function<int()> &last, const std::function<QString(int)> &keyOf,
                       const std::function<void(const QString &key)> &write) {
    qz::db::RequireTransaction(conn, "WriteWithDateSerialKey");
    const QStringList keyIndexes = keyIndexNames(conn, t, c);
    if (keyIndexes.isEmpty())
        throw qz::db::DbError(QStringLiteral("%1.%2 에 고유 색인이 없어 일련번호가 겹칠 수 있습니다.").arg(t, c), 0, 0,
                              refusalContext());

    int serial = last() + 1;
    for (int attempt = 1;; ++attempt) {
        const QString key = keyOf(serial);
        try {
            write(key);
            return key;
        } catch (const qz::db::DbError &e) {
            if (!isKeyClash(e, keyIndexes) || attempt >= kAttempts) throw;
        }
        // A row added by another PC and not yet committed stays out of sight, so the
        // stored maximum alone could give the same key again.
        serial = std::max(serial + 1, last() + 1);
    }
}

// Largest count stored after the day's text, -1 when none (the first count is 0).
int lastCount(qz::db::Connection &conn, const QString &table, const QString &column, const QString &day) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select %1 from %2 where %1 starting with :day").arg(column, table));
    q.bind(QStringLiteral("day"), day);
    q.open();
    int last = -1;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString rest = q.at(r, 0).asText().trimmed().mid(day.size());
        bool number = !rest.isEmpty() && rest.size() <= 9;
        for (const QChar ch : rest) number = number && ch >= u'0' && ch <= u'9';
        if (number) last = std::max(last, rest.toInt());
    }
    return last;
}

QString countKeyOf(const QString &day, int count) {
    if (count > kLastSerial)
        throw qz::db::DbError(QStringLiteral("%1 에 쓸 수 있는 일련번호(99999)를 모두 사용하였습니다.").arg(day), 0, 0,
                              refusalContext());
    return day + QString::number(count);
}

QString checkedDay(const QString &day) {
    if (!qz::db::parseDateText(day).isValid())
        throw qz::db::DbError(QStringLiteral("일련번호를 만들 날짜가 올바르지 않습니다."), 0, 0, refusalContext());
    return day;
}

} // namespace

QString WriteWithDateSerialKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn,
                               const QDate &date, const std::function<void(const QString &key)> &write,
                               const QList<KeyColumn> &alsoAbove) {
    const QString t = checkedName(table), c = checkedName(keyColumn), day = dateText(date);
    QList<KeyColumn> others;
    for (const KeyColumn &k : alsoAbove) others.append({checkedName(k.table), checkedName(k.column)});
    // The largest serial of the day in the key column and in every column the keys must stay above.
    const auto highest = [&] {
        int serial = lastSerial(conn, t, c, day);
        for (const KeyColumn &k : others) serial = std::max(serial, lastSerial(conn, k.table, k.column, day));
        return serial;
    };
    return writeWithRetry(conn, t, c, highest, [&](int serial) { return keyOf(day, serial); }, write);
}

QString NextDateCountKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QString &day) {
    const QString d = checkedDay(day);
    return countKeyOf(d, lastCount(conn, checkedName(table), checkedName(keyColumn), d) + 1);
}

QString WriteWithDateCountKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn,
                              const QString &day, const std::function<void(const QString &key)> &write) {
    const QString t = checkedName(table), c = checkedName(keyColumn), d = checkedDay(day);
    return writeWithRetry(
        conn, t, c, [&] { return lastCount(conn, t, c, d); }, [&](int count) { return countKeyOf(d, count); }, write);
}

bool HasUniqueKeyIndex(qz::db::Connection &conn, const QString &table, const QString &keyColumn) {
    return !keyIndexNames(conn, checkedName(table), checkedName(keyColumn)).isEmpty();
}
