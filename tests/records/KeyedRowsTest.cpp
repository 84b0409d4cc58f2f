/*
 * Tests the keyed-row writes against a temporary database's Business table. An add takes a key
 * made of the pinned day plus a running serial, and a change or delete of a key with no row
 * returns false. Every write throws DbError when no Transaction is open on the connection. A
 * change or delete that carries a loaded RowVersion is refused once another connection has updated
 * the row since then. The helpers describe the table, build column values and read the table back
 * as key:name lines for comparison.
 */
#include "records/KeyedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The Business table keyed by CUSTNO, which every write in these tests addresses.
const KeyedTable kClients{QStringLiteral("Business"), QStringLiteral("CUSTNO")};

// Column values that set only CARNO, the column the tests read back as the row's name.
ColumnValues client(const QString &name) { return {{QStringLiteral("CARNO"), QVariant(name)}}; }

// Reads the table back as one key:CARNO line per row in key order, so a whole-table comparison
// shows every add, change and delete.
QStringList clients(qz::db::Connection &conn) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select CUSTNO || ':' || CARNO from Business order by CUSTNO"));
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText();
    return out;
}

// The writes take values and say what happened: the key added, or false for a row gone.
TEST(KeyedRows, AnAddTakesTheNextKeyOfTodayAndAChangeOrDeleteSaysWhenTheRowIsGone) {
    // Pins the day the keys are built from, so the expected keys below can be spelled out in full.
    const qz::os::FixedToday day(QDate(2026, 4, 30));
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    const QString today = QStringLiteral("2026-04-30");
    // Runs each write inside a Transaction and commits after it, because the writes refuse to run
    // without one.
    const auto inTransaction = [&](const std::function<void()> &write) {
        qz::db::Transaction t(c);
        write();
        t.commit();
    };

    QString first, second;
    inTransaction([&] {
        // Both adds share one transaction, yet the second still gets the next serial: -00001, then
        // -00002.
        first = AddKeyedRow(c, kClients, client(QStringLiteral("대한건설")));
        second = AddKeyedRow(c, kClients, client(QStringLiteral("민국건설")));
    });
    EXPECT_EQ(first, today + QStringLiteral("-00001"));
    EXPECT_EQ(second, today + QStringLiteral("-00002"));

    inTransaction([&] {
        EXPECT_TRUE(ChangeKeyedRow(c, kClients, first, {}, client(QStringLiteral("만세건설"))));
        // A key that has no row gives false rather than an exception.
        EXPECT_FALSE(ChangeKeyedRow(c, kClients, QStringLiteral("2001-01-01-00001"), {}, client(QStringLiteral("없음"))))
            << "deleted on another PC";
    });
    EXPECT_EQ(clients(c), (QStringList{first + QStringLiteral(":만세건설"), second + QStringLiteral(":민국건설")}));

    inTransaction([&] {
        EXPECT_TRUE(DeleteKeyedRow(c, kClients, first, {}));
        // The same key a second time finds no row, so the second delete returns false.
        EXPECT_FALSE(DeleteKeyedRow(c, kClients, first, {}));
    });
    EXPECT_EQ(clients(c), QStringList{second + QStringLiteral(":민국건설")});
}

// A write of several statements, or of a row claimed as loaded, never commits piece by
// piece on its own: without the caller's transaction it refuses before writing anything.
TEST(KeyedRows, EveryWriteRefusesToRunWithoutTheCallersTransaction) {
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    const QString key = QStringLiteral("2024-03-05-00001");
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Business (CUSTNO, CARNO) values ('2024-03-05-00001', '대한건설')"));
    // The row's current version, so the change and delete below claim the row as loaded.
    const qz::db::RowVersion loaded = qz::db::CurrentRowVersion(qz::db::kStatementKey, c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), key);
    const struct {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"add", [&] { AddKeyedRow(c, kClients, client(QStringLiteral("민국건설"))); }},
        {"change", [&] { ChangeKeyedRow(c, kClients, key, loaded, client(QStringLiteral("만세건설"))); }},
        {"delete", [&] { DeleteKeyedRow(c, kClients, key, loaded); }},
    };
    for (const auto &w : cases) {
        SCOPED_TRACE(w.what);
        EXPECT_THROW(w.write(), qz::db::DbError);
        // After each refusal no transaction is left open, and the one inserted row is unchanged.
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(clients(c), QStringList{key + QStringLiteral(":대한건설")});
    }
}

// The writer checks the row loaded against its state then: another PC's change since
// refuses the change and the delete, the writer's own save is carried forward.
TEST(KeyedRows, AChangeOrDeleteGoesOnlyOverTheRowAsItWasLoaded) {
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    const QString key = QStringLiteral("2024-03-05-00001");
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Business (CUSTNO, CARNO) values ('2024-03-05-00001', '대한건설')"));
    const auto state = [&] {
        return qz::db::CurrentRowVersion(qz::db::kStatementKey, c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), key);
    };
    const auto change = [&](const QString &name, qz::db::RowVersion loaded) {
        qz::db::Transaction t(c);
        EXPECT_TRUE(ChangeKeyedRow(c, kClients, key, loaded, client(name)));
        // Read before the commit: the version the change gave the row, which the next check
        // compares with the stored state.
        const qz::db::RowVersion written = qz::db::WrittenVersion(c);
        t.commit();
        return written;
    };

    const qz::db::RowVersion first = change(QStringLiteral("민국건설"), state());
    EXPECT_EQ(first, state()) << "the state the write gave the row";
    // The version from the writer's own save must be accepted, because the lambda expects true.
    change(QStringLiteral("만세건설"), first);   // the writer's own save is no other PC's

    // A second connection to the same database plays the other PC.
    qz::db::Connection other;
    other.setParams(db.params());
    other.connect();
    // Taken before the other connection's update, so it no longer matches the row.
    const qz::db::RowVersion loaded = state();
    qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update Business set TEL='02-1' where CUSTNO='2024-03-05-00001'")).exec();
    for (const qz::db::RowPurpose purpose : {qz::db::RowPurpose::Change, qz::db::RowPurpose::Delete}) {
        // The transaction is never committed, because each attempt is expected to throw before it
        // writes.
        qz::db::Transaction t(c);
        try {
            if (purpose == qz::db::RowPurpose::Change) ChangeKeyedRow(c, kClients, key, loaded, client(QStringLiteral("덮어쓰기")));
            else DeleteKeyedRow(c, kClients, key, loaded);
            ADD_FAILURE() << "written over another PC's change";
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged());
            // The message must equal the row-changed text for the purpose, change or delete.
            EXPECT_EQ(e.message(), qz::db::RowChangedText(purpose));
        }
    }
    // Neither attempt went through, so the name is still the writer's second save.
    EXPECT_EQ(clients(c), QStringList{key + QStringLiteral(":만세건설")});
}

} // namespace
