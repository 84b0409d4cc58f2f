#include "platform/db/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/FbApi.h"
#include "platform/db/SqlScan.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ibase.h>

using namespace Firebird;

namespace qz::db {

struct Query::Impl {
    // The statement as setSql() was given it, and as it is prepared.
    QString sql;
    QByteArray sqlBytes;                  // text with positional markers, CP949
    std::vector<QString> positional;      // parameter name of each marker, upper case
    IStatement *stmt = nullptr;
    unsigned generation = 0;
    unsigned stmtType = 0;
    // From the text: a SELECT (or WITH ... SELECT) that locks no rows, and an
    // UPDATE or DELETE (whose RETURNING hands back a row of NULLs when nothing matched).
    bool textOnlyReads = false;
    bool updatesOrDeletes = false;
    scan::WriteTarget target;             // what the statement writes, told to the connection
    IMessageMetadata *outMeta = nullptr;
    std::vector<unsigned char> outBuf;    // the message, and CopySlack bytes past it
    std::vector<QByteArray> blobs;        // the current row's BLOB contents, in column order
    size_t blobBytes = 0;
    std::vector<QueryWatcher *> watchers;
};

namespace {

// Short values are copied in one move of this many bytes, which may reach past
// the value: the fetch buffer and each row's room have this much to spare.
constexpr size_t CopySlack = 64;

inline char *copyValue(char *w, const char *v, size_t n) {
    if (n <= CopySlack) std::memcpy(w, v, CopySlack);
    else std::memcpy(w, v, n);
    return w + n;
}

// Every how many rows the packing is timed for FetchPhases.
constexpr unsigned PackSample = 8;

qint64 nsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t).count();
}

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

template <typename T>
T readAt(const char *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

QString dateText(ISC_DATE d) {
    unsigned y, m, dd;
    fb::util()->decodeDate(d, &y, &m, &dd);
    return QString::asprintf("%04u-%02u-%02u", y, m, dd);
}

QString timeText(ISC_TIME t) {
    unsigned h, mi, s, f;
    fb::util()->decodeTime(t, &h, &mi, &s, &f);
    return QString::asprintf("%02u:%02u:%02u", h, mi, s);
}

// Scaled integer as exact decimal text ("12.50", "-3").
QString scaledText(qint64 v, int scale) {
    if (scale >= 0) {
        QString s = QString::number(v);
        if (scale > 0 && v != 0) s += QString(scale, QLatin1Char('0'));
        return s;
    }
    const int digits = -scale;
    const bool neg = v < 0;
    QString s = QString::number(neg ? -(quint64)v : (quint64)v);
    while (s.size() <= digits) s.prepend(QLatin1Char('0'));
    s.insert(s.size() - digits, QLatin1Char('.'));
    // The program's amounts are whole won: drop a zero fraction so they read as integers.
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return neg ? QLatin1Char('-') + s : s;
}

qint64 pow10(int n) {
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// Whole units of a scaled integer, rounded half away from zero.
qint64 roundScaled(qint64 v, int scale) {
    if (scale >= 0) return v * pow10(scale);
    const qint64 p = pow10(-scale);
    const qint64 q = v / p, r = v % p;
    if (2 * (r < 0 ? -r : r) >= p) return v < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

// A pattern (LIKE, CONTAINING, STARTING WITH) is compared, never stored. The engine
// would give its marker the column's width and refuse "%text%" for a text that
// fills the column; cast, the marker takes any text the layer accepts.
bool comparesPattern(const QString &word, const QString &before) {
    return word == QLatin1String("LIKE") || word == QLatin1String("CONTAINING")
           || (word == QLatin1String("WITH") && before == QLatin1String("STARTING"));
}

QString convertNamedParams(const QString &sql, std::vector<QString> &names) {
    names.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    // The last two words outside quotes and comments; anything else between a word
    // and a marker (an operator, a bracket) forgets them.
    QString word, before;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (scan::isQuote(c)) {
            const qsizetype j = scan::pastQuoted(sql, i);
            out += sql.mid(i, j - i);
            i = j;
        } else if (scan::startsLineComment(sql, i)) {
            const qsizetype j = scan::lineCommentEnd(sql, i);
            out += sql.mid(i, j - i);
            i = j;
        } else if (scan::startsBlockComment(sql, i)) {
            const qsizetype j = scan::pastBlockComment(sql, i);
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j))) ++j;
            names.push_back(sql.mid(i + 1, j - i - 1).toUpper());
            if (comparesPattern(word, before))
                out += QStringLiteral("CAST(? AS VARCHAR(%1))").arg(Query::MaxTextParamBytes);
            else out += QLatin1Char('?');
            word.clear();
            before.clear();
            i = j;
        } else if (isNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j))) ++j;
            before = word;
            word = sql.mid(i, j - i).toUpper();
            out += sql.mid(i, j - i);
            i = j;
        } else {
            if (!c.isSpace()) {
                word.clear();
                before.clear();
            }
            out += c;
            ++i;
        }
    }
    return out;
}

// ---- Field ----

QString Field::name() const { return m_q->fieldName(m_col); }

bool Field::isNull() const { return m_q->cell(m_row, m_col) == nullptr; }

QString Field::asText() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return QString();
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    switch (c.kind) {
    case Query::Kind::Text: return Cp949::decode(p + 2, readAt<quint16>(p));
    case Query::Kind::Blob: return Cp949::decode(p + 4, readAt<quint32>(p));
    case Query::Kind::Int: return scaledText(readAt<qint64>(p), c.scale);
    case Query::Kind::Double: return QString::number(readAt<double>(p), 'g', 15);
    case Query::Kind::Date: return dateText(readAt<ISC_DATE>(p));
    case Query::Kind::Time: return timeText(readAt<ISC_TIME>(p));
    case Query::Kind::Timestamp:
        return dateText(readAt<ISC_DATE>(p)) + QLatin1Char(' ') + timeText(readAt<ISC_TIME>(p + 4));
    case Query::Kind::Bool: return *p ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

qint64 Field::asInt() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return 0;
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    switch (c.kind) {
    case Query::Kind::Int: {
        const qint64 v = readAt<qint64>(p);
        if (c.scale >= 0) return v * pow10(c.scale);
        return v / pow10(-c.scale);   // truncation, as an integer read of a decimal
    }
    case Query::Kind::Double: return qint64(readAt<double>(p));
    case Query::Kind::Bool: return *p ? 1 : 0;
    default: {
        bool ok = false;
        const qint64 v = asText().trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    }
}

qint64 Field::asMoney() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return 0;
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    switch (c.kind) {
    case Query::Kind::Int: return roundScaled(readAt<qint64>(p), c.scale);
    case Query::Kind::Double: return qint64(std::llround(readAt<double>(p)));
    default: {
        bool ok = false;
        const double v = asText().trimmed().toDouble(&ok);
        return ok ? qint64(std::llround(v)) : 0;
    }
    }
}

qint64 Field::asHundredths() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return 0;
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    switch (c.kind) {
    case Query::Kind::Int: return roundScaled(readAt<qint64>(p), c.scale + 2);
    case Query::Kind::Double: return qint64(std::llround(readAt<double>(p) * 100));
    default: {
        bool ok = false;
        const double v = asText().trimmed().toDouble(&ok);
        return ok ? qint64(std::llround(v * 100)) : 0;
    }
    }
}

double Field::asDouble() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return 0;
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    switch (c.kind) {
    case Query::Kind::Int: return double(readAt<qint64>(p)) / std::pow(10.0, -c.scale);
    case Query::Kind::Double: return readAt<double>(p);
    case Query::Kind::Bool: return *p ? 1 : 0;
    default: return asText().trimmed().toDouble();
    }
}

QString Field::asDateText() const { return asText(); }

QByteArray Field::asBytes() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return QByteArray();
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    if (c.kind == Query::Kind::Text) return QByteArray(p + 2, readAt<quint16>(p));
    if (c.kind == Query::Kind::Blob) return QByteArray(p + 4, qsizetype(readAt<quint32>(p)));
    return Cp949::encode(asText());
}

QVariant Field::asVariant() const {
    const char *p = m_q->cell(m_row, m_col);
    if (!p) return QVariant();
    const Query::Column &c = m_q->m_cols[size_t(m_col)];
    switch (c.kind) {
    case Query::Kind::Int: return c.scale == 0 ? QVariant(readAt<qint64>(p)) : QVariant(asDouble());
    case Query::Kind::Double: return readAt<double>(p);
    case Query::Kind::Bool: return bool(*p);
    case Query::Kind::Blob: return c.blobText ? QVariant(asText()) : QVariant(asBytes());
    default: return asText();
    }
}

// ---- Query ----

Query::Query(Connection &conn) : m_conn(conn), d(std::make_unique<Impl>()) { m_conn.registerQuery(this); }

Query::Query(Connection &conn, StatementKey key, const QString &sql) : Query(conn) { setSql(key, sql); }

Query::~Query() {
    // Whatever shows the rows lets go while they are still there.
    const std::vector<QueryWatcher *> watchers = std::move(d->watchers);
    d->watchers.clear();
    for (QueryWatcher *w : watchers) w->queryDestroyed(this);
    releaseStatement();
    m_conn.unregisterQuery(this);
}

void Query::addWatcher(QueryWatcher *watcher) {
    if (watcher && std::find(d->watchers.begin(), d->watchers.end(), watcher) == d->watchers.end())
        d->watchers.push_back(watcher);
}

void Query::removeWatcher(QueryWatcher *watcher) noexcept {
    d->watchers.erase(std::remove(d->watchers.begin(), d->watchers.end(), watcher), d->watchers.end());
}

void Query::releaseStatement() noexcept {
    if (d->outMeta) {
        d->outMeta->release();
        d->outMeta = nullptr;
    }
    if (d->stmt) {
        try {
            fb::Status st;
            d->stmt->free(&st);
        } catch (const FbException &) {
            d->stmt->release();   // the attachment is gone; only the handle is left
        }
        d->stmt = nullptr;
    }
}

void Query::setSql(StatementKey, const QString &sql) {
    close();
    releaseStatement();
    d->sql = sql;
    static const QRegularExpression firstWord(QStringLiteral("^\\s*(\\w+)"));
    static const QRegularExpression locks(QStringLiteral("\\bWITH\\s+LOCK\\b|\\bFOR\\s+UPDATE\\b"));
    const QString code = scan::codeOnly(sql);
    const QString verb = firstWord.match(code).captured(1);
    d->textOnlyReads = (verb == QLatin1String("SELECT") || verb == QLatin1String("WITH")) && !locks.match(code).hasMatch();
    d->updatesOrDeletes = verb == QLatin1String("UPDATE") || verb == QLatin1String("DELETE");
    d->target = scan::writeTarget(sql);
    const QString converted = convertNamedParams(sql, d->positional);
    d->sqlBytes = Cp949::encode(converted);
    m_params.clear();
}

QString Query::sql() const { return QString(d->sql.constData(), d->sql.size()); }

Query::Param &Query::param(const QString &name) {
    const QString up = name.toUpper();
    for (Param &p : m_params)
        if (p.name == up) return p;
    Param p;
    p.name = up;
    m_params.push_back(p);
    return m_params.back();
}

Query &Query::bind(const QString &name, const QString &text) {
    QByteArray bytes = Cp949::encode(text);   // refuses what CP949 cannot hold, before anything is sent
    // Cutting it would store a different text than the user typed.
    if (bytes.size() > MaxTextParamBytes)
        throw DbError(QStringLiteral("매개변수 :%1 의 글이 너무 깁니다 (%2바이트, 최대 %3바이트).")
                          .arg(name.toUpper()).arg(bytes.size()).arg(MaxTextParamBytes),
                      0, 0, d->sql.left(200));
    Param &p = param(name);
    p.bytes = std::move(bytes);
    p.kind = PKind::Text;
    return *this;
}

Query &Query::bindInt(const QString &name, qint64 value) {
    Param &p = param(name);
    p.kind = PKind::Int;
    p.i = value;
    return *this;
}

Query &Query::bindMoney(const QString &name, qint64 won) { return bindInt(name, won); }

Query &Query::bindDouble(const QString &name, double value) {
    Param &p = param(name);
    p.kind = PKind::Double;
    p.f = value;
    return *this;
}

Query &Query::bindNull(const QString &name) {
    param(name).kind = PKind::Null;
    return *this;
}

Query &Query::bindBlob(const QString &name, const QByteArray &bytes) {
    Param &p = param(name);
    p.kind = bytes.isNull() ? PKind::Null : PKind::Blob;
    p.bytes = bytes;
    p.blobText = false;
    return *this;
}

Query &Query::bindBlobText(const QString &name, const QString &text) {
    Param &p = param(name);
    p.bytes = Cp949::encode(text);
    p.kind = PKind::Blob;
    p.blobText = true;
    return *this;
}

Query &Query::bindVariant(const QString &name, const QVariant &v) {
    if (v.isNull()) return bindNull(name);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool: return bindInt(name, v.toLongLong());
    case QMetaType::Double: return bindDouble(name, v.toDouble());
    case QMetaType::QByteArray: return bindBlob(name, v.toByteArray());
    case QMetaType::QDate: return bind(name, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default: return bind(name, v.toString());
    }
}

void Query::clearParams() { m_params.clear(); }

QStringList Query::paramNames() const {
    QStringList out;
    for (const QString &n : d->positional)
        if (!out.contains(n)) out << n;
    return out;
}

void Query::close() {
    resetRows();
    m_rows.clear();
}

// Forgets the rows but keeps their chunks, for the next fetch of this query.
void Query::resetRows() {
    m_open = false;
    m_rows.rewind();
    m_cachedRow = -1;
    m_row = 0;
}

namespace {

// Bytes a column's value takes in a packed row (after its null byte); a BLOB's
// contents come on top of its length.
size_t packedSize(unsigned type, unsigned length) {
    switch (type) {
    case SQL_TEXT: case SQL_VARYING: return 2 + size_t(length);
    case SQL_TYPE_DATE: case SQL_TYPE_TIME: return 4;
    case SQL_BLOB: return 4;
    case SQL_BOOLEAN: return 1;
    default: return 8;
    }
}

} // namespace

void Query::prepare(ITransaction *tra) {
    if (isPrepared()) return;
    releaseStatement();
    fb::Status st;
    // Held locally until everything is read, so that a failure half-way leaves
    // neither a statement that looks prepared nor a leaked handle.
    fb::Owned<IStatement> stmt(m_conn.attachment(kStatementKey)
                                   ->prepare(&st, tra, unsigned(d->sqlBytes.size()), d->sqlBytes.constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA));
    const unsigned stmtType = stmt->getType(&st);
    fb::Owned<IMessageMetadata> outMeta(stmt->getOutputMetadata(&st));
    size_t maxRow = 0;
    std::vector<Column> cols = describeColumns(outMeta.get(), maxRow);
    d->outBuf.assign(outMeta->getMessageLength(&st) + CopySlack, 0);
    m_cols = std::move(cols);
    m_maxRowBytes = maxRow;
    m_hasBlobs = std::any_of(m_cols.begin(), m_cols.end(), [](const Column &c) { return c.pack == Pack::Blob; });
    m_cachedCells.assign(m_cols.size(), nullptr);
    m_cachedRow = -1;
    d->stmtType = stmtType;
    d->outMeta = outMeta.release();
    d->stmt = stmt.release();
    d->generation = m_conn.generation();
}

bool Query::isPrepared() const { return d->stmt && d->generation == m_conn.generation(); }

// The result's columns as the statement describes them, and how each is packed;
// `maxRow` gets a packed row's size at most, BLOB contents aside.
std::vector<Query::Column> Query::describeColumns(IMessageMetadata *outMeta, size_t &maxRow) const {
    fb::Status st;
    std::vector<Column> cols;
    maxRow = 0;
    const unsigned count = outMeta->getCount(&st);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        const char *alias = outMeta->getAlias(&st, i);
        c.name = QString::fromLatin1(alias ? alias : "").toUpper();
        c.type = outMeta->getType(&st, i);
        c.scale = short(outMeta->getScale(&st, i));
        c.offset = outMeta->getOffset(&st, i);
        c.nullOffset = outMeta->getNullOffset(&st, i);
        c.length = outMeta->getLength(&st, i);
        switch (c.type) {
        case SQL_TEXT: c.kind = Kind::Text; c.pack = Pack::Fixed; c.fixedChar = true; break;
        case SQL_VARYING: c.kind = Kind::Text; c.pack = Pack::Varying; break;
        case SQL_SHORT: c.kind = Kind::Int; c.pack = Pack::Short; break;
        case SQL_LONG: c.kind = Kind::Int; c.pack = Pack::Long; break;
        case SQL_INT64: c.kind = Kind::Int; c.pack = Pack::Wide; break;
        case SQL_FLOAT: c.kind = Kind::Double; c.pack = Pack::Float; break;
        case SQL_DOUBLE: case SQL_D_FLOAT: c.kind = Kind::Double; c.pack = Pack::Wide; break;
        case SQL_TYPE_DATE: c.kind = Kind::Date; c.pack = Pack::Four; break;
        case SQL_TYPE_TIME: c.kind = Kind::Time; c.pack = Pack::Four; break;
        case SQL_TIMESTAMP: c.kind = Kind::Timestamp; c.pack = Pack::Wide; break;
        case SQL_BLOB:
            c.kind = Kind::Blob;
            c.pack = Pack::Blob;
            c.blobText = outMeta->getSubType(&st, i) == 1;
            break;
        case SQL_BOOLEAN: c.kind = Kind::Bool; c.pack = Pack::Bool; break;
        default:
            // Read as empty text it would pass for a value; better to say so at once.
            throw DbError(QStringLiteral("항목 %1 의 자료 형식(%2)은 읽을 수 없습니다.").arg(c.name).arg(c.type), 0, 0,
                          d->sql.left(200));
        }
        maxRow += 1 + packedSize(c.type, c.length);
        cols.push_back(std::move(c));
    }
    return cols;
}

// The input message built from the bound values. Each marker's type is the value's
// own, so the server does the conversion and reports a too-long value as its error.
struct Query::InputMessage {
    IMessageMetadata *meta = nullptr;
    std::vector<unsigned char> buf;
    std::vector<ISC_QUAD> blobIds;   // of the BLOB values, written before the message
    ~InputMessage() { if (meta) meta->release(); }
};

namespace {

ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &bytes) {
    fb::Status st;
    ISC_QUAD id{};
    fb::Owned<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const unsigned chunk = unsigned(std::min<qsizetype>(left, 32768));
        blob->putSegment(&st, chunk, p);
        p += chunk;
        left -= chunk;
    }
    blob->close(&st);   // releases the handle on success
    (void)blob.release();
    return id;
}

QByteArray readBlob(IAttachment *att, ITransaction *tra, ISC_QUAD id) {
    fb::Status st;
    fb::Owned<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) bytes.append(chunk, got);
        else break;
    }
    blob->close(&st);
    (void)blob.release();
    return bytes;
}

} // namespace

qint64 Query::exec() {
    open();
    return m_affected;
}

// Runs the statement in its steps: the values of its markers, the transaction (the
// caller's, or one of its own that commits at the end), the statement prepared, the
// input message, then the rows fetched (a select) or the statement executed, and
// the tables it changed told to the connection.
void Query::open() {
    resetRows();
    m_phases = FetchPhases();
    requireConnection();
    const std::vector<const Param *> values = markerValues();
    ITransaction *tra = m_conn.transaction(kStatementKey);
    const bool ownTransaction = tra == nullptr;
    try {
        if (ownTransaction) startOwnTransaction(tra);
        else prepare(tra);
        InputMessage in;
        packParams(values, tra, in);
        const bool isSelect = d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd;
        if (!isSelect && m_conn.m_beforeNextWrite) std::exchange(m_conn.m_beforeNextWrite, {})(m_conn);
        if (isSelect) fetchRows(in, tra);
        else executeStatement(in, tra);
        if (ownTransaction) commitOwnTransaction(tra);
        if (!isSelect) tellChanges(ownTransaction);
    } catch (const FbException &e) {
        close();
        if (ownTransaction) fb::abandon(tra);
        // A read that met the server gone marks the connection lost, whoever catches it:
        // the next action opens it again instead of failing on the dead one.
        m_conn.rethrowNoting(e, d->sql.left(200));
    } catch (const std::exception &e) {
        close();
        if (ownTransaction) fb::abandon(tra);
        m_conn.noteError(e);
        throw;
    } catch (...) {
        close();
        if (ownTransaction) fb::abandon(tra);
        throw;
    }
    m_rows.trim();   // chunks this result did not reach serve other queries
    m_open = true;
    m_row = 0;
}

void Query::requireConnection() const {
    if (!m_conn.isConnected())
        throw DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."), 0, 0, d->sql.left(200));
}

// The value of each marker, in the markers' order. Every marker needs a value; a
// missing one is a program error worth a clear text.
std::vector<const Query::Param *> Query::markerValues() const {
    std::vector<const Param *> values;
    values.reserve(d->positional.size());
    for (const QString &n : d->positional) {
        const Param *found = nullptr;
        for (const Param &p : m_params)
            if (p.name == n) { found = &p; break; }
        if (!found || found->kind == PKind::Unset)
            throw DbError(QStringLiteral("매개변수 :%1 의 값이 없습니다.").arg(n), 0, 0, d->sql.left(200));
        values.push_back(found);
    }
    return values;
}

// Without the caller's transaction the statement runs in one of its own, and a
// statement that only reads runs read-only. The server's word on the kind comes with
// the prepare; a read-only transaction prepares anything, and is swapped when the
// statement turns out to write. `tra` holds the transaction as soon as there is one,
// for the caller to abandon on failure.
void Query::startOwnTransaction(ITransaction *&tra) {
    const bool prepared = isPrepared();
    const auto onlyReads = [this] { return d->textOnlyReads && d->stmtType == isc_info_sql_stmt_select; };
    tra = m_conn.startAutoTransaction(kStatementKey, prepared ? onlyReads() : d->textOnlyReads);
    prepare(tra);
    if (!prepared && d->textOnlyReads && !onlyReads()) {
        fb::Status st;
        tra->commit(&st);
        tra = nullptr;
        tra = m_conn.startAutoTransaction(kStatementKey, false);
    }
}

void Query::packParams(const std::vector<const Param *> &values, ITransaction *tra, InputMessage &in) {
    if (values.empty()) return;
    describeParams(values, tra, in);
    fillParams(values, in);
}

// The input message's layout: each marker typed as its value. BLOB values are written
// first, in the statement's transaction; their ids go into the message.
void Query::describeParams(const std::vector<const Param *> &values, ITransaction *tra, InputMessage &in) {
    fb::Status st;
    in.blobIds.assign(values.size(), ISC_QUAD{});
    fb::Owned<IMetadataBuilder> b(fb::master()->getMetadataBuilder(&st, unsigned(values.size())));
    for (size_t i = 0; i < values.size(); ++i) {
        const Param &p = *values[i];
        const unsigned idx = unsigned(i);
        switch (p.kind) {
        case PKind::Null:
        case PKind::Unset:
            b->setType(&st, idx, SQL_VARYING + 1);
            b->setLength(&st, idx, 1);
            b->setCharSet(&st, idx, 0 /* NONE */);
            break;
        case PKind::Text:
            b->setType(&st, idx, SQL_VARYING + 1);
            b->setLength(&st, idx, unsigned(std::max<qsizetype>(1, p.bytes.size())));
            b->setCharSet(&st, idx, 0 /* NONE */);
            break;
        case PKind::Int:
            b->setType(&st, idx, SQL_INT64 + 1);
            b->setScale(&st, idx, 0);
            break;
        case PKind::Double:
            b->setType(&st, idx, SQL_DOUBLE + 1);
            break;
        case PKind::Blob:
            b->setType(&st, idx, SQL_BLOB + 1);
            b->setSubType(&st, idx, p.blobText ? 1 : 0);
            in.blobIds[i] = writeBlob(m_conn.attachment(kStatementKey), tra, p.bytes);
            break;
        }
    }
    in.meta = b->getMetadata(&st);
}

// The values copied into the message at the places its layout gives.
void Query::fillParams(const std::vector<const Param *> &values, InputMessage &in) const {
    fb::Status st;
    in.buf.assign(in.meta->getMessageLength(&st), 0);
    unsigned char *base = in.buf.data();
    for (size_t i = 0; i < values.size(); ++i) {
        const Param &p = *values[i];
        const unsigned idx = unsigned(i);
        unsigned char *data = base + in.meta->getOffset(&st, idx);
        auto *nullInd = reinterpret_cast<short *>(base + in.meta->getNullOffset(&st, idx));
        *nullInd = 0;
        switch (p.kind) {
        case PKind::Null:
        case PKind::Unset: *nullInd = -1; break;
        case PKind::Text: {
            const quint16 len = quint16(p.bytes.size());
            std::memcpy(data, &len, 2);
            std::memcpy(data + 2, p.bytes.constData(), len);
            break;
        }
        case PKind::Int: std::memcpy(data, &p.i, 8); break;
        case PKind::Double: std::memcpy(data, &p.f, 8); break;
        case PKind::Blob: std::memcpy(data, &in.blobIds[i], sizeof(ISC_QUAD)); break;
        }
    }
}

// A select's rows, every one fetched and packed into storage, with where the time
// went (FetchPhases).
void Query::fetchRows(InputMessage &in, ITransaction *tra) {
    fb::Status st;
    const auto start = std::chrono::steady_clock::now();
    m_rows.resetCounts();
    qint64 packSampled = 0;
    IResultSet *rs = d->stmt->openCursor(&st, tra, in.meta, in.meta ? in.buf.data() : nullptr, d->outMeta, 0);
    try {
        unsigned char *buf = d->outBuf.data();
        for (unsigned n = 0; rs->fetchNext(&st, buf) == IStatus::RESULT_OK; ++n) {
            if (m_hasBlobs) readBlobs(buf, tra);
            if (n % PackSample != 0) {
                packRow(buf);
                continue;
            }
            const qint64 acquired = m_rows.counts().acquireNs;
            const auto t = std::chrono::steady_clock::now();
            packRow(buf);
            packSampled += nsSince(t) - (m_rows.counts().acquireNs - acquired);
        }
        rs->close(&st);
    } catch (...) {
        rs->release();
        throw;
    }
    m_affected = 0;
    const RowChunks::Counts &took = m_rows.counts();
    m_phases.totalNs = nsSince(start);
    m_phases.allocNs = took.acquireNs;
    m_phases.packNs = std::min(packSampled * PackSample, m_phases.totalNs - took.acquireNs);
    m_phases.fetchNs = m_phases.totalNs - m_phases.packNs - m_phases.allocNs;
    m_phases.chunksFromSystem = took.fromSystem;
    m_phases.chunksReused = took.reused;
}

// Any other statement: run once, with the row its RETURNING clause gives.
void Query::executeStatement(InputMessage &in, ITransaction *tra) {
    fb::Status st;
    const bool returns = !m_cols.empty();
    d->stmt->execute(&st, tra, in.meta, in.meta ? in.buf.data() : nullptr, returns ? d->outMeta : nullptr,
                     returns ? d->outBuf.data() : nullptr);
    m_affected = qint64(d->stmt->getAffectedRecords(&st));
    // An UPDATE or DELETE ... RETURNING that matched nothing still hands back one row of NULLs.
    const bool matchedNothing = m_affected == 0 && d->updatesOrDeletes;
    if (returns && !matchedNothing) {
        if (m_hasBlobs) readBlobs(d->outBuf.data(), tra);
        packRow(d->outBuf.data());
    }
}

void Query::commitOwnTransaction(ITransaction *&tra) {
    fb::Status st;
    tra->commit(&st);
    tra = nullptr;
}

// The connection hears of the tables a statement wrote. One that changed no row
// changed no table; a procedure is taken at its word.
void Query::tellChanges(bool committedAlready) {
    const bool wrote = d->target.kind == scan::WriteTarget::Kind::Table ? m_affected > 0
                                                                         : d->target.kind != scan::WriteTarget::Kind::None;
    if (wrote) m_conn.noteWrite(d->target, committedAlready);
}

namespace {

template <typename T>
char *putWide(char *w, T v) {
    const qint64 x = qint64(v);
    std::memcpy(w, &x, 8);
    return w + 8;
}

} // namespace

// Read before the row is packed, so that the row's whole size is known and it
// goes into one chunk.
void Query::readBlobs(const unsigned char *buf, ITransaction *tra) {
    d->blobs.clear();
    d->blobBytes = 0;
    for (const Column &c : m_cols) {
        if (c.pack != Pack::Blob) continue;
        if (readAt<short>(reinterpret_cast<const char *>(buf + c.nullOffset)) != 0) {
            d->blobs.emplace_back();
            continue;
        }
        d->blobs.push_back(readBlob(m_conn.attachment(kStatementKey), tra,
                                    readAt<ISC_QUAD>(reinterpret_cast<const char *>(buf + c.offset))));
        d->blobBytes += size_t(d->blobs.back().size());
    }
}

// Rows are packed one after another, each whole in one chunk: per column a null
// byte, then the value (text: 2-byte length and bytes; BLOB: 4-byte length and
// bytes; integers and floating point widened to 8 bytes; dates and times as the
// client gives them). Each value is copied straight from the fetch buffer at its
// column's offset.
void Query::packRow(const unsigned char *buf) {
    char *w = m_rows.room(m_maxRowBytes + CopySlack + (m_hasBlobs ? d->blobBytes : 0));
    size_t blob = 0;
    for (const Column &c : m_cols) {
        if (readAt<short>(reinterpret_cast<const char *>(buf + c.nullOffset)) != 0) {
            *w++ = 1;
            if (c.pack == Pack::Blob) ++blob;
            continue;
        }
        *w++ = 0;
        const char *v = reinterpret_cast<const char *>(buf + c.offset);
        switch (c.pack) {
        case Pack::Varying: w = copyValue(w, v, 2 + size_t(readAt<quint16>(v))); break;
        case Pack::Fixed: {
            quint16 len = quint16(c.length);
            while (len > 0 && v[len - 1] == ' ') --len;   // CHAR results come padded
            std::memcpy(w, &len, 2);
            w = copyValue(w + 2, v, len);
            break;
        }
        case Pack::Short: w = putWide(w, readAt<qint16>(v)); break;
        case Pack::Long: w = putWide(w, readAt<qint32>(v)); break;
        case Pack::Wide: std::memcpy(w, v, 8); w += 8; break;
        case Pack::Float: { const double x = readAt<float>(v); std::memcpy(w, &x, 8); w += 8; break; }
        case Pack::Four: std::memcpy(w, v, 4); w += 4; break;
        case Pack::Bool: *w++ = *v; break;
        case Pack::Blob: {
            const QByteArray &bytes = d->blobs[blob++];
            const quint32 len = quint32(bytes.size());
            std::memcpy(w, &len, 4);
            if (len) std::memcpy(w + 4, bytes.constData(), len);
            w += 4 + len;
            break;
        }
        }
    }
    m_rows.rowDone(w);
}

// Decodes the row's columns only as far as the one asked for: a list that reads
// one amount of each row walks a few columns, not all of them.
const char *Query::cell(int row, int col) const {
    if (unsigned(row) >= unsigned(rowCount()) || unsigned(col) >= unsigned(fieldCount()))
        throw DbError(QStringLiteral("자료가 없는 행이나 항목을 읽으려 했습니다."), 0, 0, d->sql.left(200));
    if (m_cachedRow != row) {
        m_cachedRow = row;
        m_cachedNext = m_rows.row(row);
        m_cachedDone = 0;
    }
    while (m_cachedDone <= col) {
        const char *p = m_cachedNext;
        if (*p++ == 1) {
            m_cachedCells[size_t(m_cachedDone++)] = nullptr;
            m_cachedNext = p;
            continue;
        }
        m_cachedCells[size_t(m_cachedDone)] = p;
        switch (m_cols[size_t(m_cachedDone)].kind) {
        case Kind::Text: p += 2 + readAt<quint16>(p); break;
        case Kind::Blob: p += 4 + size_t(readAt<quint32>(p)); break;
        case Kind::Int: case Kind::Double: case Kind::Timestamp: p += 8; break;
        case Kind::Date: case Kind::Time: p += 4; break;
        case Kind::Bool: p += 1; break;
        }
        m_cachedNext = p;
        ++m_cachedDone;
    }
    return m_cachedCells[size_t(col)];
}

void Query::setRecNo(int row) { m_row = std::clamp(row, 0, rowCount()); }

bool Query::locate(const QString &fieldName, const QString &value) {
    const int col = fieldIndex(fieldName);
    if (col < 0) return false;
    const QString want = value.trimmed();
    for (int r = 0; r < rowCount(); ++r) {
        if (Field(this, r, col).asText().trimmed() == want) {
            m_row = r;
            return true;
        }
    }
    return false;
}

QString Query::fieldName(int col) const { return m_cols.at(size_t(col)).name; }

int Query::fieldIndex(const QString &name) const {
    // Windows read most fields by name: the name is matched where it stands.
    const QStringView want = QStringView(name).trimmed();
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const QString &n = m_cols[i].name;
        if (n.size() == want.size() && want.compare(n, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

Field Query::field(const QString &name) const {
    const int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("항목 %1 이(가) 없습니다.").arg(name), 0, 0, d->sql.left(200));
    return Field(this, m_row, col);
}

Field Query::at(int row, const QString &name) const {
    const int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("항목 %1 이(가) 없습니다.").arg(name), 0, 0, d->sql.left(200));
    return Field(this, row, col);
}

void Query::openLocal(const QList<LocalField> &fields) {
    close();
    releaseStatement();
    d->sql.clear();
    d->sqlBytes.clear();
    d->positional.clear();
    m_params.clear();
    m_cols.clear();
    m_maxRowBytes = 0;
    for (const LocalField &f : fields) {
        Column c;
        c.name = f.name.trimmed().toUpper();
        c.kind = f.type == LocalType::Integer ? Kind::Int : Kind::Text;
        c.type = f.type == LocalType::Integer ? SQL_INT64 : SQL_VARYING;
        c.pack = f.type == LocalType::Integer ? Pack::Wide : Pack::Varying;
        m_cols.push_back(c);
        m_maxRowBytes += 1 + 8;
    }
    m_hasBlobs = false;
    m_cachedCells.assign(m_cols.size(), nullptr);
    m_cachedRow = -1;
    m_open = true;
    m_row = 0;
}

void Query::appendLocal(const QVariantList &values) {
    if (!m_open || !d->sql.isEmpty())
        throw DbError(QStringLiteral("메모리 표가 열려 있지 않습니다."), 0, 0, QStringLiteral("local table"));
    std::vector<QByteArray> texts(m_cols.size());
    size_t bytes = 0;
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const QVariant v = int(i) < values.size() ? values[qsizetype(i)] : QVariant();
        bytes += 1;
        if (v.isNull()) continue;
        if (m_cols[i].kind == Kind::Int) {
            bytes += 8;
        } else {
            texts[i] = Cp949::encode(v.toString());
            if (texts[i].size() > 0xFFFF)
                throw DbError(QStringLiteral("메모리 표에 넣을 글이 너무 깁니다."), 0, 0, QStringLiteral("local table"));
            bytes += 2 + size_t(texts[i].size());
        }
    }
    char *w = m_rows.room(bytes);
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const QVariant v = int(i) < values.size() ? values[qsizetype(i)] : QVariant();
        if (v.isNull()) {
            *w++ = 1;
            continue;
        }
        *w++ = 0;
        if (m_cols[i].kind == Kind::Int) {
            const qint64 x = v.toLongLong();
            std::memcpy(w, &x, 8);
            w += 8;
        } else {
            const quint16 len = quint16(texts[i].size());
            std::memcpy(w, &len, 2);
            std::memcpy(w + 2, texts[i].constData(), len);
            w += 2 + len;
        }
    }
    m_rows.rowDone(w);
    m_cachedRow = -1;
}

} // namespace qz::db
