/*
 * Reads and writes the part register (Bupum), its class list (BupumClass) and its supplier names.
 * The anonymous helpers keep the eight part columns in one order and one form, so inserts, updates
 * and reads agree. The part writes and the class rename first check that the caller has a
 * transaction open, and then lock the part's class row before writing. ChangePart claims the
 * loaded row before it updates it, and then carries a new part number into BupumOrder and
 * BupumUse. The list readers take a Query owned by the caller, close it and set its statement only
 * when the statement differs.
 */
#include "data/parts/PartRecords.h"

#include "data/parts/PartNumbers.h"
#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

// The number goes through NormalPartNumber and every text field is trimmed, so rows are stored in
// the form that ReadPart and FindPickedPart look up. The names match the placeholders in AddPart's
// insert and ChangePart's update.
void bindPart(Query &q, const PartRow &p) {
    q.bind(QStringLiteral("SCODE"), NormalPartNumber(p.code));
    q.bind(QStringLiteral("SBUNRYU"), p.partClass.trimmed());
    q.bind(QStringLiteral("SNAME"), p.name.trimmed());
    q.bind(QStringLiteral("SSIZE"), p.size.trimmed());
    q.bind(QStringLiteral("GUIPCHER"), p.supplier.trimmed());
    q.bindMoney(QStringLiteral("MAEIPGA"), p.price);
    q.bindInt(QStringLiteral("INIJAEGO"), p.opening);
    q.bindInt(QStringLiteral("PROJAEGO"), p.proper);
}

// Columns are read by name, so this works for any select that returns kPartColumns. Only the code
// is trimmed; the other text comes back as stored.
PartRow partAt(const Query &q, int row) {
    PartRow p;
    p.code = q.at(row, QStringLiteral("SCODE")).asText().trimmed();
    p.partClass = q.at(row, QStringLiteral("SBUNRYU")).asText();
    p.name = q.at(row, QStringLiteral("SNAME")).asText();
    p.size = q.at(row, QStringLiteral("SSIZE")).asText();
    p.supplier = q.at(row, QStringLiteral("GUIPCHER")).asText();
    p.price = q.at(row, QStringLiteral("MAEIPGA")).asMoney();
    p.opening = q.at(row, QStringLiteral("INIJAEGO")).asInt();
    p.proper = q.at(row, QStringLiteral("PROJAEGO")).asInt();
    return p;
}

// Locks the part's class till the save ends, so that a rename or delete of the class
// on another PC cannot pass a part being written with it (a class typed outside the
// list has no row and locks nothing).
void lockClass(Connection &conn, const QString &partClass) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select BupumClass from BupumClass where BupumClass=:C with lock"));
    q.bind(QStringLiteral("C"), partClass.trimmed());
    // Only opening the select matters, because it takes the lock. Its rows are never read.
    q.open();
}

// The order here must match the order of the values in AddPart's insert, so change both together.
const QString kPartColumns = QStringLiteral("SCODE, SBUNRYU, SNAME, SSIZE, GUIPCHER, MAEIPGA, INIJAEGO, PROJAEGO");

// For count(*) selects: binds the single :V parameter and returns the first field.
int countOf(Connection &conn, const QString &sql, const QString &value) {
    Query q(conn, qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("V"), value);
    q.open();
    return int(q.field(0).asInt());
}

// Returns the first column of every row as text, in the select's own order.
QStringList namesOf(Connection &conn, const QString &sql) {
    Query q(conn, qz::db::kStatementKey, sql);
    q.open();
    QStringList names;
    for (int r = 0; r < q.rowCount(); ++r) names << q.at(r, 0).asText();
    return names;
}

// A list read again with the statement it holds keeps it prepared.
void setListSql(Query &q, const QString &sql) {
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
}

} // namespace

std::optional<PartRow> ReadPart(Connection &conn, const QString &code) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select %1 from Bupum where SCODE=:SCODE").arg(kPartColumns));
    // The number is normalised the way bindPart stores it, so a differently typed code still finds
    // the row.
    q.bind(QStringLiteral("SCODE"), NormalPartNumber(code));
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return partAt(q, 0);
}

void AddPart(Connection &conn, const PartRow &part) {
    // Checked first, so the class lock and the insert end together with the caller's transaction.
    qz::db::RequireTransaction(conn, "AddPart");
    lockClass(conn, part.partClass);
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into Bupum (%1) values (:SCODE, :SBUNRYU, :SNAME, :SSIZE, :GUIPCHER, :MAEIPGA, "
                                 ":INIJAEGO, :PROJAEGO)").arg(kPartColumns));
    bindPart(q, part);
    q.exec();
}

bool ChangePart(Connection &conn, const QString &formerCode, qz::db::RowVersion loaded, const PartRow &part) {
    qz::db::RequireTransaction(conn, "ChangePart");
    // The trimmed former number is used both for the claim and for the update's where clause.
    const QString former = formerCode.trimmed();
    // When the row has gone since it was loaded, this returns false before anything is written.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn, QStringLiteral("Bupum"), QStringLiteral("SCODE"), former, loaded)
        == qz::db::RowClaim::Gone)
        return false;
    lockClass(conn, part.partClass);
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update Bupum set SCODE=:SCODE, SBUNRYU=:SBUNRYU, SNAME=:SNAME, SSIZE=:SSIZE, "
                                 "GUIPCHER=:GUIPCHER, MAEIPGA=:MAEIPGA, INIJAEGO=:INIJAEGO, PROJAEGO=:PROJAEGO "
                                 "where SCODE=:FORMER"));
    bindPart(q, part);
    q.bind(QStringLiteral("FORMER"), former);
    // exec gives the affected row count. Zero means no part still had the former number.
    if (q.exec() == 0) return false;
    // The stored number against the number written, both as stored.
    const QString code = NormalPartNumber(part.code);
    // An empty former number, or an unchanged one, carries nothing. Example: former "A1" and new
    // number "A1" after normalising returns true and leaves purchases and issues alone.
    if (former.isEmpty() || former == code) return true;
    // Each table's rows with the former number take the new number, name and size. Their other
    // columns stay as they are.
    for (const char *table : {"BupumOrder", "BupumUse"}) {
        Query carry(conn, qz::db::kStatementKey, QStringLiteral("update %1 set SCODE=:SCODE, SNAME=:SNAME, SSIZE=:SSIZE where SCODE=:FORMER")
                              .arg(QLatin1String(table)));
        carry.bind(QStringLiteral("SCODE"), code).bind(QStringLiteral("SNAME"), part.name.trimmed());
        carry.bind(QStringLiteral("SSIZE"), part.size.trimmed()).bind(QStringLiteral("FORMER"), former);
        carry.exec();
    }
    return true;
}

bool DeletePart(Connection &conn, const QString &code, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeletePart");
    // True only when DeleteLoadedTableRow reports at least one deleted row.
    return DeleteLoadedTableRow(conn, QStringLiteral("Bupum"), QStringLiteral("SCODE"), QVariant(code.trimmed()), loaded) > 0;
}

bool ChangeClassOfPart(Connection &conn, const QString &code, const QString &partClass) {
    qz::db::RequireTransaction(conn, "ChangeClassOfPart");
    // The new class is locked before the update, as in AddPart.
    lockClass(conn, partClass);
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update Bupum set SBUNRYU=:SBUNRYU where SCODE=:SCODE"));
    q.bind(QStringLiteral("SBUNRYU"), partClass.trimmed()).bind(QStringLiteral("SCODE"), code.trimmed());
    return q.exec() > 0;
}

// The appended RowVersionSelect column gives each row its version, which a later change or delete
// passes back as `loaded`.
void ReadPartList(Query &q, PartListOrder order) {
    QString by;
    switch (order) {
    case PartListOrder::ByClass: by = QStringLiteral("SBUNRYU, SNAME"); break;
    case PartListOrder::ByNumber: by = QStringLiteral("SCODE, SNAME"); break;
    case PartListOrder::ByName: by = QStringLiteral("SNAME, SSIZE"); break;
    }
    // The query is closed before its statement may change and before it is opened again.
    q.close();
    setListSql(q, QStringLiteral("Select B.*, %1 from Bupum B Order by %2").arg(qz::db::RowVersionSelect(QStringLiteral("B")), by));
    q.open();
}

QString PartFindField(PartFindBy by) {
    switch (by) {
    case PartFindBy::Number: return QStringLiteral("SCODE");
    case PartFindBy::Size: return QStringLiteral("SSIZE");
    // Name falls through to SNAME below, which is also the result for any value outside the enum.
    case PartFindBy::Name: break;
    }
    return QStringLiteral("SNAME");
}

void ReadPartFindList(Query &q, PartFindBy by, const QString &typed) {
    q.close();
    // The field fills both %1 slots, so the search column is also the sort column. The LIKE escape
    // character is backslash.
    setListSql(q, QStringLiteral("Select SBUNRYU, SCODE, SNAME, SSIZE From Bupum Where %1 LIKE :TEXT escape '\\' Order By %1")
                      .arg(PartFindField(by)));
    q.bind(QStringLiteral("TEXT"), qz::db::likeContaining(typed));
    q.open();
}

qz::db::BoundSql PartPickSql(const QString &partClass) {
    // Prices are whole won; the list shows and hands them over as such.
    const QString sql = QStringLiteral("select SCODE, SNAME, SSIZE, cast(round(MAEIPGA, 0) as bigint) as MAEIPGA, SBUNRYU, "
                                       "GUIPCHER from Bupum where SNAME like :TEXT escape '\\' %1 order by SNAME");
    // With no class, %1 becomes empty and no CLS is bound. :TEXT is never bound here; the caller
    // binds it.
    if (partClass.isEmpty()) return qz::db::BoundSql(qz::db::kStatementKey, sql.arg(QString()));
    return qz::db::BoundSql(qz::db::kStatementKey, sql.arg(QStringLiteral("and SBUNRYU=:CLS")),
                            {{QStringLiteral("CLS"), partClass}});
}

void ReadPartChoiceList(Query &q, PartChoiceColumns columns) {
    q.close();
    setListSql(q, QStringLiteral("select SCODE, SNAME, SSIZE")
                      + (columns == PartChoiceColumns::WithPriceAndStock ? QStringLiteral(", MAEIPGA, INIJAEGO") : QString())
                      + QStringLiteral(" from Bupum order by SNAME, SCODE"));
    q.open();
}

PartMovements ReadPartMovements(Connection &conn, const QString &code) {
    PartMovements m;
    // Both counts use the trimmed number and count every row in each table.
    m.purchases = countOf(conn, QStringLiteral("select count(*) from BupumOrder where SCODE=:V"), code.trimmed());
    m.issues = countOf(conn, QStringLiteral("select count(*) from BupumUse where SCODE=:V"), code.trimmed());
    return m;
}

QString PartInUseMessage(const PartMovements &m) {
    // The two counts fill %1 and %2, and \r breaks the lines.
    return QStringLiteral("매입 또는 출고 내역이 있는 부품은 삭제할 수 없습니다.\r(매입 %1건, 출고 %2건)\r\r"
                          "부품을 더 이상 쓰지 않으면 부품명이나 분류명을 바꾸어 구분해 주십시오.")
        .arg(m.purchases)
        .arg(m.issues);
}

QStringList ReadPartClassNames(Connection &conn) {
    return namesOf(conn, QStringLiteral("select BupumClass from BupumClass order by BupumClass"));
}

void ReadPartClassList(Query &q) {
    q.close();
    setListSql(q, QStringLiteral("Select BupumClass From BupumClass Order By BupumClass"));
    q.open();
}

void AddPartClass(Connection &conn, const QString &name) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into BupumClass (BupumClass) values (:C)"));
    q.bind(QStringLiteral("C"), name.trimmed());
    q.exec();
}

bool ChangePartClass(Connection &conn, const QString &from, const QString &to) {
    qz::db::RequireTransaction(conn, "ChangePartClass");
    // `to` is stored trimmed, but `from` is matched as given. Example: from "Oil" to " Oils "
    // renames the class row "Oil" to "Oils".
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update BupumClass set BupumClass=:TO where BupumClass=:FROM"));
    q.bind(QStringLiteral("TO"), to.trimmed()).bind(QStringLiteral("FROM"), from);
    // When no class row matched, the parts are left untouched and the result is false.
    if (q.exec() == 0) return false;
    Query parts(conn, qz::db::kStatementKey, QStringLiteral("update Bupum set SBUNRYU=:TO where SBUNRYU=:FROM"));
    parts.bind(QStringLiteral("TO"), to.trimmed()).bind(QStringLiteral("FROM"), from);
    parts.exec();
    return true;
}

bool IsPartClassInUse(Connection &conn, const QString &name) {
    // "first 1" is enough, because only whether a row exists matters.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 1 SBUNRYU from Bupum where SBUNRYU=:C"));
    q.bind(QStringLiteral("C"), name);
    q.open();
    return !q.isEmpty();
}

bool DeletePartClass(Connection &conn, const QString &name) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from BupumClass where BupumClass=:C"));
    q.bind(QStringLiteral("C"), name);
    // True when the class row was deleted. Parts that carry the name are not touched here.
    return q.exec() > 0;
}

QStringList ReadSupplierNames(Connection &conn) {
    // Each supplier name appears once, and NULL names are skipped.
    return namesOf(conn, QStringLiteral("select distinct CUSTCOM from BupumCom where CUSTCOM is not null order by CUSTCOM"));
}

QString PartNameNotRegistered() {
    return QStringLiteral("지금 부품은 등록이 안되었습니다. 부품등록 메뉴에서 부품을 등록하여 이용하세요.");
}

QString ChoosePartFromListText() { return QStringLiteral("부품명을 입력하고 엔터키를 눌러 목록에서 부품을 선택하세요."); }

QString PartCodeNotRegistered() {
    return QStringLiteral("지금 부품코드는 등록이 안되었습니다. 부품등록 메뉴에서 부품을 등록하여 이용하세요.");
}

std::optional<PartRow> FindPickedPart(Connection &conn, const QString &pickedCode, const QString &typedName, QString *refusal) {
    // A picked number decides on its own; the typed name is only used when nothing was picked.
    if (!pickedCode.trimmed().isEmpty()) {
        // "with lock" holds the found row for the rest of the caller's transaction.
        Query q(conn, qz::db::kStatementKey, QStringLiteral("select %1 from Bupum where SCODE=:SCODE with lock").arg(kPartColumns));
        q.bind(QStringLiteral("SCODE"), NormalPartNumber(pickedCode));
        q.open();
        // `refusal` is written only on failure, and it must not be null.
        if (q.isEmpty()) {
            *refusal = PartCodeNotRegistered();
            return std::nullopt;
        }
        return partAt(q, 0);
    }
    // "first 2" is enough to tell one part of this name from several.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 2 %1 from Bupum where SNAME=:SNAME with lock").arg(kPartColumns));
    q.bind(QStringLiteral("SNAME"), typedName.trimmed());
    q.open();
    if (q.isEmpty()) {
        *refusal = PartNameNotRegistered();
        return std::nullopt;
    }
    if (q.rowCount() > 1) {
        *refusal = QStringLiteral("같은 이름의 부품이 여럿 있습니다.\r") + ChoosePartFromListText();
        return std::nullopt;
    }
    return partAt(q, 0);
}
