#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <string>

using namespace qz::db;
using qz::test::TempDb;

// Readable failures: texts as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Two PCs on one database: `db` is this PC, `other` a second attachment to the same file.
class RowVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table qz_row (id integer primary key, t varchar(20))"));
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_row values (1, 'loaded')")).exec();
        other.setParams(db.params());
        other.connect();
    }
    RowVersion load() {
        Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select id, t, ") + RowVersionSelect() + QStringLiteral(" from qz_row where id = 1"));
        q.open();
        return RowVersionOfCurrent(q);
    }
    void otherWrites(const QString &sql) { Query(other, qz::db::kStatementKey, sql).exec(); }
    // This PC's save of the loaded row: the claim, then the write, in one transaction.
    RowClaim save(RowVersion loaded, const QString &text) {
        Transaction t(db.conn());
        const RowClaim claim = ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, loaded);
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("update qz_row set t = '%1' where id = 1").arg(text)).exec();
        t.commit();
        return claim;
    }
    QString text() { return db.scalar(QStringLiteral("select t from qz_row where id = 1")); }

    TempDb db;
    Connection other;
};

} // namespace

TEST_F(RowVersionTest, ASaveGoesThroughOnlyOverTheRowAsItWasLoaded) {
    const RowVersion loaded = load();
    ASSERT_TRUE(loaded.isKnown());
    EXPECT_EQ(load(), loaded) << "reading the row again does not change its version";

    otherWrites(QStringLiteral("update qz_row set t = 'other pc' where id = 1"));
    try {
        save(loaded, QStringLiteral("this pc"));
        FAIL() << "the save went over the other PC's change";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isRowChanged());
        EXPECT_TRUE(e.message().contains(QStringLiteral("다른 PC"))) << e.message().toStdString();
    }
    EXPECT_EQ(text(), QStringLiteral("other pc"));

    const RowVersion reloaded = load();
    EXPECT_EQ(save(reloaded, QStringLiteral("this pc")), RowClaim::Claimed);
    EXPECT_EQ(text(), QStringLiteral("this pc"));
}

TEST_F(RowVersionTest, TheVersionAfterASaveLetsTheSameWindowSaveAgain) {
    RowVersion loaded = load();
    RowVersion after;
    {
        Transaction t(db.conn());
        ASSERT_EQ(ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, loaded), RowClaim::Claimed);
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("update qz_row set t = 'first' where id = 1")).exec();
        after = WrittenVersion(db.conn());
        t.commit();
    }
    EXPECT_EQ(after, load()) << "the version carried forward is the row's stored one";
    EXPECT_EQ(save(after, QStringLiteral("second")), RowClaim::Claimed);
    EXPECT_EQ(text(), QStringLiteral("second"));
}

TEST_F(RowVersionTest, ADeletedRowIsGoneAndAnUnknownVersionIsNotCompared) {
    const RowVersion loaded = load();
    EXPECT_EQ(save(RowVersion{}, QStringLiteral("unchecked")), RowClaim::Unchecked);
    otherWrites(QStringLiteral("delete from qz_row where id = 1"));
    Transaction t(db.conn());
    EXPECT_EQ(ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, loaded), RowClaim::Gone);
}

// The check holds the row: another PC that writes it after the claim, before this
// PC's commit, is refused as a lock conflict instead of slipping in between.
TEST_F(RowVersionTest, TheClaimHoldsTheRowUntilTheTransactionEnds) {
    const RowVersion loaded = load();
    Transaction t(db.conn());
    ASSERT_EQ(ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, loaded), RowClaim::Claimed);
    try {
        Transaction ot(other);
        otherWrites(QStringLiteral("update qz_row set t = 'late' where id = 1"));
        FAIL() << "the other PC wrote a held row";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
}

TEST_F(RowVersionTest, AClaimOutsideATransactionIsRefused) {
    EXPECT_THROW(ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, load()), DbError);
    Transaction t(db.conn(), TransactionMode::ReadOnlySnapshot);
    EXPECT_THROW(ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, load()), DbError);
}

namespace {

// A row keyed by two columns, beside a row that shares its first one. Both are written by
// one transaction, so that they carry the same version: only the key tells them apart.
class RowVersionTwoColumnKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table qz_pair (a integer not null, b integer not null, t varchar(20), "
                                            "primary key (a, b))"));
        other.setParams(db.params());
        other.connect();
    }
    void writeBoth() {
        Transaction t(db.conn());
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("delete from qz_pair")).exec();
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_pair values (1, 1, 'loaded')")).exec();
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_pair values (1, 2, 'beside')")).exec();
        t.commit();
    }
    RowVersion load(int b) {
        Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select a, b, t, ") + RowVersionSelect() + QStringLiteral(" from qz_pair where a = 1 and b = :B"));
        q.bindInt(QStringLiteral("B"), b);
        q.open();
        return RowVersionOfCurrent(q);
    }
    static RowKey key(int b) { return RowKey{{QStringLiteral("a"), 1}, {QStringLiteral("b"), b}}; }
    QString text(int b) { return db.scalar(QStringLiteral("select t from qz_pair where a = 1 and b = %1").arg(b)); }

    TempDb db;
    Connection other;
};

} // namespace

TEST_F(RowVersionTwoColumnKeyTest, EveryColumnOfTheKeyIsCompared) {
    const struct {
        const char *name;
        const char *otherWrites;   // another PC, after the load; null: nothing
        int claimedB;              // the row claimed: (1, claimedB)
        const char *outcome;
    } cases[] = {
        {"the row as it was loaded", nullptr, 1, "claimed"},
        {"changed by another PC since", "update qz_pair set t = 'other pc' where a = 1 and b = 1", 1, "refused"},
        {"deleted by another PC: the row beside it does not stand in", "delete from qz_pair where a = 1 and b = 1", 1, "gone"},
        {"a key no row has: a row of the same first column does not stand in", nullptr, 3, "gone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBoth();
        const RowVersion loaded = load(1);
        ASSERT_TRUE(loaded.isKnown());
        ASSERT_EQ(load(2), loaded) << "both rows carry one version";
        if (c.otherWrites) Query(other, qz::db::kStatementKey, QString::fromLatin1(c.otherWrites)).exec();
        Transaction t(db.conn());
        std::string outcome;
        try {
            const RowClaim claim = ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_pair"), key(c.claimedB), loaded);
            outcome = claim == RowClaim::Claimed ? "claimed" : claim == RowClaim::Gone ? "gone" : "unchecked";
        } catch (const DbError &e) {
            outcome = e.isRowChanged() ? "refused" : e.message().toStdString();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

// The claim holds its own row and leaves the one beside it to whoever writes it.
TEST_F(RowVersionTwoColumnKeyTest, TheClaimHoldsItsOwnRowOnly) {
    writeBoth();
    const RowVersion loaded = load(1);
    {
        Transaction t(db.conn());
        ASSERT_EQ(ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_pair"), key(1), loaded), RowClaim::Claimed);
        try {
            Transaction ot(other);
            Query(other, qz::db::kStatementKey, QStringLiteral("update qz_pair set t = 'next door' where a = 1 and b = 2")).exec();
            ot.commit();
        } catch (const DbError &e) {
            ADD_FAILURE() << "the row beside the claimed one was held: " << e.message().toStdString();
        }
        try {
            Transaction ot(other);
            Query(other, qz::db::kStatementKey, QStringLiteral("update qz_pair set t = 'late' where a = 1 and b = 1")).exec();
            ADD_FAILURE() << "the other PC wrote a held row";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        }
    }
    EXPECT_EQ(text(2), QStringLiteral("next door"));
    EXPECT_EQ(text(1), QStringLiteral("loaded"));
}

// Rows ticked in a list: all are looked at before the refusal, so that it can say how
// many changed; the rows still as shown are held, a row gone is left out, and a row
// without a known version is not compared.
TEST_F(RowVersionTest, ShownRowsAreClaimedAllOrTheRefusalCountsTheChangedOnes) {
    Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_row values (2, 'two')")).exec();
    Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_row values (3, 'three')")).exec();
    Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_row values (4, 'four')")).exec();
    const auto versionOf = [&](int id) { return CurrentRowVersion(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), id); };
    const QList<ShownRow> shown{{1, versionOf(1)}, {2, versionOf(2)}, {3, versionOf(3)}, {4, RowVersion{}}};
    const auto claim = [&] { return ClaimShownRows(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), shown); };

    otherWrites(QStringLiteral("delete from qz_row where id = 3"));
    {
        Transaction t(db.conn());
        EXPECT_EQ(claim(), (QList<QVariant>{1, 2, 4}));
        try {
            Transaction ot(other);
            otherWrites(QStringLiteral("update qz_row set t = 'late' where id = 2"));
            ADD_FAILURE() << "the other PC wrote a claimed row";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        }
    }

    otherWrites(QStringLiteral("update qz_row set t = 'other pc' where id in (1, 2)"));
    Transaction t(db.conn());
    try {
        claim();
        ADD_FAILURE() << "rows another PC changed were claimed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isRowChanged());
        EXPECT_EQ(e.message(), ShownRowsChangedText(2, RowPurpose::Delete));
        EXPECT_TRUE(e.message().contains(QStringLiteral("2건"))) << e.message().toStdString();
    }
    // Asked one by one without the refusal: the changed row is said so, and not held.
    EXPECT_EQ(TryClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, shown[0].version),
              RowClaim::Changed);
    {
        Transaction ot(other);
        otherWrites(QStringLiteral("update qz_row set t = 'free' where id = 1"));
        ot.commit();
    }
    t.rollback();
    EXPECT_EQ(text(), QStringLiteral("free"));
}

// A ticked row this program wrote since the list was read (the user's own save or
// marking, in whichever window) is no other PC's change: it is claimed as it is now.
// A row another PC wrote after this program's own write is refused as before, and so
// is one whose last write was another PC's, and a write rolled back counts for nothing.
TEST_F(RowVersionTest, ShownRowsThisProgramWroteSinceAreClaimed) {
    Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_row values (2, 'two')")).exec();
    const auto versionOf = [&](int id) { return CurrentRowVersion(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), id); };
    const auto ownWrite = [&](const QString &sql, bool commit) {
        Transaction t(db.conn());
        Query(db.conn(), qz::db::kStatementKey, sql).exec();
        if (commit) t.commit();
    };
    const auto changedCount = [&](const QList<ShownRow> &shown) {
        Transaction t(db.conn());
        try {
            ClaimShownRows(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), shown);
            return 0;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isRowChanged()) << e.message().toStdString();
            return e.message() == ShownRowsChangedText(1, RowPurpose::Delete) ? 1 : 2;
        }
    };

    const QList<ShownRow> shown{{1, versionOf(1)}, {2, versionOf(2)}};
    ownWrite(QStringLiteral("update qz_row set t = 'mine' where id = 1"), true);
    EXPECT_EQ(changedCount(shown), 0) << "this program's own write";
    EXPECT_FALSE(db.conn().committedOwnWrite(shown[1].version.number)) << "a row this program only read";

    otherWrites(QStringLiteral("update qz_row set t = 'other pc' where id = 1"));
    EXPECT_EQ(changedCount(shown), 1) << "another PC's write after this program's";

    const QList<ShownRow> again{{1, versionOf(1)}, {2, versionOf(2)}};
    otherWrites(QStringLiteral("update qz_row set t = 'other pc' where id = 2"));
    ownWrite(QStringLiteral("update qz_row set t = 'mine, undone' where id = 2"), false);
    EXPECT_EQ(changedCount(again), 1) << "a rolled back write of this program";
}

// A loaded row this program wrote since, through another window, is still refused: what
// was typed here would go over that save unseen. The message names another window of this
// program, not another PC; another PC's write after it is another PC's again.
TEST_F(RowVersionTest, ARowThisProgramWroteSinceItWasLoadedIsToldAsAnotherWindowsChange) {
    const auto refusal = [&](RowVersion loaded, RowPurpose purpose) -> QString {
        Transaction t(db.conn());
        try {
            ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), 1, loaded, purpose);
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isRowChanged()) << e.message().toStdString();
            return e.message();
        }
        return QStringLiteral("claimed");
    };
    const RowVersion loaded = load();
    save(load(), QStringLiteral("another window"));
    for (const RowPurpose purpose : {RowPurpose::Change, RowPurpose::Delete})
        EXPECT_EQ(refusal(loaded, purpose), RowChangedText(purpose, ChangedBy::ThisProgram));
    EXPECT_TRUE(RowChangedText(RowPurpose::Change, ChangedBy::ThisProgram)
                    .startsWith(QStringLiteral("이 자료를 불러온 뒤에 이 프로그램의 다른 창에서 자료를 수정하였습니다.")));

    otherWrites(QStringLiteral("update qz_row set t = 'other pc' where id = 1"));
    EXPECT_EQ(refusal(loaded, RowPurpose::Change), RowChangedText(RowPurpose::Change, ChangedBy::OtherPc));
    EXPECT_EQ(text(), QStringLiteral("other pc"));
}

// The connection knows every recent write of its own, not only the last one: two rows
// written in two commits are both this program's when a delete claims them, and so is a
// write made once as many writes as are kept came before it.
TEST_F(RowVersionTest, TheMemoryOfOwnWritesKeepsEveryRecentOneAndTheNewestPastItsBound) {
    for (int id = 2; id <= 3; ++id)
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_row values (%1, 'row')").arg(id)).exec();
    const auto versionOf = [&](int id) { return CurrentRowVersion(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), id); };
    const auto ownWrite = [&](int id) {
        Transaction t(db.conn());
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("update qz_row set t = 'mine' where id = %1").arg(id)).exec();
        t.commit();
    };
    const auto claimed = [&](const QList<ShownRow> &shown) -> QString {
        Transaction t(db.conn());
        try {
            QStringList keys;
            for (const QVariant &key : ClaimShownRows(qz::db::kStatementKey, db.conn(), QStringLiteral("qz_row"), QStringLiteral("id"), shown))
                keys << key.toString();
            return keys.join(u' ');
        } catch (const DbError &e) {
            return e.message();
        }
    };

    const QList<ShownRow> shown{{1, versionOf(1)}, {2, versionOf(2)}};
    ownWrite(1);
    ownWrite(2);
    EXPECT_EQ(claimed(shown), QStringLiteral("1 2")) << "two own writes in separate commits";

    const QList<ShownRow> again{{3, versionOf(3)}};
    for (int i = 0; i < Connection::kOwnWritesKept; ++i) ownWrite(1);
    ownWrite(3);
    EXPECT_EQ(claimed(again), QStringLiteral("3")) << "the newest write once the memory is full";
    EXPECT_TRUE(db.conn().committedOwnWrite(versionOf(1).number)) << "the one before it";
}
