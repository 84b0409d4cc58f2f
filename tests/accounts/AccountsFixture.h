#pragma once

// Builders of the rows the balance windows and ledgers read: clients, vehicles,
// dispatch rows with exactly the amounts a test gives (as any window or an older
// program may have stored them), and ledger rows.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QString>
#include <QVariant>

namespace qz::test {

// One dispatch row; a null QVariant stores NULL.
struct MileRow {
    QString day = QStringLiteral("2024-03-10");
    QVariant client = QStringLiteral("대한건설");
    QVariant car = QStringLiteral("경기12가3456");
    qint64 billed = 0;      // ReqKeum
    qint64 vat = 0;         // VatKeum as stored, whatever the rule would give
    qint64 collected = 0;   // SuKeum
    qint64 cash = 0;        // CashKeum
    qint64 misu = 0;        // MisuKeum
    qint64 payable = 0;     // PayKeum
    QVariant paid = {};     // PAYYN
    QString user = QStringLiteral("A1");
    QString detail = {};    // JOBDETAIL, to tell rows apart
    QVariant partner = {};  // Baljuch
};

inline void addMile(qz::db::Connection &conn, const MileRow &m) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "insert into CarMile (StartDay, EnterName, CarNo, ReqKeum, VatKeum, SuKeum, CashKeum, MisuKeum, PayKeum, "
        "PayYn, UserNo, JobDetail, Baljuch) values (:D, :C, :N, :R, :V, :S, :K, :M, :P, :Y, :U, :J, :B)"));
    q.bind(QStringLiteral("D"), m.day);
    q.bindVariant(QStringLiteral("C"), m.client);
    q.bindVariant(QStringLiteral("N"), m.car);
    q.bindMoney(QStringLiteral("R"), m.billed).bindMoney(QStringLiteral("V"), m.vat);
    q.bindMoney(QStringLiteral("S"), m.collected).bindMoney(QStringLiteral("K"), m.cash);
    q.bindMoney(QStringLiteral("M"), m.misu).bindMoney(QStringLiteral("P"), m.payable);
    q.bindVariant(QStringLiteral("Y"), m.paid);
    q.bind(QStringLiteral("U"), m.user).bind(QStringLiteral("J"), m.detail);
    q.bindVariant(QStringLiteral("B"), m.partner);
    q.exec();
}

inline void addClient(qz::db::Connection &conn, const QString &name, const QString &code = {}, const QString &tel = {}) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo, Tel) values (:N, :C, :T)"));
    q.bind(QStringLiteral("N"), name).bind(QStringLiteral("T"), tel);
    static int serial = 0;
    q.bind(QStringLiteral("C"), code.isEmpty() ? QStringLiteral("2024-01-01-%1").arg(++serial, 5, 10, QLatin1Char('0')) : code);
    q.exec();
}

inline void addCollection(qz::db::Connection &conn, const QString &key, const QString &client, qint64 amount,
                          const QString &code = {}, const QString &remark = {}) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into CarAcc (Run_ID, WorkDay, CarNo, CustNo, SuKeum, Bigo) "
                                         "values (:K, :D, :N, :C, :S, :B)"));
    q.bind(QStringLiteral("K"), key).bind(QStringLiteral("D"), key.left(10)).bind(QStringLiteral("N"), client);
    q.bind(QStringLiteral("C"), code).bindMoney(QStringLiteral("S"), amount).bind(QStringLiteral("B"), remark);
    q.exec();
}

// A payment of the owner (CarSupply) or partner (CARYONG) ledger.
inline void addPayment(qz::db::Connection &conn, const QString &table, const QString &key, const QString &party,
                       qint64 amount, const QString &client = {}, const QString &remark = {}) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into %1 (Run_ID, WorkDay, CarNo, PayKeum, EnterName, Bigo) "
                                         "values (:K, :D, :N, :P, :E, :B)").arg(table));
    q.bind(QStringLiteral("K"), key).bind(QStringLiteral("D"), key.left(10)).bind(QStringLiteral("N"), party);
    q.bindMoney(QStringLiteral("P"), amount).bind(QStringLiteral("E"), client).bind(QStringLiteral("B"), remark);
    q.exec();
}

} // namespace qz::test
