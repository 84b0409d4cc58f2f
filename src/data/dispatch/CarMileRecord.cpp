/*
 * Keeps the dispatch table's money rules and the statements that write and read its rows. Writers
 * bind a CarMileRow through one shared path: bindCommon trims the texts in kTextColumns and puts
 * the empty-date text in blank collection and payment dates, bindAmounts writes the money and
 * flags, and the copy path binds the same columns untrimmed through bindStored. Every writer first
 * calls RequireTransaction. The change and delete of one row claim it by its loaded version before
 * writing, and the bulk marks and deletes share forEachId, one prepared statement rebound per key.
 * The list reads reuse a caller's Query, closing it before they re-prepare and bind.
 */
#include "data/dispatch/CarMileRecord.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

using qz::db::Connection;
using qz::db::Query;

// Adds or subtracts 5 before the truncating division, so halves move away from zero: 25 -> 3
// ((25+5)/10), -25 -> -3 ((-25-5)/10), while 24 -> 2 and -24 -> -2. Zero takes the second branch
// and gives 0.
qint64 DispatchVat(qint64 amount) {
    // Integer form of "x * 0.1 +/- 0.5, truncated": exact for every amount.
    if (amount > 0) return (amount + 5) / 10;
    return (amount - 5) / 10;
}

// Unlike DispatchVat there is no sign branch, which is what makes negative halves round toward
// positive: 104 -> 10, -104 -> -9 ((-104+5)/10 = -99/10, truncated).
qint64 PayableVat(qint64 amount) {
    // x * 0.1 + 0.5 = (x + 5) / 10 exactly; C++ division truncates toward zero as Trunc does.
    return (amount + 5) / 10;
}

// The column name is put into the expression unquoted, so the caller must pass a plain column
// name.
QString PayableVatSql(const QString &column) {
    return QStringLiteral("Trunc((%1*0.1)+0.5)").arg(column);
}

// Doubling both sides keeps the half in whole numbers. Example: gross 11000 gives scaled 220011
// and net 10000 (220011/22 truncated), tax 1000; gross 11 gives 231/22 = 10, tax 1. The tax is the
// remainder, so net + tax always equals gross.
NetAndTax SplitGross(qint64 gross) {
    // (gross / 1.1 + 0.5) truncated toward zero, done in integers: (10*gross + 5.5) / 11.
    const qint64 scaled = gross * 20 + 11;   // 2 * (10 * gross + 5.5)
    const qint64 net = scaled / 22;          // C++ division truncates toward zero
    return {net, gross - net};
}

// The cases are tested in order, so a zero collection wins even when nothing is billed. Example:
// billed 10000, VAT 1000, collected 4000 gives {4000, 7000}; billed 0 with 500 collected gives {0,
// 0}, dropping the collection.
Receivable RecalcReceivable(qint64 billed, qint64 vat, qint64 collected) {
    if (collected == 0) return {0, billed + vat};
    if (billed != 0) return {collected, billed + vat - collected};
    return {0, 0};
}

// Delegates to the database layer's empty-date test, so every writer and reader here shares one
// definition.
bool IsEmptyDispatchDate(const QString &stored) { return qz::db::isEmptyDateText(stored); }

namespace {

// NULL reads as a null text and a stored '' as an empty one, so that a copy can
// write each back as it was.
QString text(const Query &q, int row, const char *name) {
    // A column the query does not have reads as a null QString, like a stored NULL, so a copy of a
    // row read from an older table binds NULL for it.
    const int col = q.fieldIndex(QString::fromLatin1(name));
    if (col < 0 || q.at(row, col).isNull()) return QString();
    const QString s = q.at(row, col).asText();
    // A non-NULL value whose text comes back null is turned into an empty, non-null string,
    // keeping the NULL versus '' distinction that bindStored relies on.
    return s.isNull() ? QStringLiteral("") : s;
}

qint64 money(const Query &q, int row, const char *name) {
    const int col = q.fieldIndex(QString::fromLatin1(name));
    // A missing column reads as 0 rather than failing.
    return col < 0 ? 0 : q.at(row, col).asMoney();
}

// A trimmed text; the memo keeps its inner line breaks.
QString trimmed(const QString &s) { return s.trimmed(); }

// The text columns every writer binds, by parameter name (the day and the two
// payment dates have rules of their own).
struct TextColumn {
    const char *param;
    QString CarMileRow::*member;
};
// Shared by bindCommon, which trims, and AddCarMileCopy, which binds as stored; each parameter
// name must match the insert and update statements. StartDay, SuDay, PayDay, MyungDay, TaxDay and
// UserNo are not listed because each writer treats them in its own way.
const TextColumn kTextColumns[] = {
    {"CarNo", &CarMileRow::CarNo},     {"EnterName", &CarMileRow::EnterName}, {"CustCode", &CarMileRow::CustCode},
    {"Ton", &CarMileRow::Ton},         {"JobTime", &CarMileRow::JobTime},     {"JobSpot", &CarMileRow::JobSpot},
    {"JobDetail", &CarMileRow::JobDetail}, {"SmBigo", &CarMileRow::SmBigo},   {"Bigo", &CarMileRow::Bigo},
    {"WorkMan", &CarMileRow::WorkMan}, {"Baljuch", &CarMileRow::Baljuch},     {"PayYN", &CarMileRow::PayYn},
};

// Binds the eleven money and flag parameters as the row holds them; no rule is applied here, so
// ApplyDispatchMoneyRules must run first when derived amounts matter. The flags go in as 1 or 0,
// and CarMileRowAt reads them back as set only for exactly 1.
void bindAmounts(Query &q, const CarMileRow &r) {
    q.bindMoney(QStringLiteral("CashKeum"), r.CashKeum);
    q.bindMoney(QStringLiteral("ReqKeum"), r.ReqKeum);
    q.bindInt(QStringLiteral("PayVat"), r.PayVat ? 1 : 0);
    q.bindInt(QStringLiteral("CVat"), r.CVat ? 1 : 0);
    q.bindMoney(QStringLiteral("VatKeum"), r.VatKeum);
    q.bindMoney(QStringLiteral("SuKeum"), r.SuKeum);
    q.bindMoney(QStringLiteral("MisuKeum"), r.MisuKeum);
    q.bindMoney(QStringLiteral("PayKeum"), r.PayKeum);
    q.bindMoney(QStringLiteral("UnpayKeum"), r.UnpayKeum);
    q.bindMoney(QStringLiteral("ReqFee"), r.ReqFee);
    q.bindMoney(QStringLiteral("CashFee"), r.CashFee);
}

void bindCommon(Query &q, const CarMileRow &r) {
    // StartDay is trimmed but not checked; an empty day is written as it comes.
    q.bind(QStringLiteral("StartDay"), trimmed(r.StartDay));
    for (const TextColumn &c : kTextColumns) q.bind(QString::fromLatin1(c.param), trimmed(r.*c.member));
    // Any empty form of a collection or payment date, including NULL and other paddings, is
    // written as the EmptyPayDate text, so the rows written here hold one form.
    q.bind(QStringLiteral("SuDay"), IsEmptyDispatchDate(r.SuDay) ? EmptyPayDate() : trimmed(r.SuDay));
    q.bind(QStringLiteral("PayDay"), IsEmptyDispatchDate(r.PayDay) ? EmptyPayDate() : trimmed(r.PayDay));
    bindAmounts(q, r);
}

// A text exactly as it was read: blanks kept, NULL written as NULL.
void bindStored(Query &q, const QString &name, const QString &s) {
    if (s.isNull()) q.bindNull(name);
    else q.bind(name, s);
}

// Claims the CarMile row with this ID against the version it had when it was loaded; callers treat
// RowClaim::Gone as no such row.
qz::db::RowClaim claimLoaded(Connection &conn, qint64 id, qz::db::RowVersion loaded, qz::db::RowPurpose purpose) {
    return qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                                  QStringLiteral("CarMile"), QStringLiteral("ID"), id, loaded, purpose);
}

// Every empty form becomes a null QString and a real date is trimmed; the add path uses that
// emptiness to choose NULL.
QString entryDate(const QString &d) { return IsEmptyDispatchDate(d) ? QString() : d.trimmed(); }

// The statement is prepared once and only ID is rebound per key, so the sql must end in a WHERE
// condition for the appended owner test to join it. bindExtra binds the parameters that stay the
// same for every key. The result is the sum of exec() results, so a key with no matching row adds
// 0.
int forEachId(Connection &conn, QString sql, const QList<qint64> &ids, const std::function<void(Query &)> &bindExtra,
              const std::function<void()> &step, const QString &ownerId, const char *what) {
    // Checked before anything runs, so no key is touched outside a transaction.
    qz::db::RequireTransaction(conn, what);
    if (!ownerId.isEmpty()) sql += QStringLiteral(" and userno=:USERNO");
    Query q(conn, qz::db::kStatementKey, sql);
    if (bindExtra) bindExtra(q);
    if (!ownerId.isEmpty()) q.bind(QStringLiteral("USERNO"), ownerId);
    int changed = 0;
    for (const qint64 id : ids) {
        q.bindInt(QStringLiteral("ID"), id);
        changed += int(q.exec());
        if (step) step();
    }
    return changed;
}

} // namespace

// Columns are looked up by upper-case name for each field, so the query may list them in any order
// or lack newer ones. ID and the row version are not read here; the caller keeps them. CVAT and
// PAYVAT are read through money and count as set only when exactly 1.
CarMileRow CarMileRowAt(const Query &q, int row) {
    CarMileRow r;
    r.StartDay = text(q, row, "STARTDAY");
    r.EnterName = text(q, row, "ENTERNAME");
    r.CustCode = text(q, row, "CUSTCODE");
    r.Ton = text(q, row, "TON");
    r.JobTime = text(q, row, "JOBTIME");
    r.JobSpot = text(q, row, "JOBSPOT");
    r.JobDetail = text(q, row, "JOBDETAIL");
    r.CarNo = text(q, row, "CARNO");
    r.CashKeum = money(q, row, "CASHKEUM");
    r.ReqKeum = money(q, row, "REQKEUM");
    r.PayKeum = money(q, row, "PAYKEUM");
    r.CashFee = money(q, row, "CASHFEE");
    r.ReqFee = money(q, row, "REQFEE");
    r.Bigo = text(q, row, "BIGO");
    r.UserNo = text(q, row, "USERNO");
    r.WorkMan = text(q, row, "WORKMAN");
    r.Baljuch = text(q, row, "BALJUCH");
    r.CVat = money(q, row, "CVAT") == 1;
    r.VatKeum = money(q, row, "VATKEUM");
    r.SuKeum = money(q, row, "SUKEUM");
    r.MisuKeum = money(q, row, "MISUKEUM");
    r.SuDay = text(q, row, "SUDAY");
    r.PayDay = text(q, row, "PAYDAY");
    r.UnpayKeum = money(q, row, "UNPAYKEUM");
    r.SmBigo = text(q, row, "SMBIGO");
    r.PayVat = money(q, row, "PAYVAT") == 1;
    r.PayYn = text(q, row, "PAYYN");
    r.MyungDay = text(q, row, "MYUNGDAY");
    r.TaxDay = text(q, row, "TAXDAY");
    return r;
}

void ApplyDispatchMoneyRules(CarMileRow &row) {
    // VAT is recomputed only while CVat is set; otherwise the VatKeum already in the row is kept.
    // It must come before the receivable, which adds VatKeum. Example: ReqKeum 15005 with CVat and
    // SuKeum 0 gives VatKeum 1501 and MisuKeum 16506.
    if (row.CVat) row.VatKeum = DispatchVat(row.ReqKeum);
    const Receivable r = RecalcReceivable(row.ReqKeum, row.VatKeum, row.SuKeum);
    // SuKeum is overwritten too: with nothing billed, a typed collection becomes 0.
    row.SuKeum = r.collected;
    row.MisuKeum = r.receivable;
}

// The insert is prepared once here and reused by every add, handing back the new key through its
// returning clause. The connection is held by reference and must outlive the adder.
CarMileAdder::CarMileAdder(Connection &conn, bool emptyDatesNull)
    : m_conn(conn), m_q(std::make_unique<Query>(conn, qz::db::kStatementKey, QStringLiteral(
          "Insert Into CarMile (StartDay,CarNo,EnterName,Custcode,Ton,JobTime,JobSpot,JobDetail,CashKeum,ReqKeum,"
          "PAYVAT,CVAT,VatKeum,SuKeum,MisuKeum,PayKeum,UNPayKeum,SuDay,PayDay,ReqFee,CashFee,MyungDay,TaxDay,"
          "SmBigo,Bigo,WorkMan,Baljuch,PayYN,userno) values(:StartDay,:CarNo,:EnterName,:CustCode,:Ton,:JobTime,"
          ":JobSpot,:JobDetail,:CashKeum,:ReqKeum,:PayVat,:CVat,:VatKeum,:SuKeum,:MisuKeum,:PayKeum,:UnpayKeum,"
          ":SuDay,:PayDay,:ReqFee,:CashFee,:MyungDay,:TaxDay,:SmBigo,:Bigo,:WorkMan,:Baljuch,:PayYN,:UserNo"
          ") returning ID"))),
      m_emptyDatesNull(emptyDatesNull) {}

CarMileAdder::~CarMileAdder() = default;

qint64 CarMileAdder::add(const CarMileRow &row) {
    // Checked for each row, so an adder built outside a transaction still refuses to write.
    qz::db::RequireTransaction(m_conn, "AddCarMile");
    Query &q = *m_q;
    bindCommon(q, row);
    // The two entry dates: an empty one is bound as NULL when the adder was built with
    // emptyDatesNull, else passed to bind as entryDate gave it.
    for (const auto &[name, value] : {std::pair{QStringLiteral("MyungDay"), entryDate(row.MyungDay)},
                                      std::pair{QStringLiteral("TaxDay"), entryDate(row.TaxDay)}}) {
        if (value.isEmpty() && m_emptyDatesNull) q.bindNull(name);
        else q.bind(name, value);
    }
    // UserNo is trimmed here rather than in bindCommon, because the update shares bindCommon and
    // never rewrites the creator.
    q.bind(QStringLiteral("UserNo"), row.UserNo.trimmed());
    q.exec();
    // Reads the ID that the insert's returning clause produced for this row.
    return q.field(QStringLiteral("ID")).asInt();
}

// A fresh adder for each call: the statement is prepared each time, and empty entry dates are not
// written as NULL.
qint64 AddCarMile(Connection &conn, const CarMileRow &row) { return CarMileAdder(conn).add(row); }

bool ChangeCarMile(Connection &conn, qint64 id, qz::db::RowVersion loaded, const CarMileRow &row) {
    qz::db::RequireTransaction(conn, "ChangeCarMile");
    // The claim comes before the update, so a row changed elsewhere since it was loaded is refused
    // instead of overwritten; a vanished row returns false without writing.
    if (claimLoaded(conn, id, loaded, qz::db::RowPurpose::Change) == qz::db::RowClaim::Gone) return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "update CarMile Set StartDay=:StartDay,CarNo=:CarNo,EnterName=:EnterName,CustCode=:CustCode,"
        "JobTime=:JobTime,Ton=:Ton,JobSpot=:JobSpot,JobDetail=:JobDetail,CashKeum=:CashKeum,ReqKeum=:ReqKeum,"
        "CVAT=:CVat,VatKeum=:VatKeum,SuKeum=:SuKeum,MisuKeum=:MisuKeum,PayKeum=:PayKeum,UnPayKeum=:UnpayKeum,"
        "SuDay=:SuDay,PayDay=:PayDay,CashFee=:CashFee,PAYVAT=:PayVat,ReqFee=:ReqFee,MyungDay=:MyungDay,"
        "TaxDay=:TaxDay,SmBigo=:SmBigo,Bigo=:Bigo,WorkMan=:WorkMan,PayYN=:PayYN,Baljuch=:Baljuch where ID=:ID"));
    // The same bindings as the insert except UserNo, which the SET list does not name, so the
    // creator stays as stored.
    bindCommon(q, row);
    q.bind(QStringLiteral("MyungDay"), entryDate(row.MyungDay));
    q.bind(QStringLiteral("TaxDay"), entryDate(row.TaxDay));
    q.bindInt(QStringLiteral("ID"), id);
    // exec() reports the rows affected; 0 means the row vanished between the claim and the update.
    return q.exec() > 0;
}

bool DeleteCarMile(Connection &conn, qint64 id, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteCarMile");
    // Claimed by version like ChangeCarMile, so a row edited elsewhere since it was loaded is not
    // deleted.
    if (claimLoaded(conn, id, loaded, qz::db::RowPurpose::Delete) == qz::db::RowClaim::Gone) return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from CarMile where ID=:ID"));
    q.bindInt(QStringLiteral("ID"), id);
    return q.exec() > 0;
}

qint64 AddCarMileCopy(Connection &conn, const CarMileRow &source, const QString &day, const QString &userNo) {
    qz::db::RequireTransaction(conn, "AddCarMileCopy");
    Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "Insert Into CarMile (StartDay,CarNo,EnterName,Custcode,Ton,JobTime,JobSpot,JobDetail,CashKeum,ReqKeum,"
        "PAYVAT,CVAT,VatKeum,SuKeum,MisuKeum,PayKeum,UNPayKeum,SuDay,PayDay,ReqFee,CashFee,SmBigo,Bigo,WorkMan,"
        "Baljuch,PayYN,userno) values(:StartDay,:CarNo,:EnterName,:CustCode,:Ton,:JobTime,:JobSpot,:JobDetail,"
        ":CashKeum,:ReqKeum,:PayVat,:CVat,:VatKeum,:SuKeum,:MisuKeum,:PayKeum,:UnpayKeum,:SuDay,:PayDay,:ReqFee,"
        ":CashFee,:SmBigo,:Bigo,:WorkMan,:Baljuch,:PayYN,:UserNo) returning ID"));
    // The same dispatch: every text as it is stored (blanks, '' and NULL alike), the
    // collection and payment dates included; only the day and the creator are new.
    q.bind(QStringLiteral("StartDay"), day);
    // bindStored keeps blanks and NULLs, unlike bindCommon, so the copy's texts match the source
    // exactly; the new day above is bound as given, untrimmed.
    for (const TextColumn &c : kTextColumns) bindStored(q, QString::fromLatin1(c.param), source.*c.member);
    // The collection and payment dates are copied as stored rather than normalised to
    // EmptyPayDate.
    bindStored(q, QStringLiteral("SuDay"), source.SuDay);
    bindStored(q, QStringLiteral("PayDay"), source.PayDay);
    // The amounts are copied without ApplyDispatchMoneyRules, so the collected and receivable
    // amounts carry over unchanged.
    bindAmounts(q, source);
    // Only the new creator is trimmed.
    q.bind(QStringLiteral("UserNo"), userNo.trimmed());
    q.exec();
    return q.field(QStringLiteral("ID")).asInt();
}

int MarkCarMileCollected(Connection &conn, const QList<qint64> &ids, const QString &day,
                         const std::function<void()> &step, const QString &ownerId) {
    // MisuKeum<>0 skips settled rows, so marking twice keeps the first SuDay; a negative
    // receivable also counts as open. Example: ReqKeum 10000, VatKeum 1000, MisuKeum 11000 becomes
    // SuKeum 11000, MisuKeum 0.
    return forEachId(conn,
                     QStringLiteral("update CarMile set SuKeum=ReqKeum+VatKeum, MisuKeum=0, SuDay=:DAY "
                                    "where ID=:ID and MisuKeum<>0"),
                     ids, [&](Query &q) { q.bind(QStringLiteral("DAY"), day); }, step, ownerId, "MarkCarMileCollected");
}

int MarkCarMilePaid(Connection &conn, const QList<qint64> &ids, const QString &day,
                    const std::function<void()> &step, const QString &ownerId) {
    // In SQL a NULL compared with :MARK is not true, so unmarked rows with a NULL PayYN need the
    // separate is-null test. Rows already marked keep their PayDay.
    return forEachId(conn,
                     QStringLiteral("update CarMile set PayDay=:DAY, PayYN=:MARK "
                                    "where ID=:ID and ((PayYN<>:MARK) or (PayYN is null))"),
                     ids,
                     [&](Query &q) {
                         q.bind(QStringLiteral("DAY"), day);
                         q.bind(QStringLiteral("MARK"), PaidMark());
                     },
                     step, ownerId, "MarkCarMilePaid");
}

int DeleteCarMileRows(Connection &conn, const QList<qz::db::ShownRow> &rows, const std::function<void()> &step,
                      const QString &ownerId) {
    qz::db::RequireTransaction(conn, "DeleteCarMileRows");
    // The key as the number it is, whether the list gave it as text or not.
    QList<qz::db::ShownRow> shown;
    shown.reserve(rows.size());
    // toLongLong turns a text key into a number (a non-numeric text becomes 0), so ClaimShownRows
    // compares it with the numeric ID column; the version is passed on unchanged.
    for (const qz::db::ShownRow &r : rows) shown.append({r.key.toLongLong(), r.version});
    QList<qint64> ids;
    // Only the IDs that ClaimShownRows hands back are deleted, and the whole claim runs before any
    // delete.
    for (const QVariant &id : qz::db::ClaimShownRows(qz::db::kStatementKey, conn,
                                                     QStringLiteral("CarMile"), QStringLiteral("ID"), shown))
        ids << id.toLongLong();
    // The delete needs no extra bindings, hence the empty bindExtra; the owner filter still
    // applies.
    return forEachId(conn, QStringLiteral("delete from CarMile where ID=:ID"), ids, {}, step, ownerId, "DeleteCarMileRows");
}

namespace {

// Gives the query its statement and binds the owner. `again`: prepared anew at every
// read, so that "*" takes the columns the table has now.
void setCarMileList(Query &q, const QString &sql, const QString &owner, bool again) {
    // Closing first lets setSql and new bindings apply to a query that may still be open from the
    // previous read.
    q.close();
    // With again false the prepared statement is kept while the text is unchanged; a different
    // owner changes the text and so re-prepares.
    if (again || q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    // USERNO is bound only for a non-empty owner, the same condition the callers pass to
    // OwnerFilter when they build the statement.
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
}

} // namespace

void ReadCarMileDayList(Query &q, const QString &day, const QString &owner) {
    // RowVersionSelect adds each row's version to the columns, so the daily window can later claim
    // the row it shows.
    const QString sql = QStringLiteral("Select C.*, %1 From CarMile C Where StartDay=:DAY")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("C")))
                        + qz::db::OwnerFilter(owner) + QStringLiteral(" Order By ID");
    // Prepared anew for each read so that C.* picks up columns added to the table since the last
    // read.
    setCarMileList(q, sql, owner, true);
    q.bind(QStringLiteral("DAY"), day);
    q.open();
}

void ReadCarMileDaySheetList(Query &q, const QString &day, const QString &owner) {
    // Ordered by client name, then by ID for a stable order within one client.
    const QString sql = QStringLiteral("Select * From CarMile Where StartDay=:DAY") + qz::db::OwnerFilter(owner)
                        + QStringLiteral(" Order By EnterName, ID");
    setCarMileList(q, sql, owner, true);
    q.bind(QStringLiteral("DAY"), day);
    q.open();
}

void ReadCarMileRowList(Query &q, qint64 id, const QString &owner) {
    const QString sql = QStringLiteral("Select C.*, %1 From CarMile C Where ID=:ID")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("C")))
                        + qz::db::OwnerFilter(owner) + QStringLiteral(" Order By CarNo");
    // Kept prepared between reads of different IDs, since only the bound ID changes.
    setCarMileList(q, sql, owner, false);
    q.bindInt(QStringLiteral("ID"), id);
    q.open();
}

// Every column is selected but only USERNO is used; std::nullopt tells a missing row apart from a
// row with an empty creator.
std::optional<QString> ReadCarMileOwner(Connection &conn, qint64 id) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select * From CarMile Where ID=:ID"));
    q.bindInt(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(QStringLiteral("USERNO")).asText().trimmed();
}

bool IsDayDispatched(Connection &conn, const QString &day) {
    // first 1 stops at one row, which is enough to answer whether any exists.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select first 1 ID From CarMile where StartDay=:DAY"));
    q.bind(QStringLiteral("DAY"), day);
    q.open();
    return !q.isEmpty();
}
