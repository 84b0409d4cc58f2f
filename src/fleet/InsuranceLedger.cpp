/*
 * Reads and writes one contract's premium ledger rows in NabBuKeum, and the totals they imply in
 * BoHeom. A row is identified by contract number, kind and date. storeRow updates a matching row
 * and inserts only when none matched, so storing again on the same date reuses that row.
 * RecomputeLedger rewalks every row from the contract's total premium, writes each RemainMoney and
 * the head totals, and is meant to follow any store or delete. Only EnsureContractKeys opens and
 * commits its own transaction; the other functions run on whatever transaction the caller holds.
 */
#include "fleet/InsuranceLedger.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

void EnsureContractKeys(qz::db::Connection &conn) {
    qz::db::Transaction t(conn);
    // The sequence is looked up by its stored name in the Firebird generator table; a count of 0
    // means it does not exist yet.
    qz::db::Query q(conn, QStringLiteral("select count(*) from rdb$generators where rdb$generator_name='BOHEOM_ADDNO'"));
    q.open();
    const bool missing = q.at(0, 0).asInt() == 0;
    q.close();
    // The DDL goes through executeRaw rather than a bound Query, and is committed with the
    // transaction below.
    if (missing) conn.executeRaw(QStringLiteral("CREATE SEQUENCE BOHEOM_ADDNO"));
    t.commit();
}

std::optional<qint64> PaymentOn(qz::db::Connection &conn, qint64 addNo, const QString &date) {
    qz::db::Query q(conn, QStringLiteral("select NabBuMoney from NabBuKeum where AddNo=:ADDNO and GuBun=:KIND "
                                         "and YoungSuDate=:DAY"));
    q.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), PaymentKind()).bind(QStringLiteral("DAY"), date);
    q.open();
    // No payment row on that date gives nullopt, while a stored payment of 0 comes back as 0, so
    // callers can tell the two apart.
    if (q.isEmpty()) return std::nullopt;
    return q.at(0, 0).asMoney();
}

namespace {

// On an existing row, an update of a payment sets only NabBuMoney, PayWay and BiGo, and an update
// of a change sets only ChangeMoney and BiGo. The other kind's amount is therefore never
// overwritten. coalesce keeps the stored pay way when WAY is bound null.
void storeRow(qz::db::Connection &conn, qint64 addNo, const QString &kind, const QString &date, qint64 change, qint64 paid,
              const std::optional<QString> &payWay, const QString &remark) {
    const bool payment = kind == PaymentKind();
    qz::db::Query upd(conn, payment ? QStringLiteral("update NabBuKeum set NabBuMoney=:PAID, PayWay=coalesce(:WAY, PayWay), "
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
    // exec returns the number of rows it touched. 0 means no row had this contract, kind and date,
    // so one is inserted with both amounts and a RemainMoney of 0, which stays until
    // RecomputeLedger sets it.
    if (upd.exec() > 0) return;
    qz::db::Query ins(conn, QStringLiteral("insert into NabBuKeum (AddNo, GuBun, YoungSuDate, PayWay, ChangeMoney, NabBuMoney, "
                                           "RemainMoney, BiGo) values (:ADDNO, :KIND, :DAY, :WAY, :CHANGE, :PAID, 0, :BIGO)"));
    ins.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), kind).bind(QStringLiteral("DAY"), date);
    if (payWay) ins.bind(QStringLiteral("WAY"), *payWay);
    else ins.bindNull(QStringLiteral("WAY"));
    ins.bindMoney(QStringLiteral("CHANGE"), change).bindMoney(QStringLiteral("PAID"), paid);
    ins.bind(QStringLiteral("BIGO"), remark.trimmed());
    ins.exec();
}

} // namespace

void StorePayment(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &payWay,
                  const QString &remark) {
    // An empty pay way is passed as null: an update then keeps the stored way, and an insert
    // stores null.
    storeRow(conn, addNo, PaymentKind(), date, 0, amount,
             payWay.isEmpty() ? std::nullopt : std::optional<QString>(payWay), remark);
}

void StoreChange(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &description) {
    // A change row never has a pay way and always has a paid amount of 0.
    storeRow(conn, addNo, ChangeKind(), date, amount, 0, std::nullopt, description);
}

bool DeleteLedgerRow(qz::db::Connection &conn, qint64 addNo, const QString &kind, const QString &date) {
    qz::db::Query q(conn, QStringLiteral("delete from NabBuKeum where AddNo=:ADDNO and GuBun=:KIND and YoungSuDate=:DAY"));
    q.bindInt(QStringLiteral("ADDNO"), addNo).bind(QStringLiteral("KIND"), kind).bind(QStringLiteral("DAY"), date);
    // The affected row count is above 0 only when a row matched all three keys.
    return q.exec() > 0;
}

LedgerSummary RecomputeLedger(qz::db::Connection &conn, qint64 addNo) {
    qz::db::Query total(conn, QStringLiteral("select coalesce(ToTalCoin, 0) from BoHeom where AddNo=:ADDNO"));
    total.bindInt(QStringLiteral("ADDNO"), addNo);
    total.open();
    // A contract without a BoHeom row starts from 0, and a null ToTalCoin also reads as 0 through
    // coalesce.
    const qint64 premium = total.isEmpty() ? 0 : total.at(0, 0).asMoney();

    // Each row's RemainMoney is the balance after that row, so the result depends on this order:
    // by date, then by GuBun descending within a date.
    qz::db::Query rows(conn, QStringLiteral("select GuBun, YoungSuDate, ChangeMoney, NabBuMoney, RemainMoney from NabBuKeum "
                                            "where AddNo=:ADDNO order by YoungSuDate, GuBun desc"));
    rows.bindInt(QStringLiteral("ADDNO"), addNo);
    rows.open();
    LedgerSummary s;
    // Example: premium 500000, then a change of +30000 and a payment of 200000. The balances are
    // 530000 and then 330000, changes is 30000 and payments is 1.
    qint64 balance = premium;
    qz::db::Query set(conn, QStringLiteral("update NabBuKeum set RemainMoney=:REMAIN where AddNo=:ADDNO and GuBun=:KIND "
                                           "and YoungSuDate=:DAY"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString kind = rows.at(r, 0).asText().trimmed();
        if (kind == ChangeKind()) {
            balance += rows.at(r, 2).asMoney();
            s.changes += rows.at(r, 2).asMoney();
        } else {
            // A payment row adds to the count only when its amount is nonzero, but its amount is
            // always taken off the balance.
            balance -= rows.at(r, 3).asMoney();
            // Older saves left a row of nothing for every save: no payment, as in the payment list.
            if (rows.at(r, 3).asMoney() != 0) ++s.payments;
        }
        // Only rows whose stored remainder differs are rewritten, so rerunning over an unchanged
        // ledger writes nothing to NabBuKeum. The one prepared update is rebound for each row.
        if (rows.at(r, 4).asMoney() != balance) {
            set.bindMoney(QStringLiteral("REMAIN"), balance).bindInt(QStringLiteral("ADDNO"), addNo);
            // KIND and DAY are bound with the stored text untrimmed, so the where clause matches
            // the row exactly as it is stored.
            set.bind(QStringLiteral("KIND"), rows.at(r, 0).asText()).bind(QStringLiteral("DAY"), rows.at(r, 1).asText());
            set.exec();
        }
    }
    // Payments do not lower the real total, only changes move it. With the example above it is
    // 500000 + 30000 = 530000.
    s.realTotal = premium + s.changes;
    qz::db::Query head(conn, QStringLiteral("update BoHeom set UseNabIb=:COUNT, HwanKeub=:CHANGES, RealCoin=:REAL "
                                            "where AddNo=:ADDNO"));
    head.bindInt(QStringLiteral("COUNT"), s.payments).bindMoney(QStringLiteral("CHANGES"), s.changes);
    head.bindMoney(QStringLiteral("REAL"), s.realTotal).bindInt(QStringLiteral("ADDNO"), addNo);
    // The head row is written every time, even when none of its values differ.
    head.exec();
    return s;
}
