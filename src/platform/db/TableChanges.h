#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace qz::db {

// The tables the program's own commits changed, told once per commit. A connection
// that reports (Connection::setReportsChanges) keeps the table of every INSERT,
// UPDATE, UPDATE OR INSERT, MERGE and DELETE of its transaction that changed rows
// (with what the database's triggers write beside it), and tells the set here when
// the transaction commits; a rollback tells nothing. A statement run outside an
// explicit transaction is told as it commits by itself. The windows' kit listens
// (qz::ui::TableWatch), so that a window shows what was saved anywhere.
class TableChanges : public QObject {
    Q_OBJECT
public:
    static TableChanges &instance();

    // Stands for every table: a statement whose writes nobody can name (a procedure
    // not described to the connection, an EXECUTE BLOCK).
    static QString anyTable() { return QStringLiteral("*"); }
    // Whether a told set holds one of the tables (names upper case, as told).
    static bool touches(const QSet<QString> &changed, const QSet<QString> &tables);

    // The number of the latest commit or reopen told (0: none yet); each takes the next.
    quint64 lastCommit() const { return m_lastCommit; }

    // A connection's commit wrote these tables (an empty set is not told).
    void tell(const QSet<QString> &tables);
    // A reporting connection was opened again after it had been lost or closed: what
    // its lists showed was read before, and nobody can say what changed meanwhile.
    void tellReopened();

signals:
    // Emitted from inside the commit: a listener notes what it must do and does it later.
    void tablesChanged(const QSet<QString> &tables, quint64 commit);
    // Emitted from inside the connect, numbered as the commits are.
    void reopened(quint64 event);

private:
    TableChanges() = default;
    quint64 m_lastCommit = 0;
};

} // namespace qz::db
