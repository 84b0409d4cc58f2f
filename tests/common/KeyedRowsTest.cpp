/*
 * Tests WriteKeyedRow and RemoveKeyedRow on the Business table of a temporary database. clientSave
 * fills a KeyedRowSave with the table, the key column, insert and update SQL, a binder for the
 * non-key column and a duplicate-name check. clients reads the table back as "key:name" strings.
 * The first test covers key generation under a pinned day, refusals, changes and a change to a
 * missing row, with no message box shown. The second covers the row-version check against a change
 * made over another connection.
 */
#include "common/KeyedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDb.h"

#include <QDate>
#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// A client written the way the register windows write one, with their duplicate check.
KeyedRowSave clientSave(qz::db::Connection &conn, const QString &name) {
    // CUSTNO is never bound here; the expected generated key shows WriteKeyedRow supplying it for
    // both the insert and the update.
    KeyedRowSave save;
    save.table = QStringLiteral("Business");
    save.keyColumn = QStringLiteral("CUSTNO");
    save.insertSql = QStringLiteral("insert into Business (CUSTNO, CARNO) values (:CUSTNO, :CARNO)");
    save.updateSql = QStringLiteral("update Business set CARNO=:CARNO where CUSTNO=:CUSTNO");
    save.bind = [name](qz::db::Query &q) { q.bind(QStringLiteral("CARNO"), name); };
    // Captures conn by reference, so the save must not outlive the connection. Any row already
    // carrying the name yields the refusal text; an empty QString lets the write go on.
    save.check = [&conn, name] {
        qz::db::Query q(conn, QStringLiteral("select count(*) from Business where CARNO=:CARNO"));
        q.bind(QStringLiteral("CARNO"), name);
        q.open();
        return q.field(0).asInt() > 0 ? QStringLiteral("같은 이름의 거래처가 있습니다.") : QString();
    };
    return save;
}

QStringList clients(qz::db::Connection &conn) {
    qz::db::Query q(conn, QStringLiteral("select CUSTNO || ':' || CARNO from Business order by CUSTNO"));
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText();
    return out;
}

// The register's writes say what happened and show nothing: the window does.
TEST(KeyedRows, AWriteReturnsTheKeyOrWhyNothingWasWritten) {
    // Records any message box shown; the last check expects none, because the writes only return
    // their outcome.
    MessageBox::Script script;
    // Pinning the day makes the first generated key predictable: that day followed by serial
    // 00001.
    const qz::os::FixedToday day(QDate(2026, 4, 30));
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    const QString first = QStringLiteral("2026-04-30-00001");
    // loaded is the key the window had loaded, empty for a new row; each write commits in its own
    // transaction.
    const auto write = [&](const QString &name, const QString &loaded) {
        qz::db::Transaction t(c);
        const KeyedRowWrite w = WriteKeyedRow(c, clientSave(c, name), loaded, {});
        t.commit();
        return w;
    };

    KeyedRowWrite w = write(QStringLiteral("대한건설"), QString());
    EXPECT_EQ(w.key, first);
    EXPECT_TRUE(w.refusal.isEmpty());

    // The duplicate check refuses before any key is taken: the key stays empty and gone stays
    // false.
    w = write(QStringLiteral("대한건설"), QString());
    EXPECT_TRUE(w.key.isEmpty());
    EXPECT_EQ(w.refusal, QStringLiteral("같은 이름의 거래처가 있습니다."));
    EXPECT_FALSE(w.gone);

    // A loaded key turns the write into an update of that row, keeping its key.
    w = write(QStringLiteral("민국건설"), first);
    EXPECT_EQ(w.key, first);
    EXPECT_EQ(clients(c), QStringList{first + QStringLiteral(":민국건설")});

    // A loaded key with no row sets gone and a refusal text, and the table is unchanged.
    w = write(QStringLiteral("만세건설"), QStringLiteral("2001-01-01-00001"));
    EXPECT_TRUE(w.key.isEmpty());
    EXPECT_TRUE(w.gone);
    EXPECT_EQ(w.refusal, QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
    EXPECT_EQ(clients(c), QStringList{first + QStringLiteral(":민국건설")});

    qz::db::Transaction t(c);
    // RemoveKeyedRow reports true for the row it deleted and false once it is already gone.
    EXPECT_TRUE(RemoveKeyedRow(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), first, {}));
    EXPECT_FALSE(RemoveKeyedRow(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), first, {}));
    t.commit();
    EXPECT_TRUE(clients(c).isEmpty());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

// The writer checks the row loaded against its state then: another PC's change since
// refuses the change and the delete, the writer's own save is carried forward.
TEST(KeyedRows, AChangeOrDeleteGoesOnlyOverTheRowAsItWasLoaded) {
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    const QString key = QStringLiteral("2024-03-05-00001");
    c.executeRaw(QStringLiteral("insert into Business (CUSTNO, CARNO) values ('2024-03-05-00001', '대한건설')"));
    // Reads the row's current version, the value a window would keep from its load.
    const auto state = [&] {
        return qz::db::CurrentRowVersion(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), key);
    };
    const auto write = [&](const QString &name, qz::db::RowVersion loaded) {
        qz::db::Transaction t(c);
        const KeyedRowWrite w = WriteKeyedRow(c, clientSave(c, name), key, loaded);
        t.commit();
        return w;
    };

    const KeyedRowWrite first = write(QStringLiteral("민국건설"), state());
    EXPECT_EQ(first.key, key);
    // The result carries the version the write left on the row, for the caller to use as its next
    // loaded version.
    EXPECT_EQ(first.version, state()) << "the state the write gave the row";
    // Saving again with that returned version succeeds, so the writer's own earlier save does not
    // count as a conflicting change.
    EXPECT_EQ(write(QStringLiteral("만세건설"), first.version).key, key) << "the writer's own save is no other PC's";

    // A second connection to the same file stands for another PC.
    qz::db::Connection other;
    other.setParams(db.params());
    other.connect();
    // Captured before the other connection's update, so it no longer matches once that update
    // lands.
    const qz::db::RowVersion loaded = state();
    qz::db::Query(other, QStringLiteral("update Business set TEL='02-1' where CUSTNO='2024-03-05-00001'")).exec();
    // Both a change and a delete must throw a DbError flagged as row-changed, with the text chosen
    // by purpose.
    for (const qz::db::RowPurpose purpose : {qz::db::RowPurpose::Change, qz::db::RowPurpose::Delete}) {
        qz::db::Transaction t(c);
        try {
            if (purpose == qz::db::RowPurpose::Change) WriteKeyedRow(c, clientSave(c, QStringLiteral("덮어쓰기")), key, loaded);
            else RemoveKeyedRow(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), key, loaded);
            ADD_FAILURE() << "written over another PC's change";
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged());
            EXPECT_EQ(e.message(), qz::db::RowChangedText(purpose));
        }
    }
    // Neither refused attempt wrote anything: the row still holds the writer's last own save.
    EXPECT_EQ(clients(c), QStringList{key + QStringLiteral(":만세건설")});
}

} // namespace
