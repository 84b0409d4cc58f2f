#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace qz::db {

class Connection;
class Query;
// Made only where the data libraries can see it (platform/db/key/StatementKey.h).
class StatementKey;

// The state of a row as a window loaded it for editing: the number Firebird gives
// every version of a row (RDB$RECORD_VERSION, the transaction that wrote it). Several
// PCs share one database, so a change or delete of a loaded row goes through
// ClaimLoadedRow first: it writes only over the row the user saw.
struct RowVersion {
    qint64 number = 0;   // 0: not known (a new entry, nothing loaded)
    bool isKnown() const { return number != 0; }
    // Known to be missing: the window read the row and there was none (a table of one
    // row, never saved). A claim of it holds only while there is still none, so the row
    // the save adds does not go over one another PC added meanwhile.
    static RowVersion none() { return RowVersion{-1}; }
    bool isNone() const { return number == -1; }
    friend bool operator==(RowVersion a, RowVersion b) { return a.number == b.number; }
};

// The name a list's statement gives a row's version, and the select item that reads
// it: "<alias>.RDB$RECORD_VERSION as QZ_ROWVER" (no alias: the statement's only table).
QString RowVersionField();
QString RowVersionSelect(const QString &alias = QString());
// The version read by RowVersionSelect at `row` of an open query; not known when the
// statement did not read it.
RowVersion RowVersionAt(const Query &q, int row);
RowVersion RowVersionOfCurrent(const Query &q);
// The version of the row of `rowKey` as it is now (read in the open transaction if any);
// not known when no row has the key.
//
// This and the claims below put the table and the key columns they are given into
// their statements, so they ask for the data libraries' key as Query does: a window
// that named a table text of its own would read (or hold) whatever that text says.
RowVersion CurrentRowVersion(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                             const QVariant &rowKey);

// The version every row written by the open transaction carries after its commit.
// A window keeps it for the row it saved, so that its next save of that row is not
// taken for another PC's change. Needs an open transaction.
RowVersion WrittenVersion(Connection &conn);

enum class RowPurpose { Change, Delete };

// What ClaimLoadedRow found.
enum class RowClaim {
    Claimed,   // the row is as it was loaded and now held by this transaction until it ends
    Gone,      // no row has the key any more (or still none, as loaded): the caller says so as it always did
    Unchecked, // the caller did not know the loaded version (nothing to compare)
    Changed,   // changed since it was loaded: only TryClaimLoadedRow says so, ClaimLoadedRow throws
};

// Inside the caller's transaction: holds the row of `rowKey` for it (SELECT ... WITH
// LOCK) if it is still in the state `loaded`, so that nothing can change it between
// this check and the writes that follow; a row another transaction is writing fails
// at once as a lock conflict (DbError::isLockConflict). When the row was changed
// since it was loaded, throws a DbError whose isRowChanged() is true and whose
// message tells the user, in Korean, what happened and how to load the row again
// (the caller's transaction is rolled back by its guard; the window keeps what was
// typed): changed in another window of this program when its last write is one of
// the connection's own, else on another PC. Refuses to run outside an explicit
// read-write transaction.
RowClaim ClaimLoadedRow(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                        const QVariant &rowKey, RowVersion loaded, RowPurpose purpose = RowPurpose::Change);

// The same for a row keyed by several columns (column, value), all of them compared.
using RowKey = QList<QPair<QString, QVariant>>;
RowClaim ClaimLoadedRow(StatementKey key, Connection &conn, const QString &table, const RowKey &rowKey,
                        RowVersion loaded, RowPurpose purpose = RowPurpose::Change);

// ClaimLoadedRow without the refusal: a row changed since it was loaded is Changed
// and nothing is held, so that a caller claiming many rows can count them first.
RowClaim TryClaimLoadedRow(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                           const QVariant &rowKey, RowVersion loaded);

// A row as a list showed it: its key and the version the list's statement read.
struct ShownRow {
    QVariant key;
    RowVersion version;
};

// The rows a user ticked in a list, claimed all before any of them is written (a
// delete of ticked rows): each as ClaimLoadedRow claims it, in the caller's
// transaction. When any of them was changed on another PC since the list was read,
// nothing may be written: throws a DbError whose isRowChanged() is true and whose
// message (ShownRowsChangedText) says how many. A row gone meanwhile is no refusal:
// it is left out. Returns the keys of the rows still there, in the order given.
QList<QVariant> ClaimShownRows(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                               const QList<ShownRow> &shown, RowPurpose purpose = RowPurpose::Delete);

// A change of a row the window could not read (it met the server away) must not go
// over it: throws the refusal (isRowChanged(), RowUnreadText) when `loaded` is not
// known. RowVersion::none(), a row looked for and not found, was read.
void RequireReadRow(RowVersion loaded);

// Who wrote a loaded row since: another PC, or this program through another window
// (the row's version is one of the connection's own writes).
enum class ChangedBy { OtherPc, ThisProgram };

// The Korean texts of that refusal: of one loaded row, and of `changed` rows of a list.
QString RowChangedText(RowPurpose purpose, ChangedBy by = ChangedBy::OtherPc);
QString ShownRowsChangedText(int changed, RowPurpose purpose);
QString RowUnreadText();

} // namespace qz::db
