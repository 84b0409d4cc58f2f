/*
 * Writes and reads the parts store's purchase lines and the parts issued to repairs. Binders whose
 * parameter names match the column names let one binder serve both the insert and the update of a
 * table. Change and delete first claim the row against the version the caller loaded. ChangeIssue
 * claims the line before its repair's link is drawn or moved, then writes the line under that
 * link. The supplier lookups and the two list readers serve the entry windows, and each list row
 * carries its version for a later claim.
 */
#include "data/parts/PartLines.h"

#include "data/parts/PartNumbers.h"
#include "data/parts/RepairLink.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

// Part text is trimmed and the part number normalized (trimmed, upper case), so a line stores the
// number in the same form as the register.
void bindLinePart(Query &q, const PartRow &p) {
    q.bind(QStringLiteral("SBUNRYU"), p.partClass.trimmed());
    q.bind(QStringLiteral("SCODE"), NormalPartNumber(p.code));
    q.bind(QStringLiteral("SNAME"), p.name.trimmed());
    q.bind(QStringLiteral("SSIZE"), p.size.trimmed());
}

// Price and amount use the money binding; the quantity is bound as a whole number.
void bindValues(Query &q, const LineValues &v) {
    q.bindMoney(QStringLiteral("SDANGA"), v.price);
    q.bindInt(QStringLiteral("SNUM"), v.quantity);
    q.bindMoney(QStringLiteral("SKEUM"), v.amount);
}

void bindPurchase(Query &q, const PurchaseLine &l) {
    q.bind(QStringLiteral("WORKDAY"), l.day.trimmed());
    q.bind(QStringLiteral("CUSTNO"), l.supplierCode.trimmed());
    q.bind(QStringLiteral("CUSTCOM"), l.supplier.trimmed());
    bindLinePart(q, l.part);
    bindValues(q, l.values);
}

// USERNO is not bound here, so the update in ChangeIssue leaves the user of an issued line as it
// was inserted.
void bindIssue(Query &q, const IssueLine &l) {
    q.bind(QStringLiteral("WORKDAY"), l.day.trimmed());
    q.bind(QStringLiteral("ID"), l.link.trimmed());
    bindLinePart(q, l.part);
    bindValues(q, l.values);
    q.bind(QStringLiteral("CARNO"), l.carNo.trimmed());
}

// False when no row of `table` has the key any more; throws the refusal when it
// changed since it was loaded.
bool claimIfThere(Connection &conn, const QString &table, const QString &keyColumn, qint64 key, qz::db::RowVersion loaded,
           qz::db::RowPurpose purpose = qz::db::RowPurpose::Change) {
    // Only a vanished row counts as gone, and an unchecked claim is taken as there. A row changed
    // since loading throws inside ClaimLoadedRow before anything is written.
    return qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                                  table, keyColumn, key, loaded, purpose) != qz::db::RowClaim::Gone;
}

// Held till the save ends when it is there: a part whose loaded state is not known
// is looked for before its repair's link is drawn or moved.
bool holdIssue(Connection &conn, qint64 useId) {
    // The "with lock" read holds the row for the rest of the transaction, so it cannot be deleted
    // between this check and the update.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select 1 from BupumUse where USEID=:K with lock"));
    q.bindInt(QStringLiteral("K"), useId);
    q.open();
    return !q.isEmpty();
}

// The repair takes the link of the line's day; the line its link and vehicle.
bool linkToRepair(Connection &conn, qint64 fixId, IssueLine &line) {
    // On a missing repair the line is left untouched; otherwise it takes the link the repair holds
    // after any move.
    const RepairForIssue repair = ChangeRepairLinkForIssue(conn, fixId, line.day);
    if (!repair.found) return false;
    line.link = repair.link;
    line.carNo = repair.carNo;
    return true;
}

QString supplierMissing() {
    return QStringLiteral("등록이 되어있지 않은 매입처입니다. 부품매입처등록 메뉴에서 매입처를 등록하여 이용하세요");
}

} // namespace

qint64 AddPurchase(Connection &conn, const PurchaseLine &line) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into BupumOrder (WORKDAY, CUSTNO, CUSTCOM, SBUNRYU, SCODE, SNAME, SSIZE, SDANGA, "
                                 "SNUM, SKEUM) values (:WORKDAY, :CUSTNO, :CUSTCOM, :SBUNRYU, :SCODE, :SNAME, :SSIZE, :SDANGA, "
                                 ":SNUM, :SKEUM) returning ORDERID"));
    bindPurchase(q, line);
    q.exec();
    // The returning clause yields the new ORDERID as the only result cell.
    return q.at(0, 0).asInt();
}

bool ChangePurchase(Connection &conn, qint64 orderId, qz::db::RowVersion loaded, const PurchaseLine &line) {
    qz::db::RequireTransaction(conn, "ChangePurchase");
    // The claim comes before the update, so a line changed on another PC throws before it is
    // overwritten.
    if (!claimIfThere(conn, QStringLiteral("BupumOrder"), QStringLiteral("ORDERID"), orderId, loaded)) return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update BupumOrder set WORKDAY=:WORKDAY, CUSTNO=:CUSTNO, CUSTCOM=:CUSTCOM, SBUNRYU=:SBUNRYU, "
                                 "SCODE=:SCODE, SNAME=:SNAME, SSIZE=:SSIZE, SDANGA=:SDANGA, SNUM=:SNUM, SKEUM=:SKEUM "
                                 "where ORDERID=:K"));
    bindPurchase(q, line);
    q.bindInt(QStringLiteral("K"), orderId);
    // Zero rows are updated only if the row vanished after the claim.
    return q.exec() > 0;
}

bool DeletePurchase(Connection &conn, qint64 orderId, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeletePurchase");
    return DeleteLoadedTableRow(conn, QStringLiteral("BupumOrder"), QStringLiteral("ORDERID"), QVariant(qlonglong(orderId)),
                                loaded) > 0;
}

qint64 AddIssueLine(Connection &conn, const IssueLine &line) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into BupumUse (WORKDAY, ID, SBUNRYU, SCODE, SNAME, SSIZE, SNUM, SDANGA, SKEUM, CARNO, "
                                 "USERNO) values (:WORKDAY, :ID, :SBUNRYU, :SCODE, :SNAME, :SSIZE, :SNUM, :SDANGA, :SKEUM, "
                                 ":CARNO, :USERNO) returning USEID"));
    bindIssue(q, line);
    // The user is written only on insert.
    q.bind(QStringLiteral("USERNO"), line.userNo.trimmed());
    q.exec();
    return q.at(0, 0).asInt();
}

IssueSaved AddIssue(Connection &conn, qint64 fixId, IssueLine &line, qint64 *useId) {
    qz::db::RequireTransaction(conn, "AddIssue");
    // When the repair is gone nothing is inserted and `useId` is left as it was.
    if (!linkToRepair(conn, fixId, line)) return IssueSaved::RepairGone;
    *useId = AddIssueLine(conn, line);
    return IssueSaved::Written;
}

IssueSaved ChangeIssue(Connection &conn, qint64 useId, qz::db::RowVersion loaded, qint64 fixId, IssueLine &line) {
    qz::db::RequireTransaction(conn, "ChangeIssue");
    // The claim comes first because moving the link may rewrite this very row, which would then
    // look changed by another PC.
    const qz::db::RowClaim held = qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                                                         QStringLiteral("BupumUse"), QStringLiteral("USEID"), useId, loaded);
    // An unchecked claim does not show that the row still exists, so it is looked for and locked
    // before going on.
    if (held == qz::db::RowClaim::Gone || (held == qz::db::RowClaim::Unchecked && !holdIssue(conn, useId)))
        return IssueSaved::IssueGone;
    if (!linkToRepair(conn, fixId, line)) return IssueSaved::RepairGone;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update BupumUse set WORKDAY=:WORKDAY, ID=:ID, SBUNRYU=:SBUNRYU, SCODE=:SCODE, SNAME=:SNAME, "
                                 "SSIZE=:SSIZE, SNUM=:SNUM, SDANGA=:SDANGA, SKEUM=:SKEUM, CARNO=:CARNO where USEID=:K"));
    bindIssue(q, line);
    q.bindInt(QStringLiteral("K"), useId);
    q.exec();
    return IssueSaved::Written;
}

bool DeleteIssue(Connection &conn, qint64 useId, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteIssue");
    return DeleteLoadedTableRow(conn, QStringLiteral("BupumUse"), QStringLiteral("USEID"), QVariant(qlonglong(useId)), loaded)
           > 0;
}

std::optional<QString> FindSupplierCode(Connection &conn, const QString &name, QString *refusal) {
    // Two rows are enough to tell none, one and several suppliers of that name apart. `refusal`
    // must not be null, since it is written on either failure.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 2 CUSTNO from BupumCom where CUSTCOM=:N"));
    q.bind(QStringLiteral("N"), name.trimmed());
    q.open();
    if (q.isEmpty()) {
        *refusal = supplierMissing();
        return std::nullopt;
    }
    if (q.rowCount() > 1) {
        *refusal = QStringLiteral("같은 이름의 매입처가 여럿 있습니다.\r매입처명을 입력하고 엔터키를 눌러 목록에서 매입처를 선택하세요.");
        return std::nullopt;
    }
    return q.field(0).asText().trimmed();
}

std::optional<QString> FindSupplierName(Connection &conn, const QString &code) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select CUSTCOM from BupumCom where CUSTNO=:K"));
    q.bind(QStringLiteral("K"), code.trimmed());
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The name is given as stored, untrimmed, unlike the code above.
    return q.field(0).asText();
}

QString SupplierMissingMessage() { return supplierMissing(); }

void ReadPurchaseDayList(Query &q, const QString &day) {
    q.close();
    // RowVersionSelect adds the columns with each row's state, which ChangePurchase and
    // DeletePurchase later claim against.
    const QString sql = QStringLiteral("Select O.*, %1 From BupumOrder O Where WorkDay=:DAY Order By OrderID")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("O")));
    // The text is set only when it differs, so reopening the list for another day keeps the
    // statement and only rebinds the day.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("DAY"), day);
    q.open();
}

void ReadRepairPartsList(Query &q, const QString &link) {
    q.close();
    const QString sql = QStringLiteral("Select U.*, %1 From BupumUse U Where ID=:ID Order By SNAME")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("U")));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("ID"), link);
    q.open();
}
