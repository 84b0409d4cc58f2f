#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qz::db;

namespace {

// Whoever catches the error of a statement that met the server gone, the connection is
// known lost afterwards: the next action opens it again instead of failing on the dead
// one. An error that says nothing about the connection leaves it as it is.
TEST(LostConnection, AStatementThatMeetsTheServerGoneMarksItLostWhoeverCatchesTheError) {
    qz::test::TempDb db;
    Connection &conn = db.conn();
    struct Case {
        const char *what;
        bool cut;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a select the caller opens", true,
         [&] {
             Query q(conn, kStatementKey, QStringLiteral("select count(*) from rdb$database"));
             q.open();
         }},
        {"an update the caller runs", true,
         [&] {
             Query q(conn, kStatementKey, QStringLiteral("update CarGubun set GUBUN = GUBUN"));
             q.exec();
         }},
        {"a transaction the caller starts", true, [&] { conn.startTransaction(); }},
        {"a statement the engine refuses, with the server there", false,
         [&] {
             Query q(conn, kStatementKey, QStringLiteral("select * from no_such_table"));
             q.open();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        conn.reconnect();
        if (c.cut) qz::test::breakConnection(conn);
        ASSERT_FALSE(conn.isLost());
        bool failed = false;
        try {
            c.run();
        } catch (const DbError &e) {
            failed = true;
            EXPECT_EQ(e.isConnectionLost(), c.cut);
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(conn.isLost(), c.cut);
        EXPECT_TRUE(conn.isConnected());
    }
}

} // namespace
