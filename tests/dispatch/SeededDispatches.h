#pragma once

#include "data/dispatch/CarMileRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/Committed.h"
#include "platform/db/key/StatementKey.h"

#include <QString>
#include <QStringList>

namespace qz::test {

// One dispatch as a test describes it; what it leaves out takes plain values.
// The tag goes into JOBDETAIL so that a test can name the rows a query returns.
struct Dispatch {
    QString tag;
    QString day = QStringLiteral("2024-03-10");
    QString client = QStringLiteral("대한건설");
    QString partner;
    QString ton = QStringLiteral("25톤");
    QString car = QStringLiteral("경기12가3456");
    QString man = QStringLiteral("홍길동");
    QString spot = QStringLiteral("판교 현장");
    qint64 billed = 100000;
    bool vat = true;
    qint64 collected = 0;
    qint64 payable = 80000;
    QString paid;              // "완료" or empty
    QString statementDay;      // MYUNGDAY
    QString invoiceDay;        // TAXDAY
    QString user = QStringLiteral("A1");
    // Rows written before the newer columns existed hold NULL there.
    bool nullPaid = false, nullStatementDay = false, nullInvoiceDay = false;
};

inline qint64 makeDispatch(qz::db::Connection &conn, const Dispatch &d) {
    CarMileRow r;
    r.StartDay = d.day;
    r.EnterName = d.client;
    r.CustCode = QStringLiteral("2024-01-01-00001");
    r.Ton = d.ton;
    r.JobTime = QStringLiteral("1일");
    r.JobSpot = d.spot;
    r.JobDetail = d.tag;
    r.CarNo = d.car;
    r.ReqKeum = d.billed;
    r.PayKeum = d.payable;
    r.ReqFee = d.billed - d.payable;
    r.UserNo = d.user;
    r.WorkMan = d.man;
    r.Baljuch = d.partner;
    r.CVat = d.vat;
    r.SuKeum = d.collected;
    r.SuDay = d.collected != 0 ? d.day : QString();
    r.PayYn = d.paid;
    r.MyungDay = d.statementDay;
    r.TaxDay = d.invoiceDay;
    ApplyDispatchMoneyRules(r);
    const qint64 id = qz::test::committed(conn, [&] { return AddCarMile(conn, r); });
    for (const auto &[isNull, column] : {std::pair{d.nullPaid, "PAYYN"}, std::pair{d.nullStatementDay, "MYUNGDAY"},
                                         std::pair{d.nullInvoiceDay, "TAXDAY"}}) {
        if (!isNull) continue;
        qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("update CarMile set %1=null where ID=:ID").arg(QLatin1String(column)));
        q.bindInt(QStringLiteral("ID"), id);
        q.exec();
    }
    return id;
}

// The tags of the rows a query returned, in its order.
inline QStringList tagsOf(const qz::db::Query &q) {
    QStringList tags;
    const int col = q.fieldIndex(QStringLiteral("JOBDETAIL"));
    for (int r = 0; r < q.rowCount(); ++r) tags.append(q.at(r, col).asText());
    return tags;
}

} // namespace qz::test
