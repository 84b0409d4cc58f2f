#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The operators (table CONSULTANT) and the details each carries. Every write works
// inside the caller's transaction and throws the database's error (a name another
// operator has, a code taken twice).

// The operator's columns that the operators window writes with his texts.
const QStringList &OperatorTextColumns();

struct OperatorRecord {
    // (column, text) of OperatorTextColumns(); a column outside them is refused.
    // Texts are stored trimmed.
    QList<QPair<QString, QString>> texts;
};

// The operators with each row's version (qz::db::RowVersionAt), by name: only those
// `owner` made, or every one when `owner` is empty.
void ReadOperatorList(qz::db::Query &q, const QString &owner);
// The pick list of operators by name (every column; the pattern in :TEXT), by name.
qz::db::BoundSql OperatorPickSql();
// The name as stored of the operator of exactly that name, if there is one.
std::optional<QString> FindOperatorNamed(qz::db::Connection &conn, const QString &name);

// The next free employee code: "001" for the first, then one above the largest
// ("008" after "007"); empty when "999" is taken.
QString ReadNextOperatorCode(qz::db::Connection &conn);
// Adds the operator under the next free code (`code` set), made by `userNo`; returns
// his key. When another PC took the same code meanwhile, the next free one is taken
// once more. Refused (DbError "더이상 사원을 추가할 수 없습니다") when no code is free.
qint64 AddOperator(qz::db::Connection &conn, const OperatorRecord &record, const QString &userNo, QString *code);
// Writes the operator of that key, loaded in the state `loaded`; false when he was
// deleted meanwhile (nothing written). An operator another PC changed since he was
// loaded is left as he is (qz::db::ClaimLoadedRow throws its refusal); so are the
// changes and deletes below.
bool ChangeOperator(qz::db::Connection &conn, qint64 consulNo, qz::db::RowVersion loaded, const OperatorRecord &record);
// The operator, shown in the state `shown`, leaves; his family, career and licence
// rows stay. False when he was gone.
bool DeleteOperator(qz::db::Connection &conn, qint64 consulNo, qz::db::RowVersion shown);

// The three lists of details an operator carries (family, career, licences): one
// table each, rows keyed by SEQ_ID and tied to the operator by CONSULNO, with the
// operator's NAME beside it.

struct DetailColumn {
    const char16_t *column;
    const char16_t *title;
    int bytes;   // the column's width in CP949 bytes
    int width;   // pixels in the grid
};

struct DetailList {
    const char16_t *table;
    const char16_t *page;   // the tab's caption, also the end of an export's file name
    const DetailColumn *columns;
    int columnCount;

    QString tableName() const { return QString::fromUtf16(table); }
    QString pageName() const { return QString::fromUtf16(page); }
    QString column(int i) const { return QString::fromUtf16(columns[i].column); }
    QString title(int i) const { return QString::fromUtf16(columns[i].title); }
};

// In the order of the pages: "가족사항", "경력사항", "자격사항".
const DetailList &FamilyList();
const DetailList &CareerList();
const DetailList &LicenseList();

// One detail row of an operator: the list's columns in order, each stored trimmed, with
// the operator's key and name beside them.
struct OperatorDetail {
    qint64 consulNo = 0;
    QString name;
    QStringList values;
};
// A detail row as stored: its key, its version and the list's columns in order (a
// column the table lacks reads empty).
struct StoredDetail {
    qint64 key = 0;
    qz::db::RowVersion version;
    QStringList values;
};
// The operator's rows of the list, in the order they were added.
std::vector<StoredDetail> ReadDetailRows(qz::db::Connection &conn, const DetailList &list, qint64 consulNo);

// Returns the key (SEQ_ID) the table gave the row.
qint64 AddDetailRow(qz::db::Connection &conn, const DetailList &list, const OperatorDetail &detail);
// Writes the row of the key, loaded in the state `loaded`. False when no row had the
// key (deleted on another PC).
bool ChangeDetailRow(qz::db::Connection &conn, const DetailList &list, qint64 key, qz::db::RowVersion loaded,
                     const OperatorDetail &detail);
// Deletes the row of the key, shown in the state `shown`. False when no row had the key.
bool DeleteDetailRow(qz::db::Connection &conn, const DetailList &list, qint64 key, qz::db::RowVersion shown);
