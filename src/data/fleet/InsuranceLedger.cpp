/*
 * Keeps each insurance contract's premium ledger in NabBuKeum. Payment and change rows are written
 * by update-or-insert, and deleted only against the contract's loaded version. The ledger is then
 * walked in date order to refresh each row's RemainMoney and the contract's payment count, changes
 * and real total in BoHeom. The write functions need the caller's transaction, and
 * MarkLedgerBalances is the step that brings stored balances back in line after a Set or Delete.
 * ReadLedger, PutLedgerLine and LedgerPastLimit let a caller check a ledger with a typed row
 * merged in before writing anything.
 */
#include "data/fleet/InsuranceLedger.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/NumberText.h"
#include "platform/db/key/StatementKey.h"

#include <algorithm>

// Matches the payment row alone; a stored payment of 0, as older saves left, comes back as 0
// rather than as nothing.
std::optional<qint64> FindPaymentOn(qz::db::Connection &conn, qint64 addNo, const QString &date) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select NabBuMoney from NabBuKeum where AddNo=:ADDNO and GuBun=:KIND "
                                         "and YoungSuDate=:DAY"));
    q.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), PaymentKind()).bind(QStringLiteral("DAY"), date);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.at(0, 0).asMoney();
}

namespace {

// Updates the row of that contract, kind and date first and inserts only when none matched, which
// keeps at most one row per kind and date. A payment update leaves ChangeMoney alone, and a change
// update leaves NabBuMoney and PayWay alone. An inserted row starts with RemainMoney 0 until
// MarkLedgerBalances walks the ledger.
void storeRow(qz::db::Connection &conn, qint64 addNo, const QString &kind, const QString &date, qint64 change, qint64 paid,
              const std::optional<QString> &payWay, const QString &remark) {
    const bool payment = kind == PaymentKind();
    // A null WAY keeps the stored pay way through coalesce; an insert stores it as NULL.
    qz::db::Query upd(conn, qz::db::kStatementKey, payment ? QStringLiteral("update NabBuKeum set NabBuMoney=:PAID, PayWay=coalesce(:WAY, PayWay), "
                                                     "BiGo=:BIGO where AddNo=:ADDNO and GuBun=:KIND and YoungSuDate=:DAY")
                                    : QStringLiteral("update NabBuKeum set ChangeMoney=:CHANGE, BiGo=:BIGO "
                                                     "where AddNo=:ADDNO and GuBun=:KIND and YoungSuDate=:DAY"));
    upd.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), kind).bind(QStringLiteral("DAY"), date);
    upd.bind(QStringLiteral("BIGO"), remark.trimmed());
    if (payment) {
        upd.bindMoney(QStringLiteral("PAID"), paid);
        if (payWay) upd.bind(QStringLiteral("WAY"), *payWay);
        else upd.bindNull(QStringLiteral("WAY"));
    } else {
        upd.bindMoney(QStringLiteral("CHANGE"), change);
    }
    // exec returns the rows touched, so 0 means no row of that key exists yet.
    if (upd.exec() > 0) return;
    qz::db::Query ins(conn, qz::db::kStatementKey, QStringLiteral("insert into NabBuKeum (AddNo, GuBun, YoungSuDate, PayWay, ChangeMoney, NabBuMoney, "
                                           "RemainMoney, BiGo) values (:ADDNO, :KIND, :DAY, :WAY, :CHANGE, :PAID, 0, :BIGO)"));
    ins.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), kind).bind(QStringLiteral("DAY"), date);
    if (payWay) ins.bind(QStringLiteral("WAY"), *payWay);
    else ins.bindNull(QStringLiteral("WAY"));
    ins.bindMoney(QStringLiteral("CHANGE"), change).bindMoney(QStringLiteral("PAID"), paid);
    ins.bind(QStringLiteral("BIGO"), remark.trimmed());
    ins.exec();
}

} // namespace

void SetPremiumPayment(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &payWay,
                       const QString &remark) {
    qz::db::RequireTransaction(conn, "SetPremiumPayment");
    // An empty pay way becomes nullopt, so retyping a payment's amount keeps how it was paid.
    storeRow(conn, addNo, PaymentKind(), date, 0, amount,
             payWay.isEmpty() ? std::nullopt : std::optional<QString>(payWay), remark);
}

void SetPremiumChange(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &description) {
    qz::db::RequireTransaction(conn, "SetPremiumChange");
    // A change row carries no payment amount and no pay way.
    storeRow(conn, addNo, ChangeKind(), date, amount, 0, std::nullopt, description);
}

bool DeleteLedgerRow(qz::db::Connection &conn, qint64 addNo, qz::db::RowVersion contract, const QString &kind,
                     const QString &date) {
    qz::db::RequireTransaction(conn, "DeleteLedgerRow");
    // The contract row is checked against the version the caller loaded before any ledger row
    // goes; a contract deleted meanwhile returns false with nothing deleted.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("BoHeom"), QStringLiteral("AddNo"), QVariant(qlonglong(addNo)), contract,
                               qz::db::RowPurpose::Delete)
        == qz::db::RowClaim::Gone)
        return false;
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from NabBuKeum where AddNo=:ADDNO and GuBun=:KIND and YoungSuDate=:DAY"));
    q.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), kind).bind(QStringLiteral("DAY"), date);
    return q.exec() > 0;
}

namespace {

// The result of one pass over the ledger; balances[i] is the balance after lines[i].
struct Walk {
    LedgerSummary summary;
    std::vector<qint64> balances;   // after each line
};

// Example: premium 1,000,000, then a change of +200,000 and a payment of 300,000 on one date, then
// a payment of 0. This gives balances 1,200,000, 900,000 and 900,000, changes 200,000, one payment
// and a real total of 1,200,000. Balances depend on line order, so lines must be sorted as
// ReadLedger or PutLedgerLine leave them.
Walk walk(qint64 premium, const std::vector<LedgerLine> &lines) {
    Walk w;
    qint64 balance = premium;
    for (const LedgerLine &l : lines) {
        if (l.kind == ChangeKind()) {
            balance += l.change;
            w.summary.changes += l.change;
        } else {
            balance -= l.paid;
            // Older saves left a row of nothing for every save: no payment, as in the payment list.
            if (l.paid != 0) ++w.summary.payments;
        }
        w.balances.push_back(balance);
    }
    w.summary.realTotal = premium + w.summary.changes;
    return w;
}

// Strict weak order for upper_bound: by date text, then a change before a payment; two lines of
// the same kind and date compare equal.
bool ledgerOrder(const LedgerLine &a, const LedgerLine &b) {
    if (a.date != b.date) return a.date < b.date;
    return a.kind == ChangeKind() && b.kind != ChangeKind();
}

} // namespace

// Kind and date are trimmed so they compare equal to the kind texts and to typed dates.
std::vector<LedgerLine> ReadLedger(qz::db::Connection &conn, qint64 addNo) {
    qz::db::Query rows(conn, qz::db::kStatementKey, QStringLiteral("select GuBun, YoungSuDate, ChangeMoney, NabBuMoney, RemainMoney from NabBuKeum "
                                            "where AddNo=:ADDNO order by YoungSuDate, GuBun desc"));
    rows.bindInt(QStringLiteral("ADDNO"), addNo);
    rows.open();
    std::vector<LedgerLine> lines;
    for (int r = 0; r < rows.rowCount(); ++r)
        lines.push_back({rows.at(r, 0).asText().trimmed(), rows.at(r, 1).asText().trimmed(), rows.at(r, 2).asMoney(),
                         rows.at(r, 3).asMoney(), rows.at(r, 4).asMoney()});
    return lines;
}

void PutLedgerLine(std::vector<LedgerLine> &lines, const LedgerLine &line) {
    // The typed date is trimmed before comparing, as ReadLedger trims stored dates.
    const auto same = std::find_if(lines.begin(), lines.end(), [&](const LedgerLine &l) {
        return l.kind == line.kind && l.date == line.date.trimmed();
    });
    // Only the amounts are replaced; the line's kind, date and stored remain stay.
    if (same != lines.end()) {
        same->change = line.change;
        same->paid = line.paid;
        return;
    }
    LedgerLine added = line;
    added.date = line.date.trimmed();
    // upper_bound places the new line after any equal ones, so the list stays in ledgerOrder.
    lines.insert(std::upper_bound(lines.begin(), lines.end(), added, ledgerOrder), added);
}

int LedgerPastLimit(qint64 premium, const std::vector<LedgerLine> &lines) {
    const Walk w = walk(premium, lines);
    // Besides every balance, the premium itself, the summed changes and the real total are
    // checked; the first value out of range decides the sign returned.
    std::vector<qint64> sums = w.balances;
    sums.push_back(premium);
    sums.push_back(w.summary.changes);
    sums.push_back(w.summary.realTotal);
    for (qint64 v : sums) {
        if (v > qz::db::kMaxCurrency) return 1;
        if (v < -qz::db::kMaxCurrency) return -1;
    }
    return 0;
}

LedgerSummary MarkLedgerBalances(qz::db::Connection &conn, qint64 addNo) {
    qz::db::RequireTransaction(conn, "MarkLedgerBalances");
    qz::db::Query total(conn, qz::db::kStatementKey, QStringLiteral("select coalesce(ToTalCoin, 0) from BoHeom where AddNo=:ADDNO"));
    total.bindInt(QStringLiteral("ADDNO"), addNo);
    total.open();
    // A missing contract or a NULL total walks the ledger from 0.
    const qint64 premium = total.isEmpty() ? 0 : total.at(0, 0).asMoney();

    const std::vector<LedgerLine> lines = ReadLedger(conn, addNo);
    // The columns' scale lets the engine store more than their 13 places: the limit is kept here.
    if (const int past = LedgerPastLimit(premium, lines))
        throw qz::db::DbError(past > 0 ? qz::db::TooLargeText(QStringLiteral("금액"), qz::db::kMaxCurrency)
                                       : qz::db::TooSmallText(QStringLiteral("금액"), -qz::db::kMaxCurrency));
    // The range check runs before any write, so a ledger past the limit leaves every row and total
    // as stored. The walk is repeated because LedgerPastLimit does not return its own.
    const Walk w = walk(premium, lines);
    qz::db::Query set(conn, qz::db::kStatementKey, QStringLiteral("update NabBuKeum set RemainMoney=:REMAIN where AddNo=:ADDNO and GuBun=:KIND "
                                           "and YoungSuDate=:DAY"));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only rows whose stored RemainMoney differs are rewritten, rebinding the one prepared
        // statement for each.
        if (lines[i].remain == w.balances[i]) continue;
        set.bindMoney(QStringLiteral("REMAIN"), w.balances[i]).bindInt(QStringLiteral("ADDNO"), addNo);
        set.bind(QStringLiteral("KIND"), lines[i].kind).bind(QStringLiteral("DAY"), lines[i].date);
        set.exec();
    }
    // The contract's totals are written every time, even when no row's balance changed.
    qz::db::Query head(conn, qz::db::kStatementKey, QStringLiteral("update BoHeom set UseNabIb=:COUNT, HwanKeub=:CHANGES, RealCoin=:REAL "
                                            "where AddNo=:ADDNO"));
    head.bindInt(QStringLiteral("COUNT"), w.summary.payments).bindMoney(QStringLiteral("CHANGES"), w.summary.changes);
    head.bindMoney(QStringLiteral("REAL"), w.summary.realTotal).bindInt(QStringLiteral("ADDNO"), addNo);
    head.exec();
    return w.summary;
}

void ReadLedgerList(qz::db::Query &q, qint64 addNo) {
    // The query is closed, and its SQL replaced only when it differs, so a caller reusing one
    // Query keeps its prepared statement across contracts.
    q.close();
    const QString sql = QStringLiteral("Select * from NabBuKeum Where AddNo=:ADDNO Order By YoungSuDate, GuBun Desc");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bindInt(QStringLiteral("ADDNO"), addNo);
    q.open();
}

PeriodPayments ReadPeriodPayments(qz::db::Connection &conn, const QString &from, const QString &to, const QString &owner) {
    // Takes only payment rows with a nonzero amount and a date from `from` to `to` inclusive,
    // joined to their contract's vehicle, expiry and insurer.
    qz::db::Query rows(conn, qz::db::kStatementKey,
                       QStringLiteral("Select A.AddNo, A.CarNo, B.YoungSuDate, B.NabBuMoney, A.GiGanDate2, A.InSuCompany, "
                                      "A.InSuTel From BoHeom A, NabBuKeum B Where A.AddNo=B.AddNo and B.GuBun=:KIND "
                                      "and B.NabBuMoney<>0 and B.YoungSuDate>=:DAY1 and B.YoungSuDate<=:DAY2")
                           + qz::db::OwnerFilter(owner, QStringLiteral("A.UserNo"))
                           + QStringLiteral(" Order By A.CarNo, B.YoungSuDate"));
    rows.bind(QStringLiteral("KIND"), PaymentKind()).bind(QStringLiteral("DAY1"), from).bind(QStringLiteral("DAY2"), to);
    if (!owner.isEmpty()) rows.bind(QStringLiteral("USERNO"), owner);
    rows.open();
    PeriodPayments out;
    out.rows.reserve(size_t(rows.rowCount()));
    // Lists all of a contract's nonzero payment dates, not only those within the period.
    qz::db::Query dates(conn, qz::db::kStatementKey, QStringLiteral("Select YoungSuDate From NabBuKeum Where AddNo=:ADDNO and GuBun=:KIND "
                                                                    "and NabBuMoney<>0 Order By YoungSuDate"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 addNo = rows.at(r, 0).asInt();
        out.rows.push_back({addNo, rows.at(r, 1).asText(), rows.at(r, 2).asText().trimmed(), rows.at(r, 3).asMoney(),
                            rows.at(r, 4).asText(), rows.at(r, 5).asText(), rows.at(r, 6).asText()});
        // Each contract's payments once.
        if (out.datesOf.count(addNo)) continue;
        // Each distinct contract is queried once on the reused statement; later rows of the same
        // contract rely on the dates already stored.
        dates.close();
        dates.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), PaymentKind());
        dates.open();
        QStringList list;
        for (int d = 0; d < dates.rowCount(); ++d) list << dates.at(d, 0).asText().trimmed();
        out.datesOf[addNo] = list;
    }
    return out;
}
