/*
 * Describes each outstanding-balance report as an OutstandingSource. A source holds a query that
 * lists the parties, then aggregate queries whose rows name a party and add their columns to that
 * party's owed or settled sum, plus progress texts. OutstandingSearch runs them all in one
 * read-only snapshot on the caller's connection, reusing one Query, and matches aggregate rows to
 * parties by trimmed name. It then keeps the parties with a positive sum, totals them and sorts
 * them by Korean collation. progressTexts are indexed by query: 0 is the party list, and 1 onward
 * is each aggregate in order.
 */
#include "data/accounts/Outstanding.h"

#include "data/dispatch/CarMileRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

using qz::db::BoundSql;
using qz::db::Query;

namespace {

// The period twice over, with bound dates: as a WHERE clause of its own, and as a
// condition that further conditions follow (" ... AND ").
struct PeriodSql {
    QString where;    // " where StartDay>=:D1 and StartDay<=:D2 ", or empty
    QString prefix;   // " StartDay>=:D1 and StartDay<=:D2 AND ", or empty
    // The D1/D2 values for both texts; empty when the period covers all dates, so that no
    // parameter is bound.
    QList<std::pair<QString, QString>> params;
};

// An all-dates period returns empty where, prefix and params, so the statements read every row;
// otherwise both texts compare StartDay with :D1 and :D2, bound to period.from and period.to.
PeriodSql periodSql(const DispatchPeriod &period) {
    PeriodSql p;
    if (period.isAll()) return p;
    const QString condition = QStringLiteral(" StartDay>=:D1 and StartDay<=:D2 ");
    p.where = QStringLiteral(" where") + condition;
    // The trailing AND lets a caller append its own condition; PayablesFromDispatches follows it
    // with the CarNo and PAYYN tests.
    p.prefix = condition + QStringLiteral("AND ");
    p.params = {{QStringLiteral("D1"), period.from}, {QStringLiteral("D2"), period.to}};
    return p;
}

// A party column to group the rows by. Grouped by the bare column, the engine walks
// that column's index and reads the rows in its order, page after page at random;
// grouped by this expression (the same values) it reads the table once and sorts,
// which takes a third of the time on a large table.
QString groupKey(const QString &column) { return column + QStringLiteral("||''"); }

// Attaches the period's D1/D2 values to the statement; passing {} binds nothing, as the party list
// does.
BoundSql bound(const QString &sql, const PeriodSql &period) { return BoundSql(qz::db::kStatementKey, sql, period.params); }

// Built once on first use and shared by OutstandingNameLess and OutstandingSearch, so both sort
// the same way.
const QCollator &koreanCollator() {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Korean, QLocale::SouthKorea)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        // Without numeric mode, digits compare character by character, so a name containing 10
        // sorts before one containing 9.
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

} // namespace

// One aggregate gives both sides per EnterName within the period: ReqKeum plus VatKeum as owed and
// SuKeum as settled. The parties are the Business rows, so a dispatch whose EnterName is not
// registered is dropped. The two progress texts match the two queries.
OutstandingSource ReceivablesFromDispatches(const DispatchPeriod &period) {
    const PeriodSql p = periodSql(period);
    OutstandingSource s;
    s.parties = bound(QStringLiteral("Select CarNo from Business order by CarNo"), {});
    s.aggregates << OutstandingAggregate{
        bound(QStringLiteral("Select %1 as EnterName,Sum(ReqKeum) as ReqKeumHap,Sum(VatKeum) as VatKeumHap,"
                             "Sum(SuKeum) as SuKeumHap from CarMile ").arg(groupKey(QStringLiteral("EnterName")))
                  + p.where + QStringLiteral(" Group by ") + groupKey(QStringLiteral("EnterName")),
              p),
        QStringLiteral("EnterName"),
        {QStringLiteral("ReqKeumHap"), QStringLiteral("VatKeumHap")},
        {QStringLiteral("SuKeumHap")}};
    s.progressTexts = {QStringLiteral("거래처를 불러오는 중.  잠시 대기하세요."),
                       QStringLiteral("거래처별 운송금액 처리하는 중.  잠시 대기하세요.")};
    return s;
}

// The parties are the vehicle numbers on the period's dispatch rows, with empty or NULL ones
// excluded. Owed sums every row, while settled sums only rows whose PAYYN equals PaidMark().
OutstandingSource PayablesFromDispatches(const DispatchPeriod &period, bool withVat) {
    const PeriodSql p = periodSql(period);
    const QString vat = PayableVatSql(QStringLiteral("PayKeum"));
    OutstandingSource s;
    // With an all-dates period the prefix is empty and only the Not(...) test follows where;
    // otherwise the date conditions come first.
    s.parties = bound(QStringLiteral("select distinct(CarNo) from CarMile where ") + p.prefix
                          + QStringLiteral(" Not((CarNo IS NULL) or (CarNo='')) Order by CarNo"),
                      p);
    QStringList owed{QStringLiteral("PayKeumHap")}, paid{QStringLiteral("PKeumHap")};
    // withVat adds the per-row tax sum to both sides, so the owed and settled totals either both
    // include tax or both leave it out.
    if (withVat) {
        owed << QStringLiteral("VatKeumHap");
        paid << QStringLiteral("VatKeumHap");
    }
    s.aggregates << OutstandingAggregate{
        bound(QStringLiteral("Select %1 as CarNo,Sum(PayKeum) as PayKeumHap, Sum(%2) as VatKeumHap from CarMile ")
                      .arg(groupKey(QStringLiteral("CarNo")), vat)
                  + p.where + QStringLiteral(" Group by ") + groupKey(QStringLiteral("CarNo")),
              p),
        QStringLiteral("CarNo"), owed, {}};
    // Starts with the period's D1/D2 values; :PAID is appended below, so this statement binds
    // either one or three values.
    BoundSql settled = bound(QStringLiteral("Select %1 as CarNo,Sum(PayKeum) as PKeumHap, Sum(%2) as VatKeumHap from CarMile where ")
                                     .arg(groupKey(QStringLiteral("CarNo")), vat)
                                 + p.prefix + QStringLiteral(" PAYYN=:PAID Group by ") + groupKey(QStringLiteral("CarNo")),
                             p);
    settled.values(qz::db::kStatementKey) << std::pair{QStringLiteral("PAID"), PaidMark()};
    s.aggregates << OutstandingAggregate{settled, QStringLiteral("CarNo"), {}, paid};
    s.progressTexts = {QStringLiteral("거래처를 불러오는 중.  잠시 대기하세요."),
                       QStringLiteral("지급차주별 지불금액 처리하는 중.  잠시 대기하세요."),
                       QStringLiteral("지급차주별 지급금액 처리하는 중.  잠시 대기하세요.")};
    return s;
}

namespace {

// Sums of a table per party column, over all its rows.
BoundSql sumsPer(const QString &table, const QString &key, const QString &columns) {
    // For example, sumsPer(CarAcc, CarNo, Sum(SuKeum) as SuKeumHap) gives Select CarNo||'' as
    // CarNo,Sum(SuKeum) as SuKeumHap from CarAcc Group by CarNo||''. No period applies.
    return BoundSql(qz::db::kStatementKey, QStringLiteral("Select %1 as %2,%3 from %4 Group by %1").arg(groupKey(key), key, columns, table));
}

} // namespace

// Owed comes from all dispatch rows grouped by EnterName, and settled from the collections ledger
// grouped by CarNo; the two sides meet only through the trimmed party names in OutstandingSearch.
OutstandingSource ReceivablesAgainstCollections(bool withVat) {
    OutstandingSource s;
    s.parties = BoundSql(qz::db::kStatementKey, QStringLiteral("Select CarNo from Business order by CarNo"));
    QStringList owed{QStringLiteral("ReqKeumHap")};
    // VatKeumHap is always selected but counts only when withVat adds it to owed.
    if (withVat) owed << QStringLiteral("VatKeumHap");
    s.aggregates << OutstandingAggregate{
        sumsPer(QStringLiteral("CarMile"), QStringLiteral("EnterName"),
                QStringLiteral("Sum(ReqKeum) as ReqKeumHap, Sum(VatKeum) as VatKeumHap")),
        QStringLiteral("EnterName"), owed, {}};
    s.aggregates << OutstandingAggregate{sumsPer(QStringLiteral("CarAcc"), QStringLiteral("CarNo"),
                                                 QStringLiteral("Sum(SuKeum) as SuKeumHap")),
                                         QStringLiteral("CarNo"), {}, {QStringLiteral("SuKeumHap")}};
    s.progressTexts = {QStringLiteral("거래처를 불러오는 중.  잠시 대기하세요."),
                       QStringLiteral("거래처별 운송금액 처리하는 중.  잠시 대기하세요."),
                       QStringLiteral("거래처별 수금액 처리하는 중.  잠시 대기하세요.")};
    return s;
}

// The parties are every Car row. Owed uses PayableVatSql per row, like OwnerPaymentsOwed, while
// settled is the CarSupply ledger's payments, which carry no tax.
OutstandingSource PayablesAgainstOwnerPayments(bool withVat) {
    OutstandingSource s;
    s.parties = BoundSql(qz::db::kStatementKey, QStringLiteral("Select CarNo from Car order by CarNo"));
    QStringList owed{QStringLiteral("PayKeumHap")};
    if (withVat) owed << QStringLiteral("VatKeumHap");
    s.aggregates << OutstandingAggregate{
        sumsPer(QStringLiteral("CarMile"), QStringLiteral("CarNo"),
                QStringLiteral("Sum(PayKeum) as PayKeumHap, Sum(%1) as VatKeumHap").arg(PayableVatSql(QStringLiteral("PayKeum")))),
        QStringLiteral("CarNo"), owed, {}};
    s.aggregates << OutstandingAggregate{sumsPer(QStringLiteral("CarSupply"), QStringLiteral("CarNo"),
                                                 QStringLiteral("Sum(PayKeum) as PKeumHap")),
                                         QStringLiteral("CarNo"), {}, {QStringLiteral("PKeumHap")}};
    s.progressTexts = {QStringLiteral("지급차주를 불러오는 중.  잠시 대기하세요."),
                       QStringLiteral("지급차주별 지불금액 처리하는 중.  잠시 대기하세요."),
                       QStringLiteral("지급차주별 지급금액 처리하는 중.  잠시 대기하세요.")};
    return s;
}

// Partners are matched by Baljuch on dispatch rows and by CarNo in CarYong; no tax enters either
// side.
OutstandingSource PayablesAgainstPartnerPayments() {
    OutstandingSource s;
    s.parties = BoundSql(qz::db::kStatementKey, QStringLiteral("Select CarNo from Baljucher order by CarNo"));
    s.aggregates << OutstandingAggregate{sumsPer(QStringLiteral("CarMile"), QStringLiteral("Baljuch"),
                                                 QStringLiteral("Sum(PayKeum) as PayKeumHap")),
                                         QStringLiteral("Baljuch"), {QStringLiteral("PayKeumHap")}, {}};
    s.aggregates << OutstandingAggregate{sumsPer(QStringLiteral("CarYong"), QStringLiteral("CarNo"),
                                                 QStringLiteral("Sum(PayKeum) as PKeumHap")),
                                         QStringLiteral("CarNo"), {}, {QStringLiteral("PKeumHap")}};
    s.progressTexts = {QStringLiteral("협력사명을 불러오는 중.  잠시 대기하세요."),
                       QStringLiteral("협력사별 지불금액 처리하는 중.  잠시 대기하세요."),
                       QStringLiteral("협력사별 지급금액 처리하는 중.  잠시 대기하세요.")};
    return s;
}

QString OutstandingFilterText() { return QStringLiteral("자료 필터링 중. 잠시 대기하세요."); }

// The binary QString compare breaks ties that the collator calls equal, which gives a strict order
// for sorting.
bool OutstandingNameLess(const QString &a, const QString &b) {
    const int c = koreanCollator().compare(a, b);
    if (c != 0) return c < 0;
    return a < b;
}

OutstandingResult OutstandingSearch(qz::db::Connection &conn, const OutstandingSource &source,
                                    const OutstandingProgress &progress) {
    // A missing text falls back to an empty one, so a source with fewer texts than queries still
    // reports progress.
    const auto phase = [&](int index, const QString &fallback, int steps) {
        if (!progress.phase) return;
        progress.phase(index < source.progressTexts.size() ? source.progressTexts[index] : fallback, steps);
    };
    const auto step = [&] {
        if (progress.step) progress.step();
    };

    // rows and byName stay parallel: byName maps each trimmed party name to its index in rows.
    std::vector<OutstandingRow> rows;
    QHash<QString, int> byName;
    {
        // All queries read one snapshot, so the party list and every sum see the same state of the
        // tables.
        qz::db::Transaction snapshot(conn, qz::db::TransactionMode::ReadOnlySnapshot);
        Query q(conn);
        source.parties.applyTo(q);
        q.open();
        phase(0, QString(), q.rowCount());
        for (int r = 0; r < q.rowCount(); ++r) {
            // Names are trimmed, and blank or repeated ones are skipped, so each party gets one
            // row however often the list names it.
            const QString name = q.at(r, 0).asText().trimmed();
            if (!name.isEmpty() && !byName.contains(name)) {
                byName.insert(name, int(rows.size()));
                rows.push_back({name, 0, 0});
            }
            step();
        }

        for (int a = 0; a < source.aggregates.size(); ++a) {
            const OutstandingAggregate &agg = source.aggregates[a];
            agg.sql.applyTo(q);
            q.open();
            phase(a + 1, QString(), q.rowCount());
            // Columns are looked up by name; if any is missing, a DbError is thrown carrying the
            // first 200 characters of the statement, before any of its rows is added.
            const int key = q.fieldIndex(agg.keyColumn);
            std::vector<int> owed, settled;
            for (const QString &c : agg.owed) owed.push_back(q.fieldIndex(c));
            for (const QString &c : agg.settled) settled.push_back(q.fieldIndex(c));
            if (key < 0 || std::count(owed.begin(), owed.end(), -1) || std::count(settled.begin(), settled.end(), -1))
                throw qz::db::DbError(QStringLiteral("합계 항목이 없습니다."), 0, 0, agg.sql.sql().left(200));
            for (int r = 0; r < q.rowCount(); ++r) {
                // An aggregate row whose party is not in the list is skipped, but it still counts
                // as a progress step.
                const auto found = byName.constFind(q.at(r, key).asText().trimmed());
                if (found != byName.cend()) {
                    OutstandingRow &row = rows[size_t(*found)];
                    // Several columns on one side add up; with tax, for example, owed is
                    // PayKeumHap plus VatKeumHap.
                    for (const int c : owed) row.owed += q.at(r, c).asMoney();
                    for (const int c : settled) row.settled += q.at(r, c).asMoney();
                }
                step();
            }
        }
        snapshot.commit();
    }

    OutstandingResult result;
    if (progress.phase) progress.phase(OutstandingFilterText(), int(rows.size()));
    for (OutstandingRow &row : rows) {
        // A row is kept only if its owed or settled sum is positive. A party with both at 0, or
        // with only negative sums, drops out and is left out of the totals.
        if (row.owed > 0 || row.settled > 0) {
            result.owedTotal += row.owed;
            result.settledTotal += row.settled;
            result.rows.push_back(std::move(row));
        }
        step();
    }
    // The collator's keys are made once per name; comparing them is then a byte compare.
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(result.rows.size());
    // For example, names at indices 0 and 1 get keys k0 and k1; the sort reorders these pairs, and
    // the rows are then moved into that order.
    for (size_t i = 0; i < result.rows.size(); ++i) keys.emplace_back(koreanCollator().sortKey(result.rows[i].name), i);
    std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        const int c = a.first.compare(b.first);
        if (c != 0) return c < 0;
        // Ties fall back to the binary name compare, matching OutstandingNameLess.
        return result.rows[a.second].name < result.rows[b.second].name;
    });
    std::vector<OutstandingRow> sorted;
    sorted.reserve(keys.size());
    // Each row is moved out of result.rows once, since every index appears in keys exactly once;
    // the emptied vector is then replaced.
    for (const auto &k : keys) sorted.push_back(std::move(result.rows[k.second]));
    result.rows = std::move(sorted);
    return result;
}
