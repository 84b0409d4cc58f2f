/*
 * Checks the upgrade that gives each ledger table's RUN_ID a unique index, and checks that names a
 * ledger hands out cannot alter the statements run on it. Each LedgerKeys test starts from a fresh
 * TempDb and breaks a key by raw SQL. It then runs qz::test::upgradeFromScratch or UpgradeDatabase
 * and reads the result's notices, ran and waiting steps. Finally it adds an entry through
 * AddLedgerEntry inside qz::test::committed. An entry key is the date followed by a serial, so the
 * entry after 2024-03-05-00001 is 2024-03-05-00002.
 */
#include "AccountsFixture.h"

#include "data/accounts/Ledger.h"
#include "platform/ui/MessageBox.h"
#include "records/DateSerialKey.h"
#include "support/Committed.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using qz::test::addCollection;
using qz::ui::MessageBox;

namespace {

class LedgerKeys : public ::testing::Test {
protected:
    // True when CarAcc, the table the collections ledger adds into in these tests, has a unique
    // index on RUN_ID.
    bool unique() { return HasUniqueKeyIndex(db.conn(), QStringLiteral("CarAcc"), QStringLiteral("RUN_ID")); }

    qz::test::TempDb db;
    // Lives for the whole test. The tests end by checking that MessageBox::Script::shown() is
    // empty, so no upgrade step raised a message box.
    MessageBox::Script script;
};

// Each case confirms a new database has the key, removes it the way an older ledger lacked it, and
// then runs the upgrade twice: the first run must restore the key and the second must leave it as
// it is.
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
        db.conn().executeRaw(qz::db::kStatementKey, QString::fromLatin1(c.dropped));
        ASSERT_FALSE(HasUniqueKeyIndex(db.conn(), table, QStringLiteral("RUN_ID")));
        EXPECT_TRUE(qz::test::upgradeFromScratch(db.conn()).ok);
        EXPECT_TRUE(HasUniqueKeyIndex(db.conn(), table, QStringLiteral("RUN_ID")));
        EXPECT_TRUE(qz::test::upgradeFromScratch(db.conn()).ok);
        // The catalogue holds unquoted table names in upper case, hence toUpper. A count of 2
        // would mean the second upgrade built a second unique index beside the first.
        EXPECT_EQ(db.count(QStringLiteral("RDB$INDICES"),
                           QStringLiteral("RDB$RELATION_NAME='%1' and RDB$UNIQUE_FLAG=1").arg(table.toUpper())),
                  1);
    }
    // A database without the partner table gets it, its key unique from the start.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table CARYONG"));
    // Dropping CARYONG makes the upgrade create it afresh. No notice and no message box means
    // nothing needed repair.
    const UpgradeResult r = qz::test::upgradeFromScratch(db.conn());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_TRUE(HasUniqueKeyIndex(db.conn(), QStringLiteral("CARYONG"), QStringLiteral("RUN_ID")));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

// The plain index already holds the name CARACC_RUNID, so the upgrade must not count it as the
// unique key. With a single row nothing blocks the unique index, so no notice follows.
TEST_F(LedgerKeys, APlainIndexUnderTheKeysNameDoesNotPassForRepeatedKeys) {
    // An older ledger whose key is indexed, but not as unique, under the name a new
    // unique index would take; no key repeats.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CarAcc drop constraint PK_CARACC"));
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create index CARACC_RUNID on CarAcc (RUN_ID)"));
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("대한건설"), 100);
    const UpgradeResult r = qz::test::upgradeFromScratch(db.conn());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_TRUE(unique());
    const LedgerEntry entry{QStringLiteral("2024-03-05"), QStringLiteral("대한건설"), {QString()}, 10, QString()};
    // One row exists for 2024-03-05 with serial 00001, so the new entry takes 00002. committed
    // runs the add, commits it and returns the key.
    EXPECT_EQ(qz::test::committed(db.conn(), [&] { return AddLedgerEntry(db.conn(), CollectionsLedger(), entry); }),
              QStringLiteral("2024-03-05-00002"));
}

// Two CarAcc rows share 2024-03-05-00001, so no unique index can be built. The upgrade still
// reports ok with one Warning notice, and the schema version reaches the current one while steps
// 12 and 24 are recorded as waiting. Adding stays refused until the duplicate is removed by hand.
TEST_F(LedgerKeys, RepeatedKeysAreReportedAndAddingStaysRefused) {
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CarAcc drop constraint PK_CARACC"));
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("대한건설"), 100);
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("민국중기"), 200);
    const QString told = QStringLiteral("CarAcc 테이블의 일련번호(RUN_ID)가 겹치는 자료가 있어 고유 색인을 만들 수 없습니다.\r"
                                        "겹치는 자료를 정리하기 전에는 이 장부에 자료를 추가할 수 없습니다.");
    // The start goes on; the step waits, and says so at every start until it is done.
    for (int start = 0; start < 2; ++start) {
        // The second pass runs UpgradeDatabase on the already upgraded database. It shows that the
        // waiting steps are retried and the warning repeated at a later start, not only at the
        // first.
        const UpgradeResult r = start == 0 ? qz::test::upgradeFromScratch(db.conn()) : UpgradeDatabase(db.conn());
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        ASSERT_EQ(r.notices.size(), 1);
        EXPECT_EQ(r.notices[0].kind, UpgradeNoticeKind::Warning);
        EXPECT_EQ(r.notices[0].text, told);
        EXPECT_EQ(ReadSchemaVersion(db.conn()).version, CurrentSchemaVersion());
        // The step that makes the key the ledger's primary key waits for it too.
        EXPECT_EQ(ReadSchemaVersion(db.conn()).waiting, (QList<int>{12, 24}));
        // A step that cannot run must not leave its transaction open for the code that follows the
        // upgrade.
        EXPECT_FALSE(db.conn().inTransaction());
    }
    // The other ledgers got theirs meanwhile.
    EXPECT_TRUE(HasUniqueKeyIndex(db.conn(), QStringLiteral("CarSupply"), QStringLiteral("RUN_ID")));
    const LedgerEntry entry{QStringLiteral("2024-03-05"), QStringLiteral("대한건설"), {QString()}, 10, QString()};
    try {
        // Without a unique key AddLedgerEntry must throw a DbError for which isDateKeyRefusal is
        // true, rather than hand out a serial two rows already share. The row count staying at 2
        // shows nothing was written.
        qz::test::committed(db.conn(), [&] { return AddLedgerEntry(db.conn(), CollectionsLedger(), entry); });
        ADD_FAILURE() << "added without a unique key";
    } catch (const qz::db::DbError &e) {
        EXPECT_TRUE(e.isDateKeyRefusal());
    }
    EXPECT_EQ(db.count(QStringLiteral("CarAcc")), 2);

    // Resolved by hand: the next start makes the index, and adding works again.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarAcc where CarNo='민국중기'"));
    const UpgradeResult r = UpgradeDatabase(db.conn());
    // Only the two waiting steps run, because the others already ran at the earlier starts.
    EXPECT_EQ(r.ran, (QList<int>{12, 24}));
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_TRUE(ReadSchemaVersion(db.conn()).waiting.isEmpty());
    EXPECT_TRUE(unique());
    EXPECT_EQ(qz::test::committed(db.conn(), [&] { return AddLedgerEntry(db.conn(), CollectionsLedger(), entry); }),
              QStringLiteral("2024-03-05-00002"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

// A ledger window reads its ledger's names and balance statement; writing into the
// characters of what it was handed, through a const_cast, leaves what the data library
// runs as it was made.
TEST(LedgerNames, WhatALedgerHandsOutCannotChangeWhatItsStatementsRun) {
    qz::test::TempDb db;
    qz::test::addMile(db.conn(), {.billed = 1000, .vat = 100});
    addCollection(db.conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("대한건설"), 300);
    // Characters made at run time, as the ledgers' statements are, so that they can be written.
    const auto made = [](const char *text) { return QString::fromUtf8(text); };
    const LedgerTable ledger(qz::db::kStatementKey, made("CarAcc"), made("SuKeum"), {made("CustNo")}, 50,
                             made("EnterName"), QString());
    const LedgerOwed owed(qz::db::kStatementKey, CollectionsOwed().sql(), made("RKeum"), made("Vat_Keum"));
    const auto overwrite = [](const QString &text, const QString &with) {
        // Writes as many characters of with as text holds, the smaller of the two sizes, so it
        // never writes past text's end. "CustNo" becomes "IDstNo", while "USERID" replaces all of
        // "CarAcc".
        std::copy_n(with.constData(), std::min(text.size(), with.size()), const_cast<QChar *>(text.constData()));
    };
    // Returns zeros. leftJustified pads it to the balance statement's length so the overwrite
    // replaces that statement whole.
    const QString purge = QStringLiteral("select 0 as RKeum, 0 as Vat_Keum from RDB$DATABASE where :NAME = ''");
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"the table", [&] { overwrite(ledger.table(), QStringLiteral("USERID")); }},
        {"the amount column", [&] { overwrite(ledger.amountColumn(), QStringLiteral("PASSWD")); }},
        {"a text column", [&] { overwrite(ledger.textColumns().at(0), QStringLiteral("ID")); }},
        {"the dispatch rows' party column", [&] { overwrite(ledger.salesPartyColumn(), QStringLiteral("JobDetail")); }},
        {"the balance statement", [&] { overwrite(owed.sql(), purge.leftJustified(owed.sql().size())); }},
        {"the owed column", [&] { overwrite(owed.amount(), QStringLiteral("VAT_K")); }},
        {"the tax column", [&] { overwrite(owed.vat(), QStringLiteral("RKEUM")); }},
    };
    // The changes pile up, each on top of the ones before. After each one the balance must still
    // be 1000 billed plus 100 tax less the 300 collected, which is 800. The party must still have
    // its one dispatch row, and every getter must still read its original text.
    for (const auto &[way, change] : ways) {
        SCOPED_TRACE(way);
        change();
        EXPECT_EQ(ReadLedgerBalance(db.conn(), ledger, owed, QStringLiteral("대한건설"), true), 800);
        qz::db::Query sales(db.conn());
        ReadSalesList(sales, ledger, QStringLiteral("대한건설"));
        EXPECT_EQ(sales.rowCount(), 1);
        EXPECT_EQ(QStringList({ledger.table(), ledger.amountColumn(), ledger.textColumns().join(u','),
                               ledger.salesPartyColumn(), owed.amount(), owed.vat()}),
                  QStringList({u"CarAcc"_s, u"SuKeum"_s, u"CustNo"_s, u"EnterName"_s, u"RKeum"_s, u"Vat_Keum"_s}));
        EXPECT_EQ(owed.sql(), CollectionsOwed().sql());
    }
}

} // namespace
