/*
 * Inserts dispatch rows into CarMile for the benchmarks. A Mersenne Twister with a constant seed
 * makes every random choice, so the same arguments give the same rows on every run. Each row gets
 * a day in the range, texts picked from fixed lists and a billed amount. Its payable, fee, VAT and
 * collected or owed amounts are derived from that billed amount. All rows go through one prepared
 * statement, inside transactions that are committed every 20,000 rows and once at the end.
 */
#pragma once

// Dispatch rows for the benchmarks: a year of CarMile rows with Korean texts,
// amounts and dates as the office enters them, the same rows on every run.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <QStringList>
#include <random>

namespace qz::bench {

// Inserts `rows` dispatch rows spread over the days from `first` on (`days` of them),
// all by one operator, or spread over `operators` of them ("기사001" ...).
inline void addDispatchRows(qz::db::Connection &conn, int rows, QDate first = QDate(2025, 1, 1), int days = 365,
                            int operators = 1) {
    static const QStringList clients = {
        QStringLiteral("(주)대한건설"), QStringLiteral("한빛토건"), QStringLiteral("삼우종합건설(주)"), QStringLiteral("동해중장비"),
        QStringLiteral("서울도시개발공사"), QStringLiteral("똠방건설"), QStringLiteral("우리크레인"), QStringLiteral("제일산업개발")};
    static const QStringList sites = {QStringLiteral("평택 고덕신도시 3공구"), QStringLiteral("세종시 행복도시 6-3생활권"),
                                      QStringLiteral("부산 강서구 명지동"), QStringLiteral("인천 송도 8공구"), QStringLiteral("수원 광교 A17블록")};
    static const QStringList kinds = {QStringLiteral("25톤 크레인"), QStringLiteral("50톤 크레인"), QStringLiteral("굴삭기 06W"),
                                      QStringLiteral("스카이 45m"), QStringLiteral("지게차 5톤")};
    static const QStringList hours = {QStringLiteral("1일"), QStringLiteral("반일"), QStringLiteral("2시간"), QStringLiteral("야간")};
    // The generator is created with a constant seed on every call, and draws are taken in the
    // order the code below makes them. Adding, removing or moving a draw therefore changes every
    // later row.
    std::mt19937 rng(2025);
    // Indexes by rng() modulo the list size, and each list is a non-empty constant.
    auto pick = [&rng](const QStringList &l) { return l.at(int(rng() % quint32(l.size()))); };

    qz::db::Query ins(conn, qz::db::kStatementKey, QStringLiteral(
        "insert into CarMile (StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo, CashKeum, ReqKeum, "
        "PayKeum, CashFee, ReqFee, Bigo, UserNo, WorkMan, Baljuch, CVat, VatKeum, SuKeum, MisuKeum, SuDay, PayDay, UnPayKeum, "
        "SmBigo, PayVat, PayYn, MyungDay, TaxDay) values (:DAY, :CLIENT, :CODE, :KIND, :HOURS, :SITE, :WORK, :CAR, 0, :BILLED, "
        ":PAYABLE, 0, :FEE, :MEMO, 'MASTER', :MAN, :PARTNER, 1, :VAT, :GOT, :OWED, :GOTDAY, '-  -', 0, '', 0, :PAID, '', '')"));
    conn.startTransaction();
    for (int i = 0; i < rows; ++i) {
        // The offset runs from 0 to days - 1, so `days` must be at least 1. For example,
        // 2016-01-01 with 3653 days covers ten years through 2025-12-31, offset 3652.
        const QString day = first.addDays(qint64(rng() % quint32(days))).toString(QStringLiteral("yyyy-MM-dd"));
        // rng() % 60 gives 0 to 59, so billed runs from 150,000 to 740,000 in steps of 10,000. VAT
        // is a tenth of it, so 300,000 gives 30,000.
        const qint64 billed = 150000 + qint64(rng() % 60) * 10000;
        const qint64 vat = billed / 10;
        // About one row in three counts as collected. It gets GOT = billed + VAT, OWED = 0 and the
        // row's own day. The others get the reverse, with the placeholder day.
        const bool collected = rng() % 3 == 0;
        // PAYABLE and FEE use integer division at 85% and 15%. For example, 150,000 gives 127,500
        // and 22,500.
        ins.bind(QStringLiteral("DAY"), day)
            .bind(QStringLiteral("CLIENT"), pick(clients))
            .bind(QStringLiteral("CODE"), day + QStringLiteral("-%1").arg(int(rng() % 900) + 1, 5, 10, QLatin1Char('0')))
            .bind(QStringLiteral("KIND"), pick(kinds))
            .bind(QStringLiteral("HOURS"), pick(hours))
            .bind(QStringLiteral("SITE"), pick(sites))
            .bind(QStringLiteral("WORK"), QStringLiteral("철골 인양 및 자재 하역"))
            .bind(QStringLiteral("CAR"), QStringLiteral("경기%1가%2").arg(int(rng() % 90) + 10).arg(int(rng() % 9000) + 1000))
            .bindMoney(QStringLiteral("BILLED"), billed)
            .bindMoney(QStringLiteral("PAYABLE"), billed * 85 / 100)
            .bindMoney(QStringLiteral("FEE"), billed * 15 / 100)
            .bind(QStringLiteral("MEMO"), i % 4 == 0 ? QStringLiteral("야간 할증 포함\r\n현장 담당 김과장") : QString())
            .bind(QStringLiteral("MAN"), operators <= 1 ? QStringLiteral("홍길동")
                                                        : QStringLiteral("기사%1").arg(int(rng() % quint32(operators)) + 1, 3, 10,
                                                                                      QLatin1Char('0')))
            .bind(QStringLiteral("PARTNER"), i % 3 == 0 ? QStringLiteral("협력중기") : QString())
            .bindMoney(QStringLiteral("VAT"), vat)
            .bindMoney(QStringLiteral("GOT"), collected ? billed + vat : 0)
            .bindMoney(QStringLiteral("OWED"), collected ? 0 : billed + vat)
            .bind(QStringLiteral("GOTDAY"), collected ? day : QStringLiteral("-  -"))
            .bind(QStringLiteral("PAID"), i % 2 == 0 ? QStringLiteral("완료") : QString());
        ins.exec();
        // Commits after each 20,000th row and opens the next transaction, so no single transaction
        // holds all rows.
        if (i % 20000 == 19999) {
            conn.commit();
            conn.startTransaction();
        }
    }
    // Commits the remainder. With rows = 0 this commits the empty transaction started above.
    conn.commit();
}

} // namespace qz::bench
