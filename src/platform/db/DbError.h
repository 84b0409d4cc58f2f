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
    // message() is the engine's own (English) status text, not words written for a
    // user: it goes to the log, and userText() says the failure in Korean instead.
    bool isEngineText() const { return m_engineText; }
    void setEngineText(bool engine) { m_engineText = engine; }
    bool hasCode(long code) const { return m_gdsCode == code || m_codes.contains(code); }

    bool isUniqueViolation() const;   // a second row with the same key
    // For a unique violation: the constraint (or, for a unique index without one, the
    // index) the engine names as violated, as it names it: "INTEG_12" for a key
    // declared without a name of its own. Empty for every other error.
    const QString &violatedKey() const { return m_violatedKey; }
    bool isTruncation() const;        // a value too long for its column
    // Another transaction holds the row (a lock conflict on a no-wait transaction, an
    // update conflict, a deadlock): most often another PC in the middle of its own save.
    bool isLockConflict() const;
    bool isForeignKeyViolation() const;
    bool isNumericOverflow() const;   // a number too large for its column
    // The connection is gone: the engine's network errors (read, write, connect),
    // a lost or shut-down attachment or database, or no attachment at all. The one
    // place these are recognised; the remedy for all of them is a reconnect.
    bool isConnectionLost() const;
    bool isReadOnlyDatabase() const;  // a write refused by a database in read-only mode
    // A change or delete refused because another PC changed the row after it was
    // loaded (ClaimLoadedRow); message() says so in Korean.
    bool isRowChanged() const { return m_context == QLatin1String("ROW_CHANGED"); }
    // A key of a date and a serial that cannot be given (every serial of the date is used,
    // or the key column has no unique index); message() says so in Korean.
    bool isDateKeyRefusal() const { return m_context == DateKeyRefusal(); }
    static QString DateKeyRefusal() { return QStringLiteral("date serial key"); }
    // A database file of another engine version (an older Firebird's) that this one cannot open.
    bool isWrongOds() const;

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
    QString m_context;
    QString m_violatedKey;
    QList<long> m_codes;
    bool m_engineText = false;
};

// The exception's own text: the server's message for a DbError, what() otherwise.
// For the log; a user is shown userText().
QString errorText(const std::exception &e);

// What a user is told about an exception, always in Korean: a refusal of this layer
// or a text written for the user (a record module's) stands as it is; the engine's
// status text, and any other text without Korean in it (a library's English), is
// replaced by a Korean text of the kind of failure. The engine's own text is never
// part of it: it belongs in the log (logEngineText()).
QString userText(const std::exception &e);
// The Korean text for a failure of the engine of this kind (codes of `e`).
QString userTextOfEngineFailure(const DbError &e);
// True when userText() would replace the text: the engine's, or one without Korean.
bool needsUserText(const std::exception &e);
// Writes the exception's own text to the log (qWarning) under `context`.
void logEngineText(const std::exception &e, const char *context);

} // namespace qz::db
