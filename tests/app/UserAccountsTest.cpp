/*
 * Tests the user-account register against a fixture database: adding, renaming, rehashing and
 * deleting USERID rows, and logging in. UserAccounts calls go through the fixture's connection.
 * The helpers read back the raw PASS column, or the whole table as one string per row, so
 * expectations compare plain strings. Writes the tests wrap in a Transaction persist only when
 * commit is called; one case lets the scope end without a commit and expects the rehash undone.
 * The login test puts a sentinel login state in place before each case, then checks the global
 * state and the stored password after it.
 */
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "app/LoginState.h"
#include "data/registers/Passwords.h"
#include "data/registers/UserAccounts.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

namespace {

class UserAccountsTest : public ::testing::Test {
protected:
    qz::db::Connection &conn() { return app.conn(); }
    // Returns PASS exactly as stored, hash or clear text, so Passwords::Verify can report which of
    // the two forms a row holds.
    QString pass(const QString &id) { return app.scalar(QStringLiteral("select PASS from USERID where ID='%1'").arg(id)); }
    QStringList users() {
        // One string per row, ordered by ID, in the '|'-separated form the expectations below
        // spell out.
        return app.rows(QStringLiteral("select ID, USERNAME, coalesce(DEPARTMENT, '-'), GUBUN, coalesce(HIMASTER, '-') "
                                       "from USERID order by ID"));
    }
    // Runs ChangeUser in its own transaction and commits, so later reads see the change; a DbError
    // thrown by ChangeUser leaves before the commit. Returns ChangeUser's answer, false when no
    // row was written.
    bool change(const QString &oldId, const UserAccounts::UserRow &row, const QString &hash) {
        qz::db::Transaction t(conn());
        const bool written = UserAccounts::ChangeUser(conn(), oldId, {}, row, hash);
        t.commit();
        return written;
    }

    qz::test::AppFixture app;
};

TEST_F(UserAccountsTest, RowsAreWrittenRehashedAndDeletedByTheirId) {
    UserAccounts::AddUser(conn(), {QStringLiteral("KIM"), QStringLiteral("김철수"), QStringLiteral("배차"), GradeA(), false},
                          Passwords::Hash(QStringLiteral("1234")));
    // A row from before passwords were hashed.
    qz::db::Query old(conn(), qz::db::kStatementKey, QStringLiteral("insert into USERID (ID, PASS, USERNAME, GUBUN) values ('LEE', 'abcd', '이', :G)"));
    old.bind(QStringLiteral("G"), GradeB()).exec();
    // A row written straight into the table, bypassing Passwords::Hash, is recognised as clear
    // text rather than as a failed match.
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("LEE")), QStringLiteral("abcd")), Passwords::Match::YesClearText);
    const UserAccounts::UserRow again{QStringLiteral("KIM"), QStringLiteral("또"), {}, GradeA(), false};
    // AddUser refuses an ID already present by throwing, not by returning false.
    EXPECT_THROW(UserAccounts::AddUser(conn(), again, QStringLiteral("x")), qz::db::DbError) << "an ID the table has";

    {
        // This transaction is never committed, so the rehash written inside it is undone when the
        // scope ends, as the next check expects.
        qz::db::Transaction t(conn());
        EXPECT_TRUE(UserAccounts::ChangeUserPassword(conn(), QStringLiteral("LEE"), Passwords::Hash(QStringLiteral("abcd"))));
    }
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("LEE")), QStringLiteral("abcd")), Passwords::Match::YesClearText)
        << "a rehash rolled back leaves the row as it was";
    // Outside an explicit transaction the same call persists, and the row now verifies as a hash
    // (Match::Yes) instead of clear text.
    EXPECT_TRUE(UserAccounts::ChangeUserPassword(conn(), QStringLiteral("LEE"), Passwords::Hash(QStringLiteral("abcd"))));
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("LEE")), QStringLiteral("abcd")), Passwords::Match::Yes);
    // An ID with no row gives false rather than an exception.
    EXPECT_FALSE(UserAccounts::ChangeUserPassword(conn(), QStringLiteral("PARK"), Passwords::Hash(QStringLiteral("x"))));

    qz::db::Transaction t(conn());
    // DeleteUser returns true only when a row went; the second call finds none.
    EXPECT_TRUE(UserAccounts::DeleteUser(conn(), QStringLiteral("LEE"), {}));
    EXPECT_FALSE(UserAccounts::DeleteUser(conn(), QStringLiteral("LEE"), {})) << "gone already";
    t.commit();
    // Only KIM is left after LEE's deletion, with its name unchanged.
    EXPECT_EQ(app.count(QStringLiteral("USERID")), 1);
    EXPECT_EQ(app.scalar(QStringLiteral("select USERNAME from USERID")), QStringLiteral("김철수"));
}

// A change writes the row it loaded under the ID typed now: the new ID is stored, the
// old one is gone, and the other rows stay as they are.
TEST_F(UserAccountsTest, AChangeRenamesTheLoadedRowAndKeepsOrReplacesItsPassword) {
    UserAccounts::AddUser(conn(), {QStringLiteral("KIM"), QStringLiteral("김철수"), QStringLiteral("배차"), GradeA(), false},
                          Passwords::Hash(QStringLiteral("1234")));
    UserAccounts::AddUser(conn(), {QStringLiteral("LEE"), QStringLiteral("이영희"), {}, GradeB(), false},
                          Passwords::Hash(QStringLiteral("abcd")));

    // Renames KIM to CHOI with new name, department and grade; the empty hash leaves PASS as it
    // was, so "1234" still verifies.
    EXPECT_TRUE(change(QStringLiteral("KIM"), {QStringLiteral("CHOI"), QStringLiteral("최철수"), QStringLiteral("정비"), GradeB(), false},
                       QString()));
    EXPECT_EQ(users(), (QStringList{QStringLiteral("CHOI|최철수|정비|") + GradeB() + QStringLiteral("|"),
                                   QStringLiteral("LEE|이영희||") + GradeB() + QStringLiteral("|")}));
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("CHOI")), QStringLiteral("1234")), Passwords::Match::Yes)
        << "an empty hash keeps the password";

    // Made a top administrator with a new password, under the same ID.
    EXPECT_TRUE(change(QStringLiteral("CHOI"), {QStringLiteral("CHOI"), QStringLiteral("최철수"), {}, GradeB(), true},
                       Passwords::Hash(QStringLiteral("5678"))));
    // The top-administrator flag overrides the grade passed (GradeB) with GradeTop and fills
    // HIMASTER with ADMIN.
    EXPECT_EQ(users().first(), QStringLiteral("CHOI|최철수||") + GradeTop() + QStringLiteral("|ADMIN"));
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("CHOI")), QStringLiteral("5678")), Passwords::Match::Yes);

    // KIM no longer exists after the rename, so the change writes nothing and returns false
    // instead of creating a row.
    EXPECT_FALSE(change(QStringLiteral("KIM"), {QStringLiteral("KIM"), QStringLiteral("없음"), {}, GradeA(), false}, QString()))
        << "renamed meanwhile: nothing written";
    // Renaming onto an ID another row holds throws, and the count below shows neither row was
    // lost.
    EXPECT_THROW(change(QStringLiteral("CHOI"), {QStringLiteral("LEE"), QStringLiteral("또"), {}, GradeA(), false}, QString()),
                 qz::db::DbError)
        << "an ID another row has";
    EXPECT_EQ(users().size(), 2);
}

// The login the login window asks for: the typed ID and password against the rows,
// the login state set only for a match, an older clear password replaced by its hash
// only where the database takes writes.
TEST_F(UserAccountsTest, ALoginSetsTheStateOfTheUserItMatchesAndRehashesOnlyWhereItMayWrite) {
    UserAccounts::AddUser(conn(), {QStringLiteral("KIM"), QStringLiteral("김철수"), {}, GradeA(), false},
                          Passwords::Hash(QStringLiteral("pw1")));
    UserAccounts::AddUser(conn(), {QStringLiteral("CUSER"), QStringLiteral("씨"), {}, GradeC(), false},
                          Passwords::Hash(QStringLiteral("c")));
    // OLD bypasses AddUser: a clear password containing a blank, and a HIMASTER value with blanks
    // and lower case, for the rehash and top-administrator cases.
    qz::db::Query rows(conn(), qz::db::kStatementKey, QStringLiteral("insert into USERID (ID, PASS, USERNAME, GUBUN, HIMASTER) values "
                                              "(:ID, :PASS, :NAME, :GUBUN, :HI)"));
    rows.bind(QStringLiteral("ID"), QStringLiteral("OLD")).bind(QStringLiteral("PASS"), QStringLiteral("se cret"));
    rows.bind(QStringLiteral("NAME"), QStringLiteral("옛날")).bind(QStringLiteral("GUBUN"), GradeB());
    rows.bind(QStringLiteral("HI"), QStringLiteral(" admin ")).exec();

    // Each case names the typed ID and password, whether the database is read-only, whether LogIn
    // should find the user, the state string expected afterwards, and whether OLD's PASS is still
    // clear text.
    const struct Case {
        const char *what;
        QString id, password;
        bool readOnly;
        bool known;
        QString state;   // id|grade|sees all|name after the attempt
        bool clearPassLeft;
    } cases[] = {
        {"blanks and lower case are as typed", QStringLiteral(" kim "), QStringLiteral(" pw1 "), false, true,
         QStringLiteral("KIM|") + GradeA() + QStringLiteral("|1|김철수"), true},
        {"a wrong password keeps the state", QStringLiteral("KIM"), QStringLiteral("pw2"), false, false,
         QStringLiteral("PREV|x|0|전"), true},
        {"an unknown ID", QStringLiteral("PARK"), QStringLiteral("pw1"), false, false,
         QStringLiteral("PREV|x|0|전"), true},
        {"grade C sees his own rows", QStringLiteral("cuser"), QStringLiteral("c"), false, true,
         QStringLiteral("CUSER|") + GradeC() + QStringLiteral("|0|씨"), true},
        {"a clear password on a read-only database stays", QStringLiteral("old"), QStringLiteral("se cret"), true,
         true, QStringLiteral("OLD|HI|1|옛날"), true},
        {"a clear password is replaced by its hash", QStringLiteral("old"), QStringLiteral("se cret"), false,
         true, QStringLiteral("OLD|HI|1|옛날"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A sentinel state, so a failed login is seen to leave it untouched ("PREV|x|0|...").
        SetLoginState(QStringLiteral("PREV"), QStringLiteral("x"), QStringLiteral("전"));
        // As the login window does: the user it returns becomes the logged-in one.
        const std::optional<UserAccounts::LoginUser> user = UserAccounts::LogIn(conn(), c.id, c.password, c.readOnly);
        // LogIn only returns the user; setting the global state is the caller's job, as the login
        // window does it.
        if (user) SetLoginState(user->id, user->grade, user->name);
        EXPECT_EQ(user.has_value(), c.known);
        // Expected true after every case, failed logins included.
        EXPECT_TRUE(LoginOk);
        EXPECT_EQ(QStringList({CurrentUserId, CurrentUserGrade, SeeAllUsers ? QStringLiteral("1") : QStringLiteral("0"),
                               CurrentUserName})
                      .join(u'|'),
                  c.state);
        // True only while OLD's PASS still equals the typed clear text; the writable OLD case
        // flips it to false.
        EXPECT_EQ(pass(QStringLiteral("OLD")) == QStringLiteral("se cret"), c.clearPassLeft);
        // LogIn, including its rehash write, leaves no transaction open behind it.
        EXPECT_FALSE(conn().inTransaction());
    }
    // After the loop the hash written by the last case still verifies against the original clear
    // password.
    EXPECT_EQ(Passwords::Verify(pass(QStringLiteral("OLD")), QStringLiteral("se cret")), Passwords::Match::Yes);
}

} // namespace
