/*
 * Tests the partner payments window (TFmCarYong) against a real database through the ledger-window
 * fixture. The tests cover the start-up upgrade that creates the CARYONG table with three indexes,
 * and show that a failed creation rolls everything back. They also cover picking a partner from
 * the lookup, its balance and dispatch rows, and refusing a partner that is not registered. SetUp
 * logs in and registers kPartner before each test. The helpers below drive the window's edits and
 * read the engine's system tables.
 */
#include "AccountsFixture.h"
#include "AccountsWindows.h"

#include "accounts/FmCarYong.h"
#include "data/accounts/Ledger.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>

using qz::test::addMile;
using qz::test::addPayment;
using qz::ui::MessageBox;

namespace {

// Registered in SetUp, so every test can pick it, search it and save payments against it without
// further setup.
const QString kPartner = QStringLiteral("협력중기");

class FmCarYongTest : public qz::test::LedgerWindowFixture<TFmCarYong> {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makePartner(kPartner, QStringLiteral("2026-01-02-00001"));
    }

    // Typed text must open the lookup list, and Return takes its current row. The assertion only
    // returns from this helper, so a closed list stops the rest of the pick, not the test.
    void pick(const QString &typed) {
        enter(w->EdCarNo, typed);
        ASSERT_TRUE(w->PartnerLookup->isOpen()) << typed.toStdString();
        QTest::keyClick(w->PartnerLookup->grid()->view(), Qt::Key_Return);
    }
    // Fills date, amount and client, then clicks the given button, so the same helper drives both
    // add (btnASave) and edit (BtnESave). retype replaces the edit's text, so the empty default
    // clears the client.
    void save(QPushButton *button, const QString &day, qint64 amount, const QString &client = {}) {
        qz::test::typeDate(w->DeWorkDay, day);
        type(w->cePayKeum, QString::number(amount));
        retype(w->EdEnterName, client);
        click(button);
    }
    // Counts the relation rows named CARYONG, so the result is 0 or 1.
    int tables() { return app.scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME='CARYONG'")).toInt(); }
    // Index names come trimmed and ordered by name, with " unique" added where the unique flag is
    // 1, so the list compares directly with kIndexes.
    QStringList indexes() {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select trim(RDB$INDEX_NAME), RDB$UNIQUE_FLAG from RDB$INDICES "
                                               "where RDB$RELATION_NAME='CARYONG' order by 1"));
        q.open();
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.at(r, 0).asText() + (q.at(r, 1).asInt() == 1 ? QStringLiteral(" unique") : QString());
        return out;
    }
    // Lets the upgrade tests start from a database without the table.
    void dropTable() {
        conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table CARYONG"));
        ASSERT_EQ(tables(), 0);
    }

};

// Kept in name order to match indexes(); only the run id index is unique.
const QStringList kIndexes{QStringLiteral("CARYONG_CARNO"), QStringLiteral("CARYONG_RUNID unique"),
                           QStringLiteral("CARYONG_WORKDAY")};

TEST_F(FmCarYongTest, TheStartUpMakesTheMissingTableOnceAndTheWindowWritesToIt) {
    dropTable();
    const UpgradeResult upgraded = qz::test::upgradeFromScratch(conn());
    ASSERT_TRUE(upgraded.ok) << upgraded.message.toStdString();
    EXPECT_TRUE(upgraded.notices.isEmpty());
    open();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(tables(), 1);
    EXPECT_EQ(indexes(), kIndexes);
    // Its client name as wide as the other ledgers', the unused amount defaulting to 0.
    EXPECT_EQ(app.scalar(QStringLiteral("select F.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
                                        "F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME='CARYONG' and "
                                        "R.RDB$FIELD_NAME='ENTERNAME'")),
              QStringLiteral("80"));
    // A save before any search is refused with a message, which the clear below drops before the
    // checked save.
    save(w->btnASave, QStringLiteral("2024-03-05"), 10);   // refused: no search yet
    w->EdCarNo->setText(kPartner);
    click(w->BtnSearch);
    MessageBox::Script::clear();
    save(w->btnASave, QStringLiteral("2024-03-05"), 700);
    EXPECT_TRUE(shown().isEmpty());
    // The window never fills UnPayKeum, so the stored 0 comes from the column default.
    EXPECT_EQ(app.scalar(QStringLiteral("select UnPayKeum from CARYONG")), QStringLiteral("0"));
    // The window is deleted so that open() builds a fresh one after the second upgrade.
    delete w.data();

    // Another start, on the table that now holds a payment: nothing made, nothing lost.
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    open();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(indexes(), kIndexes);
    EXPECT_EQ(app.count(QStringLiteral("CARYONG")), 1);
}

// CarSupply already holds an index named CARYONG_RUNID, so the table's unique index cannot be
// made. The step's message must name step 10, no CARYONG may remain, the schema version stays 9
// and no transaction is left open.
TEST_F(FmCarYongTest, AFailureToMakeTheTableStopsTheStartAndLeavesNothingHalfMade) {
    dropTable();
    // An index of that name already stands elsewhere: the third statement fails.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create unique index CARYONG_RUNID on CarSupply (Bigo)"));
    const UpgradeResult r = qz::test::upgradeFromScratch(conn());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("10단계: 협력사 지급 테이블(CARYONG) 만들기"))) << r.message.toStdString();
    EXPECT_EQ(tables(), 0);
    EXPECT_EQ(ReadSchemaVersion(conn()).version, 9);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(FmCarYongTest, APartnerIsPickedPaidAndItsBalanceAndDispatchRowsShown) {
    makePartner(QStringLiteral("다른협력"), QStringLiteral("2026-01-02-00002"));
    // Only the two kPartner rows count toward the balance: 3000 + 2000 = 5000. The other partner's
    // row and the row with no partner add nothing.
    addMile(conn(), {.day = QStringLiteral("2024-05-01"), .payable = 3000, .detail = QStringLiteral("둘째"), .partner = kPartner});
    addMile(conn(), {.day = QStringLiteral("2019-01-01"), .payable = 2000, .detail = QStringLiteral("첫째"), .partner = kPartner});
    addMile(conn(), {.payable = 9000, .partner = QStringLiteral("다른협력")});
    addMile(conn(), {.payable = 500});
    // A payment from 2018 still lowers the balance, because the balance spans all dates: 5000 -
    // 1500 = 3500.
    addPayment(conn(), QStringLiteral("CARYONG"), QStringLiteral("2018-02-01-00001"), kPartner, 1500);
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("지급 현황(협력사)"));
    // The VAT box, supply total button and combo of the shared ledger stay hidden here.
    EXPECT_FALSE(w->cbVat->isVisible());
    EXPECT_FALSE(w->btnSupplyTot->isVisible());
    EXPECT_FALSE(w->ComboBox1->isVisible());
    // Searching before any pick gives a single message and loads nothing.
    click(w->BtnSearch);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("협력사를 불러오세요")});

    pick(QStringLiteral("협력중"));
    EXPECT_EQ(w->EdCarNo->text(), kPartner);
    EXPECT_TRUE(w->QyCarFix.isOpen());
    EXPECT_EQ(w->ceUnPayKeum->value(), 5000 - 1500);   // never with tax, all dates
    // Oldest first: the 2019 row comes before the 2024 row, even though it was added second.
    ASSERT_EQ(w->DBGridEh1->rowCount(), 2);             // every row of the partner, oldest first
    EXPECT_EQ(w->DBGridEh1->model()->field(0, QStringLiteral("JOBDETAIL")).asText(), QStringLiteral("첫째"));
    EXPECT_EQ(w->DBGridEh1->model()->field(1, QStringLiteral("JOBDETAIL")).asText(), QStringLiteral("둘째"));

    // The run id is built from the work day plus a five-digit sequence, 00001 being that day's
    // first entry. The balance then drops to 3500 - 1000 = 2500.
    save(w->btnASave, QStringLiteral("2024-03-05"), 1000, QStringLiteral("대한건설"));
    EXPECT_EQ(app.scalar(QStringLiteral("select Run_ID || ' ' || CarNo || ' ' || EnterName from CARYONG where PayKeum=1000")),
              QStringLiteral("2024-03-05-00001 협력중기 대한건설"));
    EXPECT_EQ(w->ceUnPayKeum->value(), 2500);

    // The balance's Up and Down go around the client name.
    w->ceUnPayKeum->setFocus();
    QTest::keyClick(w->ceUnPayKeum, Qt::Key_Up);
    EXPECT_TRUE(w->EdEnterName->hasFocus());
    w->ceUnPayKeum->setFocus();
    QTest::keyClick(w->ceUnPayKeum, Qt::Key_Down);
    EXPECT_TRUE(w->edBiGo->hasFocus());
    // The only message is still the one from the search before the pick; the save and the key
    // moves added none.
    EXPECT_TRUE(shown().size() == 1);
}

// An unknown party gets the same message from both add and edit saves, and no row is written.
TEST_F(FmCarYongTest, APartnerOutsideTheRegisterIsRefusedAtSave) {
    open();
    w->EdCarNo->setText(QStringLiteral("없는협력사"));
    click(w->BtnSearch);
    save(w->btnASave, QStringLiteral("2024-03-05"), 10);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("해당 협력사가 등록되지 않았습니다. 등록하여 사용하십시오.")});
    EXPECT_EQ(app.count(QStringLiteral("CARYONG")), 0);
    // Cleared so that the check below sees only the edit save's message.
    MessageBox::Script::clear();
    save(w->BtnESave, QStringLiteral("2024-03-05"), 10);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("해당 협력사가 등록되지 않았습니다. 등록하여 사용하십시오.")});
}

} // namespace
