#include "AccountsFixture.h"

#include "accounts/Ledger.h"
#include "common/DateSerialKey.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDb.h"

#include <gtest/gtest.h>

using qz::test::addCollection;
using qz::ui::MessageBox;

namespace {

class LedgerKeys : public ::testing::Test {
protected:
    bool unique() { return HasUniqueKeyIndex(db.conn(), QStringLiteral("CarAcc"), QStringLiteral("RUN_ID")); }

    qz::test::TempDb db;
    MessageBox::Script script;
};

TEST_F(LedgerKeys, AnOlderLedgerWithoutAUniqueKeyGetsOneOnce) {
    const struct {
        const char *table, *dropped;
    } cases[] = {{"CarAcc", "alter table CarAcc drop constraint PK_CARACC"},
                 {"CarSupply", "alter table CarSupply drop constraint PK_CARSUPPLY"},
                 {"CARYONG", "drop index CARYONG_RUNID"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        EXPECT_TRUE(HasUniqueKeyIndex(db.conn(), table, QStringLiteral("RUN_ID")));   // a new database has it
        db.conn().executeRaw(QString::fromLatin1(c.dropped));
        ASSERT_FALSE(HasUniqueKeyIndex(db.conn(), table, QStringLiteral("RUN_ID")));
        EXPECT_TRUE(EnsureLedgerKeys(db.conn(), nullptr));
        EXPECT_TRUE(HasUniqueKeyIndex(db.conn(), table, QStringLiteral("RUN_ID")));
        EXPECT_TRUE(EnsureLedgerKeys(db.conn(), nullptr));
        EXPECT_EQ(db.count(QStringLiteral("RDB$INDICES"),
                           QStringLiteral("RDB$RELATION_NAME='%1' and RDB$UNIQUE_FLAG=1").arg(table.toUpper())),
                  1);
    }
    // A database without the partner table is left without it.
    db.conn().executeRaw(QStringLiteral("drop table CARYONG"));
    EXPECT_TRUE(EnsureLedgerKeys(db.conn(), nullptr));
    EXPECT_EQ(db.count(QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME='CARYONG'")), 0);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST_F(LedgerKeys, APlainIndexUnderTheKeysNameDoesNotPassForRepeatedKeys) {
    // An older ledger whose key is indexed, but not as unique, under the name a new
    // unique index would take; no key repeats.
    db.conn().executeRaw(QStringLiteral("alter table CarAcc drop constraint PK_CARACC"));
    db.conn().executeRaw(QStringLiteral("create index CARACC_RUNID on CarAcc (RUN_ID)"));
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("대한건설"), 100);
    EXPECT_TRUE(EnsureLedgerKeys(db.conn(), nullptr));
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(unique());
    EXPECT_EQ(AddLedgerEntry(db.conn(), CollectionsLedger(),
                             {QStringLiteral("2024-03-05"), QStringLiteral("대한건설"), {QString()}, 10, QString()}),
              QStringLiteral("2024-03-05-00002"));
}

TEST_F(LedgerKeys, RepeatedKeysAreReportedAndAddingStaysRefused) {
    db.conn().executeRaw(QStringLiteral("alter table CarAcc drop constraint PK_CARACC"));
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("대한건설"), 100);
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("민국중기"), 200);
    EXPECT_FALSE(EnsureLedgerKeys(db.conn(), nullptr));
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts().first().contains(QStringLiteral("CarAcc")));
    EXPECT_FALSE(db.conn().inTransaction());
    try {
        AddLedgerEntry(db.conn(), CollectionsLedger(),
                       {QStringLiteral("2024-03-05"), QStringLiteral("대한건설"), {QString()}, 10, QString()});
        ADD_FAILURE() << "added without a unique key";
    } catch (const qz::db::DbError &e) {
        EXPECT_TRUE(IsDateSerialKeyRefusal(e));
    }
    EXPECT_EQ(db.count(QStringLiteral("CarAcc")), 2);
}

} // namespace
