/*
 * Widens each listed client-name column to kClientNameBytes, one table at a time, each in a
 * transaction of its own. For a column that is too narrow, keysOn reads the unique and primary-key
 * constraints covering it from the RDB$ catalogue tables, together with their columns in key
 * order. Those constraints are dropped, the column's type is altered, and the constraints are
 * added back under their old names and types. The first failure rolls back that table, reports it,
 * and stops. Tables widened before the failure stay committed.
 */
#include "dispatch/ClientNameWidth.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

using qz::db::Connection;
using qz::db::Query;

namespace {

struct NameColumn {
    const char *table;
    const char *column;
};

// The table and column pairs are visited in this order. A failure stops the loop, so the pairs
// after it are not tried on that run.
const NameColumn kClientNameColumns[] = {
    {"BUSINESS", "CARNO"},    {"CARMILE", "ENTERNAME"}, {"CARMILELOG", "ENTERNAME"}, {"CARACC", "CARNO"},
    {"CARSUPPLY", "ENTERNAME"}, {"CARYONG", "ENTERNAME"}, {"TAXMAIN", "T_COMPANY"},
};

// A name from the catalogue, quoted as it is stored.
QString quoted(const QString &name) {
    // Catalogue names are padded with blanks, so they are trimmed first. Each embedded double
    // quote is then doubled inside the delimiters, so INTEG_12 becomes "INTEG_12".
    QString s = name.trimmed();
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

struct KeyConstraint {
    QString name;
    QString type;          // "UNIQUE" or "PRIMARY KEY"
    QStringList columns;   // in key order
};

// The unique and primary keys that include the column: the engine refuses to
// change a column under them.
QList<KeyConstraint> keysOn(Connection &conn, const QString &table, const QString &column) {
    // Picks the constraints whose index has a segment on the column. The field name is trimmed in
    // the comparison because the catalogue stores it blank-padded.
    Query q(conn, QStringLiteral(
        "select C.RDB$CONSTRAINT_NAME, C.RDB$CONSTRAINT_TYPE, C.RDB$INDEX_NAME from RDB$RELATION_CONSTRAINTS C "
        "where C.RDB$RELATION_NAME=:T and C.RDB$CONSTRAINT_TYPE in ('UNIQUE','PRIMARY KEY') and exists("
        "select 1 from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME=C.RDB$INDEX_NAME and trim(S.RDB$FIELD_NAME)=:F)"));
    q.bind(QStringLiteral("T"), table);
    q.bind(QStringLiteral("F"), column);
    q.open();
    QList<KeyConstraint> keys;
    for (int r = 0; r < q.rowCount(); ++r) {
        // A second query per constraint reads its index columns by position. This lets the
        // constraint be recreated with the same columns in the same order, not just the one being
        // widened.
        KeyConstraint k{q.at(r, 0).asText().trimmed(), q.at(r, 1).asText().trimmed(), {}};
        Query cols(conn, QStringLiteral("select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME=:I "
                                        "order by RDB$FIELD_POSITION"));
        cols.bind(QStringLiteral("I"), q.at(r, 2).asText().trimmed());
        cols.open();
        for (int c = 0; c < cols.rowCount(); ++c) k.columns << cols.at(c, 0).asText().trimmed();
        keys << k;
    }
    return keys;
}

} // namespace

bool EnsureClientNameWidths(Connection &conn, QWidget *parent) {
    for (const NameColumn &c : kClientNameColumns) {
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        try {
            // Widening happens only for a non-negative width below kClientNameBytes. A negative
            // width and a column already wide enough are both skipped.
            const int width = qz::db::Schema::columnBytes(conn, table, column);
            if (width < 0 || width >= kClientNameBytes) continue;
            // Each table gets its own guard. Leaving the try through an exception rolls back this
            // table's drops and alter, but tables committed earlier are kept.
            qz::db::Transaction t(conn);
            const QList<KeyConstraint> keys = keysOn(conn, table, column);
            // The constraints must go before the type change, because the engine refuses to alter
            // a column under a key. The names are quoted so they are matched exactly as stored.
            for (const KeyConstraint &k : keys)
                conn.executeRaw(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, quoted(k.name)));
            // The table and column names are inserted unquoted, so they are taken in the engine's
            // default upper-case form, as the list spells them.
            conn.executeRaw(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                                .arg(table, column).arg(kClientNameBytes));
            for (const KeyConstraint &k : keys) {
                QStringList cols;
                for (const QString &col : k.columns) cols << quoted(col);
                // Each constraint is recreated with the name, type and column order recorded
                // before the drop.
                conn.executeRaw(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 (%4)")
                                    .arg(table, quoted(k.name), k.type, cols.join(QLatin1Char(','))));
            }
            t.commit();
        } catch (const std::exception &) {
            // The transaction guard rolled the table back; it keeps its width.
            qz::ui::MessageBox::error(parent, table + QStringLiteral(" 테이블의 거래처명(") + column
                                                  + QStringLiteral(") 칸을 넓히는 중에 에러가 발생하였습니다."));
            // Returns at the first failing table, after the user has been told which table and
            // column failed.
            return false;
        }
    }
    return true;
}
