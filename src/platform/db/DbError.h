#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace qz::db {

// The one exception type of the data layer. `message()` is the server's own text
// (or the layer's Korean text for refusals made before anything is sent).
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, int sqlCode = 0, long gdsCode = 0, const QString &context = QString(),
            const QString &violatedKey = QString());

    const QString &message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    const QString &context() const { return m_context; }

    // Every error code of the engine's status, in order (gdsCode() is the most
    // telling of them). Empty for errors the layer raised itself.
    const QList<long> &codes() const { return m_codes; }
    void setCodes(const QList<long> &codes) { m_codes = codes; }
    bool hasCode(long code) const { return m_gdsCode == code || m_codes.contains(code); }

    bool isUniqueViolation() const;   // a second row with the same key
    // For a unique violation: the constraint (or, for a unique index without one, the
    // index) the engine names as violated, as it names it: "INTEG_12" for a key
    // declared without a name of its own. Empty for every other error.
    const QString &violatedKey() const { return m_violatedKey; }
    bool isTruncation() const;        // a value too long for its column
    // The connection is gone: the engine's network errors (read, write, connect),
    // a lost or shut-down attachment or database, or no attachment at all. The one
    // place these are recognised; the remedy for all of them is a reconnect.
    bool isConnectionLost() const;
    bool isReadOnlyDatabase() const;  // a write refused by a database in read-only mode
    // A database file of another engine version (an older Firebird's) that this one cannot open.
    bool isWrongOds() const;

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
    QString m_context;
    QString m_violatedKey;
    QList<long> m_codes;
};

// The text to show for any exception a database action raised: the server's
// message for a DbError, the exception's own text otherwise.
QString errorText(const std::exception &e);

} // namespace qz::db
