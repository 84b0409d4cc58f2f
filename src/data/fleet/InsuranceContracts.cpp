/*
 * Stores, changes and deletes insurance contracts in BoHeom, keeps their premium ledger in step,
 * and opens the lists and lookups that the contract windows read. Saving goes AddContract or
 * ChangeContract, then withLedger: it writes the typed premium change and payment, then recomputes
 * the ledger balances. Every write requires the caller's transaction. Changes and deletes first
 * claim the row at the version it was loaded with. The insert and the update bind the same column
 * list through bindContract, so each placeholder carries its column's name.
 */
#include "data/fleet/InsuranceContracts.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

#include <vector>

using qz::db::Connection;
using qz::db::Query;

namespace {

// There is one column name per coverage index. CoverageColumn(i) reads this array without a range
// check, so i must lie in 0..InsuranceCoverages-1.
const char16_t *const kCoverageColumns[InsuranceCoverages] = {u"DAEIN1", u"DAEIN2",   u"DAEMUL", u"JASIN",
                                                              u"MUBOHEOM", u"JACHA", u"SOS",    u"LAW"};

// The columns a save writes, in one order for the insert and the update.
const QStringList &contractColumns() {
    // The list is built once, on the first call. Each coverage then adds two columns in array
    // order, its flag and its premium with the COIN suffix, for example DAEIN1 and DAEIN1COIN.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("CARNO"),        QStringLiteral("GYEYAKDATE"),   QStringLiteral("INSUNO"),
                      QStringLiteral("INSUCOMPANY"),  QStringLiteral("INSUUSER"),     QStringLiteral("INSUTEL"),
                      QStringLiteral("GYEYAKJA"),     QStringLiteral("GYEYAKJANO"),   QStringLiteral("PIBOHEOMJA"),
                      QStringLiteral("PIBOHEOMJANO"), QStringLiteral("USERAGE"),      QStringLiteral("ZIPCODE"),
                      QStringLiteral("JUSO"),         QStringLiteral("GIGANDATE1"),   QStringLiteral("GIGANTIME1"),
                      QStringLiteral("GIGANDATE2"),   QStringLiteral("GIGANTIME2"),   QStringLiteral("BIGO2"),
                      QStringLiteral("GAIBPERCENT"),  QStringLiteral("DAEINPERCENT"), QStringLiteral("IMUIPERCENT"),
                      QStringLiteral("STANDPERCENT"), QStringLiteral("YAKKWAN"),      QStringLiteral("TOTALCOIN"),
                      QStringLiteral("SUMNABIB"),     QStringLiteral("ADDNABIB"),     QStringLiteral("BUNNABDATE")};
        for (int i = 0; i < InsuranceCoverages; ++i) c << CoverageColumn(i) << CoverageColumn(i) + QStringLiteral("COIN");
        return c;
    }();
    return columns;
}

// Binds every column of contractColumns under its own name, so both statements find all their
// parameters. Texts are trimmed, except the remark and the special terms, which go in as given.
void bindContract(Query &q, const InsuranceContract &c) {
    const auto text = [&](const char *column, const QString &value) { q.bind(QString::fromLatin1(column), value.trimmed()); };
    text("CARNO", c.carNo);
    text("GYEYAKDATE", c.contractDate);
    text("INSUNO", c.policyNo);
    text("INSUCOMPANY", c.insurer);
    text("INSUUSER", c.insurerContact);
    text("INSUTEL", c.insurerTel);
    text("GYEYAKJA", c.holder);
    text("GYEYAKJANO", c.holderNo);
    text("PIBOHEOMJA", c.insured);
    text("PIBOHEOMJANO", c.insuredNo);
    // Without a chosen age the column is bound as null. An insert stores null, while an update's
    // coalesce keeps the stored age.
    if (c.driverAge) text("USERAGE", *c.driverAge);
    else q.bindNull(QStringLiteral("USERAGE"));
    text("ZIPCODE", c.zipCode);
    text("JUSO", c.address);
    text("GIGANDATE1", c.coverFrom);
    text("GIGANTIME1", c.coverFromTime);
    text("GIGANDATE2", c.coverTo);
    text("GIGANTIME2", c.coverToTime);
    q.bind(QStringLiteral("BIGO2"), c.remark);
    // A rate left empty is 0, as the column's default.
    const auto rate = [&](const char *column, const QString &value) {
        q.bind(QString::fromLatin1(column), value.trimmed().isEmpty() ? QStringLiteral("0") : value.trimmed());
    };
    rate("GAIBPERCENT", c.recordRate);
    rate("DAEINPERCENT", c.injuryDiscount);
    rate("IMUIPERCENT", c.voluntaryDiscount);
    rate("STANDPERCENT", c.standardRate);
    for (int i = 0; i < InsuranceCoverages; ++i) {
        // A coverage flag is stored as 1 or 0, next to that coverage's premium.
        q.bindInt(CoverageColumn(i), c.covered[size_t(i)] ? 1 : 0);
        q.bindMoney(CoverageColumn(i) + QStringLiteral("COIN"), c.premiums[size_t(i)]);
    }
    q.bindBlobText(QStringLiteral("YAKKWAN"), c.specialTerms);
    q.bindMoney(QStringLiteral("TOTALCOIN"), c.totalPremium);
    q.bindInt(QStringLiteral("SUMNABIB"), c.instalments);
    q.bindInt(QStringLiteral("ADDNABIB"), c.addedInstalments);
    // Every reader of the table takes the blank mask's text for "no date".
    q.bind(QStringLiteral("BUNNABDATE"), qz::db::isEmptyDateText(c.nextInstalment) ? QStringLiteral("-  -")
                                                                                  : c.nextInstalment.trimmed());
}

} // namespace

QString CoverageColumn(int i) { return QString::fromUtf16(kCoverageColumns[i]); }

// Takes the next key from the BOHEOM_ADDNO sequence but never one at or below the largest stored
// AddNo. If the sequence returns 100 while the table holds 120, it is advanced by 120 - 100 + 1 =
// 21 and yields 121. An empty table counts as largest 0. Each call advances the sequence even if
// the key goes unused.
qint64 ReadNextContractKey(Connection &conn) {
    Query top(conn, qz::db::kStatementKey, QStringLiteral("select coalesce(max(AddNo), 0) from BoHeom"));
    top.open();
    const qint64 largest = top.at(0, 0).asInt();
    Query next(conn, qz::db::kStatementKey, QStringLiteral("select gen_id(BOHEOM_ADDNO, 1) from rdb$database"));
    next.open();
    qint64 key = next.at(0, 0).asInt();
    if (key <= largest) {
        // Jump once past the stored keys; the sequence keeps the jump.
        Query jump(conn, qz::db::kStatementKey, QStringLiteral("select gen_id(BOHEOM_ADDNO, cast(:STEP as bigint)) from rdb$database"));
        jump.bindInt(QStringLiteral("STEP"), largest - key + 1);
        jump.open();
        key = jump.at(0, 0).asInt();
    }
    return key;
}

// True when at least one row has the key.
bool IsContractStored(Connection &conn, qint64 addNo) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from BoHeom where AddNo=:ADDNO"));
    q.bindInt(QStringLiteral("ADDNO"), addNo);
    q.open();
    return q.at(0, 0).asInt() > 0;
}

// The key is drawn before the insert, so the returned value is the stored AddNo. USERNO is written
// here only and is not part of contractColumns, so a change keeps the creator.
qint64 AddContract(Connection &conn, const InsuranceContract &contract, const QString &userNo) {
    qz::db::RequireTransaction(conn, "AddContract");
    const qint64 key = ReadNextContractKey(conn);
    const QStringList &columns = contractColumns();
    QStringList params;
    for (const QString &c : columns) params << QLatin1Char(':') + c;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into BoHeom (ADDNO, USERNO, %1) values (:ADDNO, :USERNO, %2)")
                      .arg(columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    bindContract(q, contract);
    q.bindInt(QStringLiteral("ADDNO"), key).bind(QStringLiteral("USERNO"), userNo);
    q.exec();
    return key;
}

bool ChangeContract(Connection &conn, qint64 addNo, qz::db::RowVersion loaded, const InsuranceContract &contract) {
    qz::db::RequireTransaction(conn, "ChangeContract");
    // Only the Gone outcome returns false here. Any other outcome goes on to the update.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("BoHeom"), QStringLiteral("AddNo"), QVariant(qlonglong(addNo)), loaded)
        == qz::db::RowClaim::Gone)
        return false;
    QStringList sets;
    for (const QString &c : contractColumns())
        // No age chosen keeps the stored one.
        sets << (c == QLatin1String("USERAGE") ? QStringLiteral("USERAGE=coalesce(:USERAGE, USERAGE)")
                                               : c + QStringLiteral("=:") + c);
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update BoHeom set %1 where AddNo=:ADDNO").arg(sets.join(QStringLiteral(", "))));
    bindContract(q, contract);
    q.bindInt(QStringLiteral("ADDNO"), addNo);
    // The result is true when the update touched a row.
    return q.exec() > 0;
}

bool DeleteContract(Connection &conn, qint64 addNo, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteContract");
    // The claim is made for deletion, so a row that has gone returns false before any ledger rows
    // are removed.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("BoHeom"), QStringLiteral("AddNo"), QVariant(qlonglong(addNo)), loaded,
                               qz::db::RowPurpose::Delete)
        == qz::db::RowClaim::Gone)
        return false;
    // The ledger first: a database made before the table's delete trigger keeps it otherwise.
    Query ledger(conn, qz::db::kStatementKey, QStringLiteral("delete from NabBuKeum where AddNo=:ADDNO"));
    ledger.bindInt(QStringLiteral("ADDNO"), addNo);
    ledger.exec();
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from BoHeom where AddNo=:ADDNO"));
    q.bindInt(QStringLiteral("ADDNO"), addNo);
    // Any NabBuKeum rows of the key are deleted before this statement, and both statements run in
    // the caller's transaction.
    return q.exec() > 0;
}

namespace {

// The change and the payment typed with a save, and the ledger worked out again.
ContractSaved withLedger(Connection &conn, qint64 addNo, const ContractSave &save) {
    // The balances are marked after the change and the payment are written, so the summary
    // includes both. Either of the two may be absent.
    ContractSaved out;
    out.addNo = addNo;
    if (save.change) SetPremiumChange(conn, addNo, save.change->date, save.change->amount, save.change->remark);
    if (save.payment)
        SetPremiumPayment(conn, addNo, save.payment->date, save.payment->amount, save.payment->payWay, save.payment->remark);
    out.summary = MarkLedgerBalances(conn, addNo);
    return out;
}

} // namespace

ContractSaved AddContractWithLedger(Connection &conn, const ContractSave &save) {
    qz::db::RequireTransaction(conn, "AddContractWithLedger");
    // AddContract runs first so that withLedger receives the new key.
    return withLedger(conn, AddContract(conn, save.contract, save.userNo), save);
}

ContractSaved ChangeContractWithLedger(Connection &conn, const ContractSave &save) {
    qz::db::RequireTransaction(conn, "ChangeContractWithLedger");
    // When the row has gone, nothing else is written, and the result carries only gone=true.
    if (!ChangeContract(conn, save.addNo, save.loaded, save.contract)) {
        ContractSaved gone;
        gone.gone = true;
        return gone;
    }
    return withLedger(conn, save.addNo, save);
}

// Works out a vehicle's latest expiry and next instalment as if the save or delete had already
// happened. The stored row of `removed` is dropped, and the stored copy of `saved` is replaced by
// the given one.
LatestInsuranceDates ReadLatestInsuranceDates(Connection &conn, const QString &carNo, const std::optional<ContractDates> &saved,
                                              qint64 removed) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select AddNo, GyeYakDate, GiGanDate2, BunNabDate from BoHeom where CarNo=:CARNO"));
    q.bind(QStringLiteral("CARNO"), carNo);
    q.open();
    std::vector<ContractDates> all;
    for (int r = 0; r < q.rowCount(); ++r) {
        ContractDates c{q.at(r, 0).asInt(), q.at(r, 1).asText().trimmed(), q.at(r, 2).asText().trimmed(),
                        q.at(r, 3).asText().trimmed()};
        if (c.addNo == removed || (saved && c.addNo == saved->addNo)) continue;
        all.push_back(c);
    }
    if (saved) all.push_back(*saved);
    LatestInsuranceDates out;
    const ContractDates *latest = nullptr;
    for (const ContractDates &c : all) {
        // The expiry is the largest valid date, compared as text, and stays at its initial value
        // when no row holds one.
        if (qz::db::parseDateText(c.expiry).isValid() && c.expiry > out.expiry) out.expiry = c.expiry;
        // The latest contract has the largest contract date, and ties go to the larger AddNo. With
        // keys 7 and 9 on one date, key 9's instalment is used. The pointer stays valid because
        // `all` no longer grows.
        if (!latest || c.contractDate > latest->contractDate
            || (c.contractDate == latest->contractDate && c.addNo > latest->addNo))
            latest = &c;
    }
    if (latest && qz::db::parseDateText(latest->instalment).isValid()) out.instalment = latest->instalment;
    return out;
}

std::optional<ContractOwner> FindContractOn(Connection &conn, const QString &carNo, const QString &contractDate) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select AddNo, UserNo from BoHeom where CarNo=:CARNO and GyeYakDate=:DAY"));
    q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("DAY"), contractDate);
    q.open();
    // When several rows share the vehicle and date, the first row returned is used.
    if (q.isEmpty()) return std::nullopt;
    return ContractOwner{q.at(0, 0).asInt(), q.at(0, 1).asText().trimmed()};
}

void ReadContract(Query &q, const QString &carNo, const QString &contractDate, const QString &owner) {
    q.close();
    // The row version columns are selected with the row, for a later ChangeContract or
    // DeleteContract. USERNO is bound only for a non-empty owner.
    const QString sql = QStringLiteral("Select B.*, %1 From BoHeom B Where CarNo=:CARNO").arg(qz::db::RowVersionSelect(QStringLiteral("B")))
                        + qz::db::OwnerFilter(owner) + QStringLiteral(" and GyeYakDate=:DAY");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("DAY"), contractDate);
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
}

QString ReadLatestContractDate(Connection &conn, const QString &carNo, const QString &owner) {
    Query q(conn, qz::db::kStatementKey,
            QStringLiteral("Select Max(GyeYakDate) From BoHeom Where CarNo=:CARNO") + qz::db::OwnerFilter(owner));
    q.bind(QStringLiteral("CARNO"), carNo);
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
    return q.at(0, 0).asText().trimmed();
}

void ReadContractDateList(Query &q, const QString &carNo, const QString &owner) {
    q.close();
    // "1=1" lets each optional condition start with " and".
    QString sql = QStringLiteral("Select CarNo, GyeYakDate From BoHeom Where 1=1");
    if (!carNo.isEmpty()) sql += QStringLiteral(" and CarNo=:CARNO");
    sql += qz::db::OwnerFilter(owner) + QStringLiteral(" Order By GyeYakDate Desc, CarNo");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    if (!carNo.isEmpty()) q.bind(QStringLiteral("CARNO"), carNo);
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
}

void ReadInsuranceStatusList(Query &q, bool withEarlier) {
    q.close();
    QString sql = QStringLiteral("Select A.CarNo, A.GyeYakDate, A.GiGanDate1, A.GiGanDate2, A.GyeYakJa, A.ToTalCoin, "
                                 "iif(A.BunNabDate starting with '-', '', A.BunNabDate) as BunNabDate, A.InSuCompany, A.InSuUser, "
                                 "A.InSuTel From BoHeom A");
    // Without earlier contracts, only each vehicle's rows with its latest cover end are listed.
    // Two rows with that same end date both appear.
    if (!withEarlier)
        sql += QStringLiteral(", (Select CarNo as MCarNo, Max(GiGanDate2) as MaxDay From BoHeom Group By CarNo) B "
                              "Where A.CarNo=B.MCarNo and A.GiGanDate2=B.MaxDay");
    sql += QStringLiteral(" Order By A.CarNo, A.GiGanDate2");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}
