/*
 * Reads and writes the operators in CONSULTANT and the three detail tables each operator carries.
 * Fixed arrays describe each detail list's columns, and the list accessors hand out entries of
 * kLists by position. operatorValues and detailValues turn a record into ColumnValues for the
 * shared row writers AddTableRow, ChangeLoadedTableRow and DeleteLoadedTableRow. Operator writes
 * and detail changes and deletes first demand the caller's transaction through RequireTransaction.
 * AddOperator draws its code from ReadNextOperatorCode inside that transaction and draws again
 * once when the code's unique constraint refuses it.
 */
#include "data/registers/OperatorRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

#include <iterator>
#include <stdexcept>

using qz::db::Connection;
using qz::db::DbError;
using qz::db::Query;

namespace {

// Each entry gives the column, its caption, its width in CP949 bytes and its grid width in pixels.
// The entry's position is the index of its value in OperatorDetail::values and
// StoredDetail::values.
const DetailColumn kFamily[] = {
    {u"FAMILYNAME", u"성명", 20, 90}, {u"AGE", u"연령", 10, 50}, {u"SCHOOL", u"학력", 30, 110},
    {u"JOB", u"직업", 30, 110},       {u"TEL", u"연락처", 20, 110}, {u"REL", u"관계", 20, 80},
};
const DetailColumn kCareer[] = {
    {u"UPCHE", u"근무업체", 40, 150}, {u"BUSER", u"근무부서", 30, 110}, {u"JIKWI", u"직위", 20, 80},
    {u"UPMU", u"담당업무", 40, 150},  {u"STARTDAY", u"입사일", 10, 85}, {u"ENDDAY", u"퇴사일", 10, 85},
};
const DetailColumn kLicense[] = {
    {u"LICENSENAME", u"자격구분", 40, 150}, {u"LICENSEVALUE", u"자격등급", 20, 100},
    {u"BALGEUB", u"발급기관", 40, 150},     {u"CHWIDEUK", u"취득일자", 10, 85},
};

// FamilyList, CareerList and LicenseList return these entries by index, so reordering the array
// changes which list each accessor returns.
const DetailList kLists[] = {
    {u"EDUCATION", u"가족사항", kFamily, int(std::size(kFamily))},
    {u"CAREER", u"경력사항", kCareer, int(std::size(kCareer))},
    {u"LICENSE", u"자격사항", kLicense, int(std::size(kLicense))},
};

// The constraint that keeps each employee code once.
QString codeKey() { return QStringLiteral("UQ_CONSULTANT_SCODE"); }

// Every column is checked against OperatorTextColumns before anything is written, so a bad column
// throws std::invalid_argument with no SQL run. Columns keep the order given, and each text is
// trimmed.
ColumnValues operatorValues(const OperatorRecord &r) {
    ColumnValues values;
    for (const auto &t : r.texts) {
        if (!OperatorTextColumns().contains(t.first))
            throw std::invalid_argument("not a column the operators window writes: " + t.first.toStdString());
        values.append({t.first, QVariant(t.second.trimmed())});
    }
    return values;
}

// CONSULNO and NAME come first, then the list's columns by position. QStringList::value gives an
// empty string past the end, so a detail with fewer values stores the rest empty. For example, two
// values for the four licence columns leave the last two empty. Values beyond columnCount are
// ignored.
ColumnValues detailValues(const DetailList &list, const OperatorDetail &d) {
    ColumnValues values{{QStringLiteral("CONSULNO"), QVariant(qlonglong(d.consulNo))}, {QStringLiteral("NAME"), QVariant(d.name)}};
    for (int c = 0; c < list.columnCount; ++c) values.append({list.column(c), QVariant(d.values.value(c).trimmed())});
    return values;
}

} // namespace

const DetailList &FamilyList() { return kLists[0]; }
const DetailList &CareerList() { return kLists[1]; }
const DetailList &LicenseList() { return kLists[2]; }

// Built once on first use. SCODE and USERNO are not listed, so ChangeOperator never rewrites an
// operator's code or maker.
const QStringList &OperatorTextColumns() {
    static const QStringList columns{QStringLiteral("NAME"),     QStringLiteral("JIKWI"),       QStringLiteral("DEPART"),
                                     QStringLiteral("JUMINNO"),  QStringLiteral("TEL"),         QStringLiteral("HP"),
                                     QStringLiteral("STARTDAY"), QStringLiteral("LICENSENO"),   QStringLiteral("LICENSEKIND"),
                                     QStringLiteral("EMAIL"),    QStringLiteral("ADDR"),        QStringLiteral("MEMO")};
    return columns;
}

// The query is closed and its SQL rebuilt each time. The statement is replaced only when the text
// differs from what q already holds.
void ReadOperatorList(Query &q, const QString &owner) {
    q.close();
    QString sql = QStringLiteral("SELECT C.*, %1 FROM CONSULTANT C ").arg(qz::db::RowVersionSelect(QStringLiteral("C")));
    if (!owner.isEmpty()) sql += QStringLiteral(" where userno=:USERNO");
    sql += QStringLiteral(" Order by Name");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    // USERNO is bound only when the WHERE clause that names it was added.
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
}

qz::db::BoundSql OperatorPickSql() {
    // The backslash is the LIKE escape character, so a caller escapes % and _ in :TEXT with a
    // backslash.
    return qz::db::BoundSql(qz::db::kStatementKey,
                            QStringLiteral("Select * From CONSULTANT Where NAME like :TEXT escape '\\' Order by Name"));
}

std::optional<QString> FindOperatorNamed(Connection &conn, const QString &name) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select Name From ConSultant Where Name=:NAME"));
    q.bind(QStringLiteral("NAME"), name);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(QStringLiteral("NAME")).asText();
}

// Max works on the stored text; codes padded to three digits keep text order equal to number
// order. For example, "007" gives 7 + 1 = 8, padded to "008".
QString ReadNextOperatorCode(Connection &conn) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select Max(Scode) as MaxCode from ConSulTant"));
    q.open();
    const QString max = q.isEmpty() ? QString() : q.field(QStringLiteral("MAXCODE")).asText().trimmed();
    if (max.isEmpty()) return QStringLiteral("001");
    if (max == QLatin1String("999")) return {};
    return QStringLiteral("%1").arg(max.toInt() + 1, 3, 10, QLatin1Char('0'));
}

// The values are built and checked once, before any code is read, so a bad column fails without
// touching the table.
qint64 AddOperator(Connection &conn, const OperatorRecord &record, const QString &userNo, QString *code) {
    qz::db::RequireTransaction(conn, "AddOperator");
    ColumnValues values = operatorValues(record);
    // The code is taken in the save's own transaction; when another PC took the same
    // one meanwhile (the table refuses a second), the next free one is taken once more.
    for (int attempt = 0;; ++attempt) {
        const QString next = ReadNextOperatorCode(conn);
        // An empty code means "999" is already taken.
        if (next.isEmpty()) throw DbError(QStringLiteral("더이상 사원을 추가할 수 없습니다"));
        ColumnValues row = values;
        row.append({QStringLiteral("SCODE"), QVariant(next)});
        row.append({QStringLiteral("USERNO"), QVariant(userNo)});
        try {
            const qint64 key = AddTableRow(conn, QStringLiteral("CONSULTANT"), row, QStringLiteral("CONSULNO"));
            // `code` is set only after the insert succeeds.
            if (code) *code = next;
            return key;
        } catch (const DbError &e) {
            // Only the first attempt retries, and only on this constraint. A second clash, or any
            // other error, is rethrown. The reported key is trimmed before it is compared.
            if (attempt == 0 && e.isUniqueViolation() && e.violatedKey().trimmed() == codeKey()) continue;
            throw;
        }
    }
}

// A row count of 0 means no row had the key. A stale version throws from inside
// ChangeLoadedTableRow.
bool ChangeOperator(Connection &conn, qint64 consulNo, qz::db::RowVersion loaded, const OperatorRecord &record) {
    qz::db::RequireTransaction(conn, "ChangeOperator");
    return ChangeLoadedTableRow(conn, QStringLiteral("CONSULTANT"), operatorValues(record), QStringLiteral("CONSULNO"),
                                QVariant(qlonglong(consulNo)), loaded)
           > 0;
}

bool DeleteOperator(Connection &conn, qint64 consulNo, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteOperator");
    return DeleteLoadedTableRow(conn, QStringLiteral("CONSULTANT"), QStringLiteral("CONSULNO"), QVariant(qlonglong(consulNo)), shown)
           > 0;
}

// Column positions are looked up once by name. A missing column gives an index below zero and
// reads empty in every row; a missing SEQ_ID gives key 0.
std::vector<StoredDetail> ReadDetailRows(Connection &conn, const DetailList &list, qint64 consulNo) {
    Query q(conn, qz::db::kStatementKey,
            QStringLiteral("select D.*, %1 from %2 D where CONSULNO=:CONSULNO order by SEQ_ID")
                .arg(qz::db::RowVersionSelect(QStringLiteral("D")), list.tableName()));
    q.bindInt(QStringLiteral("CONSULNO"), consulNo);
    q.open();
    std::vector<int> fields;
    for (int c = 0; c < list.columnCount; ++c) fields.push_back(q.fieldIndex(list.column(c)));
    const int key = q.fieldIndex(QStringLiteral("SEQ_ID"));
    std::vector<StoredDetail> rows;
    rows.reserve(size_t(q.rowCount()));
    for (int r = 0; r < q.rowCount(); ++r) {
        StoredDetail row;
        row.key = key < 0 ? 0 : q.at(r, key).asInt();
        row.version = qz::db::RowVersionAt(q, r);
        for (const int f : fields) row.values << (f < 0 ? QString() : q.at(r, f).asText());
        rows.push_back(row);
    }
    return rows;
}

qint64 AddDetailRow(Connection &conn, const DetailList &list, const OperatorDetail &detail) {
    // SEQ_ID is the key the table generates and AddTableRow returns.
    return AddTableRow(conn, list.tableName(), detailValues(list, detail), QStringLiteral("SEQ_ID"));
}

bool ChangeDetailRow(Connection &conn, const DetailList &list, qint64 key, qz::db::RowVersion loaded,
                     const OperatorDetail &detail) {
    qz::db::RequireTransaction(conn, "ChangeDetailRow");
    return ChangeLoadedTableRow(conn, list.tableName(), detailValues(list, detail), QStringLiteral("SEQ_ID"),
                                QVariant(qlonglong(key)), loaded)
           > 0;
}

bool DeleteDetailRow(Connection &conn, const DetailList &list, qint64 key, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteDetailRow");
    // Returns true only when the delete touched a row.
    return DeleteLoadedTableRow(conn, list.tableName(), QStringLiteral("SEQ_ID"), QVariant(qlonglong(key)), shown) > 0;
}
