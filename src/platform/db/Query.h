#pragma once

#include "platform/db/RowMemory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace Firebird {
class IMessageMetadata;
class ITransaction;
} // namespace Firebird

namespace qz::db {

class Connection;
class Query;
// Made only where the data libraries can see it (platform/db/key/StatementKey.h).
class StatementKey;

// The fields of a table held in memory (Query::openLocal).
enum class LocalType { Text, Integer };
struct LocalField {
    QString name;
    LocalType type = LocalType::Text;
};

// Something that reads a query's rows after it was opened (a grid's model). The
// query tells it from its destructor, so that it lets go before the rows are gone;
// one that lets go first removes itself (Query::removeWatcher).
class QueryWatcher {
public:
    virtual void queryDestroyed(Query *query) noexcept = 0;

protected:
    ~QueryWatcher() = default;
};

// One value of the current (or a given) row. Cheap to copy; valid while its query keeps its rows.
class Field {
public:
    Field(const Query *q, int row, int col) : m_q(q), m_row(row), m_col(col) {}

    QString name() const;
    bool isNull() const;
    QString asText() const;        // numbers and dates as text; NULL gives an empty text
    qint64 asInt() const;          // text is parsed; NULL and bad text give 0
    qint64 asMoney() const;        // whole won, rounded half away from zero
    // Hundredths of a unit, exact for the two decimals of an amount column (rounded
    // half away from zero beyond them): for sums that round once, at the end.
    qint64 asHundredths() const;
    double asDouble() const;
    QString asDateText() const;    // "YYYY-MM-DD" for date columns, else the text
    QByteArray asBytes() const;    // raw bytes of text and BLOB columns
    QString asBlobText() const { return asText(); }
    QVariant asVariant() const;    // null QVariant for NULL

private:
    const Query *m_q;
    int m_row;
    int m_col;
};

// A statement with named parameters (":name") and, for a select, all its rows
// fetched into compact storage. Every value travels as a bound parameter.
//
// Only the data libraries give a query its statement: the constructor and setSql
// that take one ask for the key they alone can name. A window holds queries without
// a statement of their own (a list's rows) and hands them to its data library, which
// sets the statement, binds the values and opens them. No member, private ones included,
// takes a statement without the key, and the statement's text lies in Impl, which only
// Query.cpp defines: an explicit instantiation of a template names a private member,
// a data member as well as a function, from any file, and what it would find of Impl
// is a pointer to a type it cannot look into.
class Query {
public:
    explicit Query(Connection &conn);
    Query(Connection &conn, StatementKey key, const QString &sql);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(StatementKey key, const QString &sql);
    // A copy of the text, sharing none of its characters (a BoundSql's may be the same).
    QString sql() const;

    // Parameters by name, case-insensitive; kept until setSql() or clearParams().
    Query &bind(const QString &name, const QString &text);
    Query &bindInt(const QString &name, qint64 value);
    Query &bindMoney(const QString &name, qint64 won);
    Query &bindDouble(const QString &name, double value);
    Query &bindNull(const QString &name);
    Query &bindBlob(const QString &name, const QByteArray &bytes);
    Query &bindBlobText(const QString &name, const QString &text);
    Query &bindVariant(const QString &name, const QVariant &value);
    void clearParams();
    QStringList paramNames() const;

    // A table held in memory instead of a statement's rows: a summary the program
    // computed, kept in the same storage so that grids, exports and reports read it
    // like any list. openLocal() gives an open, empty table with these fields (the
    // statement is dropped); appendLocal() adds a row (a null QVariant is NULL;
    // integers are whole numbers such as won). close() empties it.
    void openLocal(const QList<LocalField> &fields);
    void appendLocal(const QVariantList &values);

    void open();          // runs the statement and fetches every row; positions on the first
    qint64 exec();        // runs a statement; a RETURNING clause fills one row; returns rows affected
    void close();
    bool isOpen() const { return m_open; }

    int rowCount() const { return m_rows.count(); }
    bool isEmpty() const { return m_rows.count() == 0; }
    int recNo() const { return m_row; }       // 0-based current row
    void setRecNo(int row);
    bool eof() const { return m_row >= rowCount(); }
    bool bof() const { return m_row <= 0; }
    void first() { m_row = 0; }
    void next() { if (m_row < rowCount()) ++m_row; }
    void prior() { if (m_row > 0) --m_row; }
    void last() { m_row = rowCount() > 0 ? rowCount() - 1 : 0; }
    // Moves to the first row whose field equals the text (after trimming both); false when none.
    bool locate(const QString &fieldName, const QString &value);

    int fieldCount() const { return int(m_cols.size()); }
    QString fieldName(int col) const;
    int fieldIndex(const QString &name) const;   // -1 when absent
    // Integer and fixed-point columns (NUMERIC, DECIMAL, the money domains): values that
    // are exact numbers. Floating-point, text and date columns are not.
    bool isExactNumeric(int col) const { return m_cols.at(size_t(col)).kind == Kind::Int; }
    Field field(const QString &name) const;      // throws DbError when absent
    Field field(int col) const { return Field(this, m_row, col); }
    Field at(int row, int col) const { return Field(this, row, col); }
    Field at(int row, const QString &name) const;

    // Bytes held for the fetched rows and the index of where each starts.
    qsizetype memoryUsage() const { return qsizetype(m_rows.bytesHeld()); }

    // Where the last open() spent its time fetching rows: waiting on the client
    // library (BLOB contents included), copying rows into storage (an estimate from
    // every eighth row), and getting chunks for them; and where the chunks came from.
    struct FetchPhases {
        qint64 totalNs = 0, fetchNs = 0, packNs = 0, allocNs = 0;
        int chunksFromSystem = 0, chunksReused = 0;
    };
    const FetchPhases &lastFetch() const { return m_phases; }

    // The longest text a parameter can carry (the protocol's limit for a VARCHAR);
    // longer texts are refused by bind(). Memos that may be longer go in a BLOB.
    static constexpr qsizetype MaxTextParamBytes = 32765;

    // Dropped by the connection before it detaches.
    void releaseStatement() noexcept;

    // Told when this query is destroyed; a watcher added twice is told once.
    void addWatcher(QueryWatcher *watcher);
    void removeWatcher(QueryWatcher *watcher) noexcept;

private:
    friend class Field;
    enum class Kind : unsigned char { Text, Int, Double, Date, Time, Timestamp, Blob, Bool };
    // How a column's value is copied from the fetch buffer into a packed row.
    enum class Pack : unsigned char { Varying, Fixed, Short, Long, Wide, Float, Four, Bool, Blob };
    struct Column {
        QString name;        // alias, upper case
        Kind kind = Kind::Text;
        Pack pack = Pack::Varying;
        short scale = 0;
        bool fixedChar = false;
        bool blobText = false;
        unsigned type = 0, offset = 0, nullOffset = 0, length = 0;
    };
    enum class PKind : unsigned char { Unset, Null, Text, Int, Double, Blob };
    struct Param {
        QString name;        // upper case
        PKind kind = PKind::Unset;
        QByteArray bytes;    // text or BLOB contents
        qint64 i = 0;
        double f = 0;
        bool blobText = false;
    };
    struct Impl;
    struct InputMessage;

    // The steps of open(), in their order.
    void requireConnection() const;
    std::vector<const Param *> markerValues() const;
    void startOwnTransaction(Firebird::ITransaction *&tra);
    void prepare(Firebird::ITransaction *tra);
    bool isPrepared() const;
    std::vector<Column> describeColumns(Firebird::IMessageMetadata *outMeta, size_t &maxRow) const;
    void packParams(const std::vector<const Param *> &values, Firebird::ITransaction *tra, InputMessage &in);
    void describeParams(const std::vector<const Param *> &values, Firebird::ITransaction *tra, InputMessage &in);
    void fillParams(const std::vector<const Param *> &values, InputMessage &in) const;
    void fetchRows(InputMessage &in, Firebird::ITransaction *tra);
    void executeStatement(InputMessage &in, Firebird::ITransaction *tra);
    void commitOwnTransaction(Firebird::ITransaction *&tra);
    void tellChanges(bool committedAlready);

    void resetRows();
    void readBlobs(const unsigned char *buf, Firebird::ITransaction *tra);
    void packRow(const unsigned char *buf);
    const char *cell(int row, int col) const;
    Param &param(const QString &name);

    Connection &m_conn;
    std::vector<Param> m_params;
    std::vector<Column> m_cols;
    RowChunks m_rows;                       // packed rows; kept for the next open()
    size_t m_maxRowBytes = 0;               // a row's packed size at most, BLOB contents aside
    bool m_hasBlobs = false;
    FetchPhases m_phases;
    // The row last read: where its columns start (null for NULL), decoded as far as asked.
    mutable int m_cachedRow = -1;
    mutable int m_cachedDone = 0;
    mutable const char *m_cachedNext = nullptr;
    mutable std::vector<const char *> m_cachedCells;
    int m_row = 0;
    bool m_open = false;
    qint64 m_affected = 0;
    std::unique_ptr<Impl> d;
};

// Turns ":name" markers into "?" outside literals, quoted names and comments.
// Returns the marker names in order (upper case).
QString convertNamedParams(const QString &sql, std::vector<QString> &names);

} // namespace qz::db
