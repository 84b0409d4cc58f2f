// The upgrade steps of older databases, in their order. A step's number and what it
// does never change once released: a later change to the schema is a new step at the
// end (and the same change in db/schema.sql, whose version row names the last step).
// Each step looks at the catalogue first and does only what is missing; it runs in
// the transaction the runner opened (SchemaUpgrade.cpp), so it never commits itself.
// Firebird applies most DDL when the transaction commits: a column added in a step
// can be filled only by a later step, and rows changed in a step cannot be checked
// by a NOT NULL set in the same one.

#include "records/DateSerialKey.h"
#include "upgrade/SchemaUpgrade.h"

#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/os/Today.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <QStringList>

#include <algorithm>

using qz::db::Connection;
using qz::db::Query;
using qz::db::Schema;

namespace {

bool catalogueHas(Connection &conn, const QString &sql, const QString &name) {
    Query q(conn, qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("NAME"), name);
    q.open();
    return !q.isEmpty();
}

bool indexExists(Connection &conn, const QString &index) {
    return catalogueHas(conn, QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME=:NAME"), index);
}

bool sequenceExists(Connection &conn, const QString &sequence) {
    return catalogueHas(conn, QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME=:NAME"), sequence);
}

// A text column narrower than `bytes` is widened; a missing table or column is left alone.
void widenText(Connection &conn, const QString &table, const QString &column, int bytes) {
    const int width = Schema::columnBytes(conn, table, column);
    if (width < 0 || width >= bytes) return;
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)").arg(table, column).arg(bytes));
}

UpgradeStepOutcome done() { return {}; }

bool isNullable(Connection &conn, const QString &table, const QString &column) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select coalesce(r.RDB$NULL_FLAG, 0) + coalesce(f.RDB$NULL_FLAG, 0) from RDB$RELATION_FIELDS r "
                                 "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                 "where r.RDB$RELATION_NAME = :T and r.RDB$FIELD_NAME = :C"));
    q.bind(QStringLiteral("T"), table).bind(QStringLiteral("C"), column);
    q.open();
    return !q.isEmpty() && q.field(0).asInt() == 0;
}

// ---- login IDs ----

// Before passwords were hashed, PASS held the password itself in 20 bytes.
UpgradeStepOutcome widenPasswords(Connection &conn) {
    widenText(conn, QStringLiteral("USERID"), QStringLiteral("PASS"), 128);
    return done();
}

// ---- dispatch rows ----

struct ColumnAdd {
    const char *column;
    const char *ddl;
};

UpgradeStepOutcome addDispatchColumns(Connection &conn, std::initializer_list<ColumnAdd> columns) {
    for (const ColumnAdd &c : columns)
        if (!Schema::columnExists(conn, QStringLiteral("CARMILE"), QString::fromLatin1(c.column)))
            conn.executeRaw(qz::db::kStatementKey, QString::fromLatin1(c.ddl));
    return done();
}

// The day list (one day, in key order) walks only that day's entries through it.
UpgradeStepOutcome addDayListIndex(Connection &conn) {
    if (!indexExists(conn, QStringLiteral("CARMILE_DAYLIST")))
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE INDEX CARMILE_DAYLIST ON CARMILE (STARTDAY, ID)"));
    return done();
}

// ---- stored tax invoices ----

const char *const kCreateTaxMain =
    "CREATE TABLE TAXMAIN (T_KEY VARCHAR(15) NOT NULL, T_NUMBER VARCHAR(12), T_COMPANY VARCHAR(50), "
    "T_PRESIDENT VARCHAR(50), T_ADDRESS VARCHAR(80), T_UPTE VARCHAR(50), T_JONGMOK VARCHAR(50), T_DATE VARCHAR(10), "
    "T_MONEY BIGINT, T_TAX BIGINT, T_REMARK VARCHAR(50), T_TOTAL BIGINT, T_CASH BIGINT, T_CHECK BIGINT, "
    "T_DMONEY BIGINT, T_CREDIT BIGINT, T_KIND VARCHAR(1), "
    "T_11 VARCHAR(5), T_12 VARCHAR(50), T_13 VARCHAR(50), T_14 BIGINT, T_15 BIGINT, T_16 BIGINT, T_17 BIGINT, "
    "T_21 VARCHAR(5), T_22 VARCHAR(50), T_23 VARCHAR(50), T_24 BIGINT, T_25 BIGINT, T_26 BIGINT, T_27 BIGINT, "
    "T_31 VARCHAR(5), T_32 VARCHAR(50), T_33 VARCHAR(50), T_34 BIGINT, T_35 BIGINT, T_36 BIGINT, T_37 BIGINT, "
    "T_41 VARCHAR(5), T_42 VARCHAR(50), T_43 VARCHAR(50), T_44 BIGINT, T_45 BIGINT, T_46 BIGINT, T_47 BIGINT, "
    "T1_NUMBER VARCHAR(12), T1_COMPANY VARCHAR(50), T1_PRESIDENT VARCHAR(50), T1_ADDRESS VARCHAR(80), "
    "T1_UPTE VARCHAR(50), T1_JONGMOK VARCHAR(50), T_BOOK1 VARCHAR(2), T_BOOK2 VARCHAR(2), T_BOOK3 VARCHAR(10), "
    "CONSTRAINT PK_TAXMAIN PRIMARY KEY (T_KEY))";
const char *const kCreateProduct =
    "CREATE TABLE PRODUCT (P_NAME VARCHAR(50) NOT NULL, P_SPEC VARCHAR(50), P_PRICE BIGINT, "
    "CONSTRAINT PK_PRODUCT PRIMARY KEY (P_NAME))";

// Columns stored as 16- or 32-bit integers (older databases).
QStringList narrowIntegerColumns(Connection &conn, const QString &table) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf "
                                 "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                 "where rf.RDB$RELATION_NAME = :T and f.RDB$FIELD_TYPE in (7, 8) "
                                 "and coalesce(f.RDB$FIELD_SCALE, 0) = 0 order by rf.RDB$FIELD_POSITION"));
    q.bind(QStringLiteral("T"), table);
    q.open();
    QStringList columns;
    for (int r = 0; r < q.rowCount(); ++r) columns << q.at(r, 0).asText();
    return columns;
}

bool hasPrimaryKey(Connection &conn, const QString &table) {
    return catalogueHas(conn,
                        QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = :NAME "
                                       "and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                        table);
}

// The tables when missing; amounts in 64 bits, as the invoice window writes them.
UpgradeStepOutcome makeTaxInvoiceTables(Connection &conn) {
    for (const auto &[table, create] : {std::pair{"TAXMAIN", kCreateTaxMain}, std::pair{"PRODUCT", kCreateProduct}}) {
        const QString name = QString::fromLatin1(table);
        if (!Schema::tableExists(conn, name)) {
            conn.executeRaw(qz::db::kStatementKey, QString::fromLatin1(create));
            continue;
        }
        for (const QString &c : narrowIntegerColumns(conn, name))
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE BIGINT").arg(name, c));
    }
    return done();
}

// Invoices without a key of their own (none, or one another invoice has too) get the
// next key of their invoice date, one at a time, so that T_KEY can become the key.
// An invoice keeps its key when it is the only one with it.
UpgradeStepOutcome rekeyTaxInvoices(Connection &conn) {
    if (!Schema::tableExists(conn, QStringLiteral("TAXMAIN")) || hasPrimaryKey(conn, QStringLiteral("TAXMAIN"))) return done();
    Query dup(conn, qz::db::kStatementKey, QStringLiteral("select t_key, max(t_date), count(*) from taxmain "
                                   "group by t_key having count(*) > 1 or t_key is null or t_key = ''"));
    dup.open();
    for (int r = 0; r < dup.rowCount(); ++r) {
        const bool noKey = dup.at(r, 0).isNull();
        const QString oldKey = dup.at(r, 0).asText();
        // A key of its own stays with one of its rows; a missing key with none.
        const qint64 moves = dup.at(r, 2).asInt() - ((noKey || oldKey.trimmed().isEmpty()) ? 0 : 1);
        for (qint64 i = 0; i < moves; ++i) {
            Query row(conn, qz::db::kStatementKey, noKey ? QStringLiteral("select first 1 t_date from taxmain where t_key is null")
                                  : QStringLiteral("select first 1 t_date from taxmain where t_key = :K"));
            if (!noKey) row.bind(QStringLiteral("K"), oldKey);
            row.open();
            QString day = row.isEmpty() ? QString() : row.field(0).asText().trimmed();
            if (!qz::db::parseDateText(day).isValid()) day = oldKey.left(10);
            if (!qz::db::parseDateText(day).isValid()) day = qz::db::dateText(qz::os::today());
            // Past every key of the day, so never one another row holds.
            const QString newKey = NextDateCountKey(conn, QStringLiteral("TAXMAIN"), QStringLiteral("T_KEY"), day);
            Query move(conn, qz::db::kStatementKey, noKey ? QStringLiteral("update taxmain set t_key = :NEW where t_key is null rows 1")
                                   : QStringLiteral("update taxmain set t_key = :NEW where t_key = :K rows 1"));
            move.bind(QStringLiteral("NEW"), newKey);
            if (!noKey) move.bind(QStringLiteral("K"), oldKey);
            move.exec();
        }
    }
    return done();
}

UpgradeStepOutcome keyTaxInvoices(Connection &conn) {
    if (!Schema::tableExists(conn, QStringLiteral("TAXMAIN")) || hasPrimaryKey(conn, QStringLiteral("TAXMAIN"))) return done();
    Query nullable(conn, qz::db::kStatementKey, QStringLiteral("select coalesce(RDB$NULL_FLAG, 0) from RDB$RELATION_FIELDS "
                                        "where RDB$RELATION_NAME = 'TAXMAIN' and RDB$FIELD_NAME = 'T_KEY'"));
    nullable.open();
    if (!nullable.isEmpty() && nullable.field(0).asInt() == 0)
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE TAXMAIN ALTER COLUMN T_KEY SET NOT NULL"));
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE TAXMAIN ADD CONSTRAINT PK_TAXMAIN PRIMARY KEY (T_KEY)"));
    return done();
}

// ---- ledgers ----

// The partner payments table, with its three indexes, as the partner window made it.
UpgradeStepOutcome makePartnerLedger(Connection &conn) {
    if (Schema::tableExists(conn, QStringLiteral("CARYONG"))) return done();
    for (const char *ddl : {"CREATE TABLE CARYONG (RUN_ID VARCH20,WORKDAY VARCH10,CARNO VARCH30,PAYKEUM CURRENCY15 "
                            "NOT NULL,UNPAYKEUM CURRENCY15 NOT NULL,BIGO VARCH40,ENTERNAME VARCH30)",
                            "CREATE INDEX CARYONG_CARNO ON CARYONG (CARNO)",
                            "CREATE UNIQUE INDEX CARYONG_RUNID ON CARYONG (RUN_ID)",
                            "CREATE INDEX CARYONG_WORKDAY ON CARYONG (WORKDAY)"})
        conn.executeRaw(qz::db::kStatementKey, QString::fromLatin1(ddl));
    return done();
}

// A name from the catalogue, quoted as it is stored.
QString quoted(const QString &name) {
    QString s = name.trimmed();
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

struct KeyConstraint {
    QString name;
    QString type;          // "UNIQUE" or "PRIMARY KEY"
    QStringList columns;   // in key order
};

// The unique and primary keys that include the column: the engine refuses to change
// a column under them.
QList<KeyConstraint> keysOn(Connection &conn, const QString &table, const QString &column) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "select C.RDB$CONSTRAINT_NAME, C.RDB$CONSTRAINT_TYPE, C.RDB$INDEX_NAME from RDB$RELATION_CONSTRAINTS C "
        "where C.RDB$RELATION_NAME=:T and C.RDB$CONSTRAINT_TYPE in ('UNIQUE','PRIMARY KEY') and exists("
        "select 1 from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME=C.RDB$INDEX_NAME and trim(S.RDB$FIELD_NAME)=:F)"));
    q.bind(QStringLiteral("T"), table);
    q.bind(QStringLiteral("F"), column);
    q.open();
    QList<KeyConstraint> keys;
    for (int r = 0; r < q.rowCount(); ++r) {
        KeyConstraint k{q.at(r, 0).asText().trimmed(), q.at(r, 1).asText().trimmed(), {}};
        Query cols(conn, qz::db::kStatementKey, QStringLiteral("select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME=:I "
                                        "order by RDB$FIELD_POSITION"));
        cols.bind(QStringLiteral("I"), q.at(r, 2).asText().trimmed());
        cols.open();
        for (int c = 0; c < cols.rowCount(); ++c) k.columns << cols.at(c, 0).asText().trimmed();
        keys << k;
    }
    return keys;
}

// Every column that holds a client's name takes 80 bytes: a name of 40 bytes grows
// when the spreadsheet import writes each "㈜" (2 bytes) as "(주)" (4 bytes). A
// unique key on such a column is dropped and made again around the change.
UpgradeStepOutcome widenClientNames(Connection &conn) {
    constexpr int kBytes = 80;
    static const char *const columns[][2] = {
        {"BUSINESS", "CARNO"},      {"CARMILE", "ENTERNAME"}, {"CARMILELOG", "ENTERNAME"}, {"CARACC", "CARNO"},
        {"CARSUPPLY", "ENTERNAME"}, {"CARYONG", "ENTERNAME"}, {"TAXMAIN", "T_COMPANY"},
    };
    for (const auto &c : columns) {
        const QString table = QString::fromLatin1(c[0]), column = QString::fromLatin1(c[1]);
        const int width = Schema::columnBytes(conn, table, column);
        if (width < 0 || width >= kBytes) continue;
        const QList<KeyConstraint> keys = keysOn(conn, table, column);
        for (const KeyConstraint &k : keys)
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, quoted(k.name)));
        widenText(conn, table, column, kBytes);
        for (const KeyConstraint &k : keys) {
            QStringList cols;
            for (const QString &col : k.columns) cols << quoted(col);
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 (%4)")
                                .arg(table, quoted(k.name), k.type, cols.join(QLatin1Char(','))));
        }
    }
    return done();
}

// A name for a ledger's new unique index that no index of the database has yet (an
// older database may hold a plain index under the first choice).
QString freeIndexName(Connection &conn, const QString &table) {
    for (const QString &name : {table + QStringLiteral("_RUNID"), table + QStringLiteral("_RUNID_KEY")})
        if (!indexExists(conn, name)) return name;
    return table + QStringLiteral("_RUNID_KEY2");
}

bool keysRepeat(Connection &conn, const QString &table) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 1 Run_ID from %1 where Run_ID is not null group by Run_ID having count(*) > 1").arg(table));
    q.open();
    return !q.isEmpty();
}

// The ledgers' keys unique in the database, so that two PCs never store one key twice.
// A ledger whose rows repeat a key already cannot have it: the step waits, and
// adding to that ledger is refused (the key writer wants the index) until the
// repeated keys are resolved.
UpgradeStepOutcome uniqueLedgerKeys(Connection &conn) {
    UpgradeStepOutcome out;
    // Named as the ledgers name them.
    for (const char *name : {"CarAcc", "CarSupply", "CARYONG"}) {
        const QString table = QString::fromLatin1(name).toUpper();
        if (!Schema::tableExists(conn, table) || HasUniqueKeyIndex(conn, table, QStringLiteral("RUN_ID"))) continue;
        if (keysRepeat(conn, table)) {
            out.waiting = true;
            out.notices << UpgradeNotice{UpgradeNoticeKind::Warning,
                                         QStringLiteral("%1 테이블의 일련번호(RUN_ID)가 겹치는 자료가 있어 고유 색인을 만들 수 없습니다.\r"
                                                        "겹치는 자료를 정리하기 전에는 이 장부에 자료를 추가할 수 없습니다.")
                                             .arg(QString::fromLatin1(name))};
            continue;
        }
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (RUN_ID)").arg(freeIndexName(conn, table), table));
    }
    return out;
}

// What the travel-agency reports read from the collections ledger (all nullable).
UpgradeStepOutcome addAgencyReportColumns(Connection &conn) {
    if (!Schema::tableExists(conn, QStringLiteral("CARACC"))) return done();
    static const char *const columns[][2] = {
        {"GUBUN", "VARCHAR(10)"}, {"CLOSEYN", "VARCHAR(4)"}, {"BALMONTH", "VARCHAR(7)"},
        {"MAEKEUM", "NUMERIC(15,2)"}, {"MISUKEUM", "NUMERIC(15,2)"},
    };
    for (const auto &c : columns) {
        const QString column = QString::fromLatin1(c[0]);
        if (!Schema::columnExists(conn, QStringLiteral("CARACC"), column))
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARACC ADD %1 %2").arg(column, QString::fromLatin1(c[1])));
    }
    return done();
}

// The monthly payment items take vehicle numbers and names as wide as the register's.
UpgradeStepOutcome widenPaymentItemVehicles(Connection &conn) {
    for (const char *column : {"CARNO", "CARNAME"}) widenText(conn, QStringLiteral("CARPAY"), QString::fromLatin1(column), 30);
    return done();
}

// ---- vehicle costs ----

UpgradeStepOutcome addExpenseMonth(Connection &conn) {
    if (!Schema::columnExists(conn, QStringLiteral("CARFEE"), QStringLiteral("BALMONTH")))
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARFEE ADD BALMONTH VARCHAR(7)"));
    return done();
}

// Expense rows the older program saved without a settlement month or a vehicle name
// get them from their work day ("YYYY-MM", from a real date only) and the register.
UpgradeStepOutcome fillExpenseMonths(Connection &conn) {
    Query days(conn, qz::db::kStatementKey, QStringLiteral("select distinct WorkDay from CarFee where BalMonth is null or trim(BalMonth)=''"));
    days.open();
    Query set(conn, qz::db::kStatementKey, QStringLiteral("update CarFee set BalMonth=:MONTH where WorkDay=:DAY "
                                   "and (BalMonth is null or trim(BalMonth)='')"));
    for (int r = 0; r < days.rowCount(); ++r) {
        const QString day = days.at(r, 0).asText();
        const QDate date = qz::db::parseDateText(day.trimmed());
        if (!date.isValid()) continue;
        set.bind(QStringLiteral("MONTH"), date.toString(QStringLiteral("yyyy-MM")));
        set.bind(QStringLiteral("DAY"), day);
        set.exec();
    }
    Query names(conn, qz::db::kStatementKey, QStringLiteral(
        "update CarFee F set CarName=(select first 1 C.CarName from Car C where C.CarNo=F.CarNo) "
        "where (F.CarName is null or trim(F.CarName)='') and exists(select 1 from Car C where C.CarNo=F.CarNo "
        "and C.CarName is not null and trim(C.CarName)<>'')"));
    names.exec();
    return done();
}

// The deduction statement and the lists read the expenses of a settlement month by
// vehicle through it, as in a new database.
UpgradeStepOutcome addExpenseMonthIndex(Connection &conn) {
    if (Schema::columnExists(conn, QStringLiteral("CARFEE"), QStringLiteral("BALMONTH"))
        && !indexExists(conn, QStringLiteral("CARFEE_BALMONTH_CARNO")))
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE INDEX CARFEE_BALMONTH_CARNO ON CARFEE (BALMONTH, CARNO)"));
    return done();
}

// ---- parts issued to repairs ----

UpgradeStepOutcome widenIssuedPartVehicles(Connection &conn) {
    widenText(conn, QStringLiteral("BUPUMUSE"), QStringLiteral("CARNO"), 30);
    return done();
}

// Separates the repairs that share a link; returns the report's lines. The repair
// entered first keeps the link; another one takes a new link with the parts issued
// for its own vehicle, or loses the link when none of them can be told apart.
QStringList separateSharedLinks(Connection &conn) {
    Query shared(conn, qz::db::kStatementKey, QStringLiteral("select ID from CarFix where ID is not null group by ID having count(*)>1 order by ID"));
    shared.open();
    QStringList lines;
    for (int s = 0; s < shared.rowCount(); ++s) {
        const QString link = shared.at(s, 0).asText();
        Query repairs(conn, qz::db::kStatementKey, QStringLiteral("select FIXID, WORKDAY, CARNO from CarFix where ID=:ID order by FIXID"));
        repairs.bind(QStringLiteral("ID"), link);
        repairs.open();
        const QString keeper = repairs.at(0, 2).asText().trimmed();
        lines << QStringLiteral("%1: %2 %3 (정비번호 %4) - 연결번호 유지")
                     .arg(link, repairs.at(0, 1).asText(), keeper, repairs.at(0, 0).asText());
        for (int r = 1; r < repairs.rowCount(); ++r) {
            const qint64 fixId = repairs.at(r, 0).asInt();
            const QString carNo = repairs.at(r, 2).asText().trimmed();
            const QString head = QStringLiteral("    %1 %2 (정비번호 %3)").arg(repairs.at(r, 1).asText(), carNo).arg(fixId);
            Query own(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from BupumUse where ID=:ID and trim(CARNO)=:CARNO"));
            own.bind(QStringLiteral("ID"), link).bind(QStringLiteral("CARNO"), carNo);
            own.open();
            // A link that is no date cannot give a new one of its date.
            const QDate date = qz::db::parseDateText(link.trimmed().left(10));
            const qint64 parts = carNo != keeper && date.isValid() ? own.field(0).asInt() : 0;
            if (parts == 0) {
                Query clear(conn, qz::db::kStatementKey, QStringLiteral("update CarFix set ID=null where FIXID=:FIXID"));
                clear.bindInt(QStringLiteral("FIXID"), fixId);
                clear.exec();
                lines << head + QStringLiteral(" - 연결번호 없앰 (구분할 수 있는 출고부품 없음)");
                continue;
            }
            // The version row is locked: no other PC is past its start-up to issue parts.
            const QString moved = std::max(NextDateSerialKey(conn, QStringLiteral("CARFIX"), QStringLiteral("ID"), date),
                                           NextDateSerialKey(conn, QStringLiteral("BUPUMUSE"), QStringLiteral("ID"), date));
            Query give(conn, qz::db::kStatementKey, QStringLiteral("update CarFix set ID=:TO where FIXID=:FIXID"));
            give.bind(QStringLiteral("TO"), moved).bindInt(QStringLiteral("FIXID"), fixId);
            give.exec();
            Query take(conn, qz::db::kStatementKey, QStringLiteral("update BupumUse set ID=:TO where ID=:ID and trim(CARNO)=:CARNO"));
            take.bind(QStringLiteral("TO"), moved).bind(QStringLiteral("ID"), link).bind(QStringLiteral("CARNO"), carNo);
            take.exec();
            lines << head + QStringLiteral(" - 새 연결번호 %1, 출고부품 %2건 이동").arg(moved).arg(parts);
        }
    }
    return lines;
}

// One parts link belongs to one repair: blank links become NULL, shared ones are
// separated (and reported), then the unique index holds it.
UpgradeStepOutcome uniqueRepairLinks(Connection &conn) {
    if (!Schema::tableExists(conn, QStringLiteral("CARFIX")) || HasUniqueKeyIndex(conn, QStringLiteral("CARFIX"), QStringLiteral("ID")))
        return done();
    Query blank(conn, qz::db::kStatementKey, QStringLiteral("update CarFix set ID=null where ID is not null and trim(ID)=''"));
    blank.exec();
    const QStringList report = separateSharedLinks(conn);
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE UNIQUE INDEX CARFIX_PARTSLINK ON CARFIX (ID)"));
    UpgradeStepOutcome out;
    if (!report.isEmpty())
        out.notices << UpgradeNotice{UpgradeNoticeKind::Information,
                                     QStringLiteral("두 건 이상의 정비내역이 같은 부품출고 연결번호를 쓰고 있어서 나누었습니다.\r"
                                                    "먼저 입력된 정비내역이 연결번호를 그대로 쓰고, 다른 정비내역은 자기 차량의 "
                                                    "출고부품과 함께 새 연결번호를 받았습니다.\r정비 현황의 부품내역을 확인해 주십시오.\r\r")
                                         + report.join(u'\r')};
    return out;
}

// ---- register rows without a key ----

// Older databases made the operators' family, career and licence rows and the status
// board without a key of their own. Such a table gets SEQ_ID, numbered from a sequence
// of its own that a trigger also takes for new rows; a table whose SEQ_ID is an
// identity column (a new database) or has its trigger is left alone.
const char *const kKeylessTables[] = {"EDUCATION", "CAREER", "LICENSE", "CARMEMO"};

bool rowKeyDone(Connection &conn, const QString &table) {
    return catalogueHas(conn,
                        QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:NAME and "
                                       "RDB$FIELD_NAME='SEQ_ID' and RDB$IDENTITY_TYPE is not null"),
                        table)
           || catalogueHas(conn, QStringLiteral("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME=:NAME"),
                           table + QStringLiteral("_KEY"));
}

UpgradeStepOutcome addRowKeyColumns(Connection &conn) {
    for (const char *name : kKeylessTables) {
        const QString table = QString::fromLatin1(name);
        if (!Schema::tableExists(conn, table) || rowKeyDone(conn, table)) continue;
        if (!Schema::columnExists(conn, table, QStringLiteral("SEQ_ID")))
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 ADD SEQ_ID INTEGER").arg(table));
        if (!sequenceExists(conn, table + QStringLiteral("_SEQ"))) conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE SEQUENCE %1_SEQ").arg(table));
    }
    return done();
}

UpgradeStepOutcome numberRowKeys(Connection &conn) {
    for (const char *name : kKeylessTables) {
        const QString table = QString::fromLatin1(name);
        if (!Schema::tableExists(conn, table) || rowKeyDone(conn, table)) continue;
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("UPDATE %1 SET SEQ_ID = NEXT VALUE FOR %1_SEQ WHERE SEQ_ID IS NULL").arg(table));
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TRIGGER %1_KEY FOR %1 BEFORE INSERT AS BEGIN "
                                       "IF (NEW.SEQ_ID IS NULL) THEN NEW.SEQ_ID = NEXT VALUE FOR %1_SEQ; END")
                            .arg(table));
        if (!indexExists(conn, table + QStringLiteral("_SEQ_ID"))) conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE INDEX %1_SEQ_ID ON %1 (SEQ_ID)").arg(table));
    }
    return done();
}

// ---- insurance ----

// Contract keys come from a sequence that the program moves past the largest stored key.
UpgradeStepOutcome addContractKeys(Connection &conn) {
    if (!sequenceExists(conn, QStringLiteral("BOHEOM_ADDNO"))) conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE SEQUENCE BOHEOM_ADDNO"));
    return done();
}

// ---- the ledgers and register rows as a new database declares them ----

// The column's domain, when it was declared with one.
QString domainOf(Connection &conn, const QString &table, const QString &column) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                                 "and RDB$FIELD_NAME = :C"));
    q.bind(QStringLiteral("T"), table).bind(QStringLiteral("C"), column);
    q.open();
    const QString source = q.isEmpty() ? QString() : q.field(0).asText();
    return source.startsWith(QLatin1String("RDB$")) ? QString() : source;
}

// Whether the collections' column is the plain NUMERIC(15,2) that step 13 added.
bool isPlainLedgerAmount(Connection &conn, const QString &column) {
    return domainOf(conn, QStringLiteral("CARACC"), column).isEmpty()
           && catalogueHas(conn,
                           QStringLiteral("select 1 from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                          "where r.RDB$RELATION_NAME = 'CARACC' and r.RDB$FIELD_NAME = :NAME and f.RDB$FIELD_TYPE = 16 "
                                          "and f.RDB$FIELD_SCALE = -2 and f.RDB$FIELD_PRECISION = 15"),
                           column);
}

// The sales amount and the row balance that step 13 added as plain numbers become
// amounts of the CURRENCY15 domain (default 0), as a new database has them; a row
// balance never stored counts as 0, as the reports take it, and is stored as 0 so
// that the next step can make the column required.
UpgradeStepOutcome ledgerAmountsAsAmounts(Connection &conn) {
    for (const char *name : {"MAEKEUM", "MISUKEUM"}) {
        const QString column = QString::fromLatin1(name);
        if (isPlainLedgerAmount(conn, column))
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARACC ALTER COLUMN %1 TYPE CURRENCY15").arg(column));
    }
    if (Schema::columnExists(conn, QStringLiteral("CARACC"), QStringLiteral("MISUKEUM"))) {
        Query q(conn, qz::db::kStatementKey, QStringLiteral("update CarAcc set MisuKeum = 0 where MisuKeum is null"));
        q.exec();
    }
    return done();
}

// The table's primary key, as its constraint name; empty when it has none.
QString primaryKey(Connection &conn, const QString &table) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = :T "
                                 "and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    q.bind(QStringLiteral("T"), table);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asText();
}

// The column becomes the table's primary key PK_<table>, as in a new database: what
// kept it unique or found it before (a unique constraint or index on the column
// alone, a plain index on it) goes, the key's own index taking their place.
void makePrimaryKey(Connection &conn, const QString &table, const QString &column) {
    if (isNullable(conn, table, column))
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(table, column));
    Query alone(conn, qz::db::kStatementKey, QStringLiteral(
        "select trim(i.RDB$INDEX_NAME), trim(coalesce(c.RDB$CONSTRAINT_NAME, '')) from RDB$INDICES i "
        "left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where i.RDB$RELATION_NAME = :T and i.RDB$SEGMENT_COUNT = 1 and i.RDB$EXPRESSION_BLR is null "
        "and exists(select 1 from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = i.RDB$INDEX_NAME and s.RDB$FIELD_NAME = :C)"));
    alone.bind(QStringLiteral("T"), table).bind(QStringLiteral("C"), column);
    alone.open();
    for (int r = 0; r < alone.rowCount(); ++r) {
        const QString index = alone.at(r, 0).asText(), constraint = alone.at(r, 1).asText();
        conn.executeRaw(qz::db::kStatementKey, constraint.isEmpty() ? QStringLiteral("DROP INDEX %1").arg(quoted(index))
                                             : QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, quoted(constraint)));
    }
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(table, column));
}

// The collections' and owner payments' keys (RUN_ID) become their primary keys, and
// the collections' row balance is required, as in a new database. A ledger whose
// keys still repeat (step 12 waits for it) or that holds a row without a key waits.
UpgradeStepOutcome ledgerPrimaryKeys(Connection &conn) {
    UpgradeStepOutcome out;
    if (Schema::columnExists(conn, QStringLiteral("CARACC"), QStringLiteral("MISUKEUM"))
        && isNullable(conn, QStringLiteral("CARACC"), QStringLiteral("MISUKEUM")))
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARACC ALTER COLUMN MISUKEUM SET NOT NULL"));
    // Named as the ledgers name them.
    for (const char *name : {"CarAcc", "CarSupply"}) {
        const QString table = QString::fromLatin1(name).toUpper();
        if (!Schema::tableExists(conn, table) || !primaryKey(conn, table).isEmpty()) continue;
        if (!HasUniqueKeyIndex(conn, table, QStringLiteral("RUN_ID"))) {
            out.waiting = true;
            continue;
        }
        Query keyless(conn, qz::db::kStatementKey, QStringLiteral("select first 1 1 from %1 where RUN_ID is null").arg(table));
        keyless.open();
        if (!keyless.isEmpty()) {
            out.waiting = true;
            out.notices << UpgradeNotice{UpgradeNoticeKind::Warning,
                                         QStringLiteral("%1 테이블에 일련번호(RUN_ID)가 없는 자료가 있어 일련번호를 기본 키로 만들 수 없습니다.\r"
                                                        "그 자료를 정리하면 다음 시작 때 만듭니다.")
                                             .arg(QString::fromLatin1(name))};
            continue;
        }
        makePrimaryKey(conn, table, QStringLiteral("RUN_ID"));
    }
    return out;
}

// The operators' family, career and licence rows and the status board: the key that
// steps 19 and 20 gave them becomes their primary key, as in a new database.
UpgradeStepOutcome rowKeysAsPrimaryKeys(Connection &conn) {
    for (const char *name : kKeylessTables) {
        const QString table = QString::fromLatin1(name);
        if (!Schema::tableExists(conn, table) || !Schema::columnExists(conn, table, QStringLiteral("SEQ_ID"))
            || !primaryKey(conn, table).isEmpty())
            continue;
        makePrimaryKey(conn, table, QStringLiteral("SEQ_ID"));
    }
    return done();
}

std::vector<UpgradeStep> makeSteps() {
    const auto step = [](int number, const char16_t *name, std::function<UpgradeStepOutcome(Connection &)> run,
                         bool waitsOnFailure = false) {
        return UpgradeStep{number, QString::fromUtf16(name), std::move(run), waitsOnFailure};
    };
    return {
        step(1, u"사용자 암호(USERID.PASS) 칸 넓히기", widenPasswords),
        step(2, u"CarMile테이블의 SMBIGO 필드 생성",
             [](Connection &c) { return addDispatchColumns(c, {{"SMBIGO", "ALTER TABLE CARMILE ADD SMBIGO VARCH30"}}); }),
        step(3, u"CarMile테이블의 PAYVAT 필드 생성",
             [](Connection &c) { return addDispatchColumns(c, {{"PAYVAT", "ALTER TABLE CARMILE ADD PAYVAT \"SMALLINT\""}}); }),
        step(4, u"CarMile테이블의 PayYN 필드 생성",
             [](Connection &c) { return addDispatchColumns(c, {{"PAYYN", "ALTER TABLE CARMILE ADD PAYYN VARCH4"}}); }),
        step(5, u"CarMile테이블의 MYUNGDAY, TAXDAY 필드 생성",
             [](Connection &c) {
                 return addDispatchColumns(c, {{"MYUNGDAY", "ALTER TABLE CARMILE ADD MYUNGDAY VARCH10"},
                                               {"TAXDAY", "ALTER TABLE CARMILE ADD TAXDAY VARCH10"}});
             }),
        // Only speed depends on it: a failure (another PC holding the table) waits for the next start.
        step(6, u"배차 자료의 일자별 색인(CARMILE_DAYLIST) 만들기", addDayListIndex, true),
        step(7, u"세금계산서 테이블(TAXMAIN, PRODUCT) 만들기와 금액 칸 넓히기", makeTaxInvoiceTables),
        step(8, u"세금계산서(TAXMAIN)의 겹치거나 빠진 번호(T_KEY) 새로 매기기", rekeyTaxInvoices),
        step(9, u"세금계산서 번호(T_KEY)를 기본 키로 만들기", keyTaxInvoices),
        step(10, u"협력사 지급 테이블(CARYONG) 만들기", makePartnerLedger),
        step(11, u"거래처명 칸을 80바이트로 넓히기", widenClientNames),
        step(12, u"수금·지급 장부 일련번호(RUN_ID)의 고유 색인 만들기", uniqueLedgerKeys),
        step(13, u"수금 장부(CARACC)에 여행사별 현황의 칸 추가", addAgencyReportColumns),
        step(14, u"지급 내역(CARPAY)의 차량번호와 차명 칸 넓히기", widenPaymentItemVehicles),
        step(15, u"기타 경비(CARFEE)에 정산월(BALMONTH) 칸 추가", addExpenseMonth),
        step(16, u"기타 경비(CARFEE)의 정산월과 차명 채우기", fillExpenseMonths),
        step(17, u"부품출고의 차량번호(BUPUMUSE.CARNO) 칸 넓히기", widenIssuedPartVehicles),
        step(18, u"정비내역의 부품출고 연결번호(CARFIX.ID) 정리와 고유 색인 만들기", uniqueRepairLinks),
        step(19, u"인적사항과 상황판 자료에 번호 칸(SEQ_ID) 추가", addRowKeyColumns),
        step(20, u"인적사항과 상황판 자료에 번호 매기기", numberRowKeys),
        step(21, u"보험 계약번호 순번(BOHEOM_ADDNO) 만들기", addContractKeys),
        // Only speed depends on it, as on the day list's index.
        step(22, u"기타 경비(CARFEE)의 정산월 색인(CARFEE_BALMONTH_CARNO) 만들기", addExpenseMonthIndex, true),
        step(23, u"수금 장부(CARACC)의 매출금액과 미수금 칸을 금액 칸으로 바꾸기", ledgerAmountsAsAmounts),
        step(24, u"수금·지급 장부 일련번호(RUN_ID)를 기본 키로 만들기", ledgerPrimaryKeys),
        step(25, u"인적사항과 상황판 자료의 번호(SEQ_ID)를 기본 키로 만들기", rowKeysAsPrimaryKeys),
    };
}

} // namespace

const std::vector<UpgradeStep> &SchemaUpgradeSteps() {
    static const std::vector<UpgradeStep> steps = makeSteps();
    return steps;
}
