/*
 * Gives a table a numbered SEQ_ID column, filled from a sequence of its own and by a trigger for
 * new rows. Nothing is changed when the column already has an identity or a key trigger.
 * EnsureRegisterRowKeys runs this for four register tables.
 */
#include "registers/RowKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Schema.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

// True when the catalogue query finds any row for NAME.
bool catalogueHas(Connection &conn, const QString &sql, const QString &name) {
    Query q(conn, sql);
    q.bind(QStringLiteral("NAME"), name);
    q.open();
    return !q.isEmpty();
}

} // namespace

bool EnsureRowKey(Connection &conn, const QString &table) {
    // For CAREER this uses the sequence CAREER_SEQ, the trigger CAREER_KEY and the index
    // CAREER_SEQ_ID.
    const QString sequence = table + QStringLiteral("_SEQ");
    const QString trigger = table + QStringLiteral("_KEY");
    try {
        const bool hasColumn = qz::db::Schema::columnExists(conn, table, QStringLiteral("SEQ_ID"));
        // A column without an identity or trigger still goes on, so its existing rows are numbered
        // and the trigger is made.
        if (hasColumn
            && (catalogueHas(conn,
                             QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:NAME and "
                                            "RDB$FIELD_NAME='SEQ_ID' and RDB$IDENTITY_TYPE is not null"),
                             table)
                || catalogueHas(conn, QStringLiteral("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME=:NAME"), trigger)))
            return true;
        // The column and its sequence first: a statement can use the column only once
        // it is committed. Then the numbers of the rows there are, and the trigger.
        {
            qz::db::Transaction t(conn);
            if (!hasColumn) conn.executeRaw(QStringLiteral("ALTER TABLE %1 ADD SEQ_ID INTEGER").arg(table));
            if (!catalogueHas(conn, QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME=:NAME"), sequence))
                conn.executeRaw(QStringLiteral("CREATE SEQUENCE %1").arg(sequence));
            t.commit();
        }
        qz::db::Transaction t(conn);
        // Only rows without a number take one, so numbers already given stay.
        conn.executeRaw(QStringLiteral("UPDATE %1 SET SEQ_ID = NEXT VALUE FOR %2 WHERE SEQ_ID IS NULL").arg(table, sequence));
        conn.executeRaw(QStringLiteral("CREATE TRIGGER %1 FOR %2 BEFORE INSERT AS BEGIN "
                                       "IF (NEW.SEQ_ID IS NULL) THEN NEW.SEQ_ID = NEXT VALUE FOR %3; END")
                            .arg(trigger, table, sequence));
        // The index is made only when no index of that name exists.
        if (!catalogueHas(conn, QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME=:NAME"),
                          table + QStringLiteral("_SEQ_ID")))
            conn.executeRaw(QStringLiteral("CREATE INDEX %1_SEQ_ID ON %1 (SEQ_ID)").arg(table));
        t.commit();
        return true;
    } catch (const std::exception &) {
        // Rolled back by the guards; the windows' own statements report what fails.
        return false;
    }
}

bool EnsureRegisterRowKeys(Connection &conn) {
    bool ok = true;
    for (const char16_t *table : {u"EDUCATION", u"CAREER", u"LICENSE", u"CARMEMO"})
        ok = EnsureRowKey(conn, QString::fromUtf16(table)) && ok;
    return ok;
}
