#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "app/LoginState.h"
#include "app/Passwords.h"
#include "app/UserAccounts.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

namespace {

class UserAccountsTest : public ::testing::Test {
protected:
    qz::db::Connection &conn() { return app.conn(); }
    QString pass(const QString &id) { return app.scalar(QStringLiteral("select PASS from USERID where ID='%1'").arg(id)); }

    qz::test::AppFixture app;
};

TEST_F(UserAccountsTest, RowsAreWrittenRehashedAndDeletedByTheirId) {
    UserAccounts::WriteUser(conn(), {QStringLiteral("KIM"), QStringLiteral("김철수"), QStringLiteral("배차"), GradeA(), false},
                            Passwords::Hash(QStringLiteral("1234")));
    // A row from before passwords were hashed.
    qz::db::Query old(conn(), QStringLiteral("insert into USERID (ID, PASS, USERNAME, GUBUN) values ('LEE', 'abcd', '이', :G)"));
    old.bind(QStringLiteral("G"), GradeB()).exec();
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("LEE")), QStringLiteral("abcd")), Passwords::Match::YesClearText);
    const UserAccounts::UserRow again{QStringLiteral("KIM"), QStringLiteral("또"), {}, GradeA(), false};
    EXPECT_THROW(UserAccounts::WriteUser(conn(), again, QStringLiteral("x")), qz::db::DbError) << "an ID the table has";

    {
        qz::db::Transaction t(conn());
        EXPECT_TRUE(UserAccounts::StorePasswordHash(conn(), QStringLiteral("LEE"), Passwords::Hash(QStringLiteral("abcd"))));
    }
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("LEE")), QStringLiteral("abcd")), Passwords::Match::YesClearText)
        << "a rehash rolled back leaves the row as it was";
    EXPECT_TRUE(UserAccounts::StorePasswordHash(conn(), QStringLiteral("LEE"), Passwords::Hash(QStringLiteral("abcd"))));
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("LEE")), QStringLiteral("abcd")), Passwords::Match::Yes);
    EXPECT_FALSE(UserAccounts::StorePasswordHash(conn(), QStringLiteral("PARK"), Passwords::Hash(QStringLiteral("x"))));

    EXPECT_TRUE(UserAccounts::DeleteUser(conn(), QStringLiteral("LEE")));
    EXPECT_FALSE(UserAccounts::DeleteUser(conn(), QStringLiteral("LEE"))) << "gone already";
    EXPECT_EQ(app.count(QStringLiteral("USERID")), 1);
    EXPECT_EQ(app.scalar(QStringLiteral("select USERNAME from USERID")), QStringLiteral("김철수"));
}

} // namespace
