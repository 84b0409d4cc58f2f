#pragma once

#include "platform/db/BoundSql.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qz::db {
class Connection;
}

// What each party still owes or is owed: the search behind every outstanding-balance
// summary. A summary is described by its sources (the party list and one or more
// aggregates summed per party name); the search reads them all in one read-only
// snapshot, so that the rows and totals of one search agree with each other while
// other PCs save, and hands back a finished result or throws: a caller that keeps
// its previous result on an error never shows a mix of two searches.

// One party's line.
struct OutstandingRow {
    QString name;          // leading and trailing blanks removed
    qint64 owed = 0;
    qint64 settled = 0;
    qint64 outstanding() const { return owed - settled; }
};

struct OutstandingResult {
    // One row per name, only names whose owed or settled amount is above zero, in
    // Korean name order.
    std::vector<OutstandingRow> rows;
    qint64 owedTotal = 0;
    qint64 settledTotal = 0;
    qint64 outstandingTotal() const { return owedTotal - settledTotal; }
};

// An aggregate query: the party name in keyColumn, and amount columns whose values
// add to the owed or the settled amount of the party of that name.
struct OutstandingAggregate {
    qz::db::BoundSql sql;
    QString keyColumn;
    QStringList owed;
    QStringList settled;
};

struct OutstandingSource {
    qz::db::BoundSql parties;                         // first column: the party names
    QList<OutstandingAggregate> aggregates;   // merged in this order
    // Shown while the party list is read, then one per aggregate.
    QStringList progressTexts;
};

// A period of dispatch dates ("YYYY-MM-DD", both ends included); both empty: all dates.
struct DispatchPeriod {
    QString from, to;
    bool isAll() const { return from.isEmpty() && to.isEmpty(); }
};

// Receivables from the dispatch records: every registered client (Business), owed
// the billed amount and its stored tax (ReqKeum + VatKeum, never recomputed), settled
// what the rows record as collected (SuKeum), over the client's rows of the period.
OutstandingSource ReceivablesFromDispatches(const DispatchPeriod &period);
// Payables from the dispatch records: every vehicle number that occurs in the rows of
// the period, owed the payable amounts (PayKeum), settled those of the rows marked
// paid ("완료"); with VAT, the payable tax rule per row is added on both sides.
OutstandingSource PayablesFromDispatches(const DispatchPeriod &period, bool withVat);

// What each party owes or is owed over all dates against the lump sums of a ledger:
// the dispatch rows' amounts on one side, the ledger's sums per party (CarNo) on the
// other. What the rows themselves record as collected or paid plays no part.
// Receivables: every registered client, owed the billed amount (with the stored
// tax), settled the collections (CarAcc).
OutstandingSource ReceivablesAgainstCollections(bool withVat);
// Payables to vehicle owners: every registered vehicle, in use or not, owed the
// payable amounts (with the payables' tax per row), settled the payments (CarSupply,
// never with tax).
OutstandingSource PayablesAgainstOwnerPayments(bool withVat);
// Payables to partner firms: every registered partner firm, owed the payable amounts
// of the rows that name it, settled the payments (CARYONG).
OutstandingSource PayablesAgainstPartnerPayments();

// How far the search has come, for a progress panel: a new phase with its text and
// number of steps, then a step at a time.
struct OutstandingProgress {
    std::function<void(const QString &text, int steps)> phase;
    std::function<void()> step;
};
// Shown while the summary rows are filtered.
QString OutstandingFilterText();

// Runs the search. Names meet when they are equal once trimmed (byte for byte, letter
// case counts): parties listed twice that way give one row, and the amounts of every
// aggregate row whose trimmed key meets a party are added to it. Aggregate rows that
// meet no party count nowhere; parties without a name are left out. Database errors
// pass on (nothing is returned then).
OutstandingResult OutstandingSearch(qz::db::Connection &conn, const OutstandingSource &source,
                                    const OutstandingProgress &progress = {});

// The order of names in the summaries: Hangul syllables in dictionary order, letter
// case counting, and names that collate alike ordered by their characters.
bool OutstandingNameLess(const QString &a, const QString &b);
