/*
 * Tests part records against a database from PartsFixture. It covers renumbering parts and
 * renaming classes, picking a part for a line, the register's orders and finds, stock as of a day,
 * the repair link that ties issued parts to a repair, and the start-up upgrade of older databases.
 * Changes run inside a qz::db::Transaction that the test commits itself. Cases that expect a
 * DbError leave the transaction uncommitted, and the query after them checks that nothing of the
 * change stayed. A second Connection with the same params acts as another PC holding an open
 * transaction.
 */
#include "PartsFixture.h"

#include "data/parts/PartStock.h"
#include "data/parts/RepairLink.h"
#include "platform/db/DbError.h"
#include "support/OlderDatabase.h"
#include "platform/db/key/StatementKey.h"

namespace {

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

using qz::test::kCar;
using qz::test::kCar2;

class PartRecordsTest : public qz::test::PartsFixture {
protected:
    // Every test starts with class 엔진 and part A-1, with size F-10 and the value 15000.
    void SetUp() override {
        PartsFixture::SetUp();
        makeClass(QStringLiteral("엔진"));
        makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 15000);
    }
    // Each row comes back as its fields joined by '|', as the expected lists show.
    QStringList rowsOf(const QString &sql) { return column(sql); }
};

// ChangePart takes the part's old code, an empty value and the new row. It returns false when no
// part has the old code.
TEST_F(PartRecordsTest, ANewNumberGoesIntoPurchasesAndIssuesInTheSameTransaction) {
    makePurchase(kDay, QStringLiteral("A-1"), 3);
    makeIssue(kDay, QStringLiteral("2026-03-10-00001"), QStringLiteral("A-1"), 1);
    PartRow p = *ReadPart(conn(), QStringLiteral("A-1"));

    // Only the name: purchases and issues keep their copies.
    p.name = QStringLiteral("오일필터 신형");
    {
        qz::db::Transaction t(conn());
        // A change of name alone leaves the SNAME copies in BupumOrder and BupumUse as they were.
        ASSERT_TRUE(ChangePart(conn(), QStringLiteral("A-1"), {}, p));
        t.commit();
    }
    EXPECT_EQ(rowsOf(QStringLiteral("select SCODE, SNAME from BupumOrder union all select SCODE, SNAME from BupumUse")),
              (QStringList{QStringLiteral("A-1|오일필터"), QStringLiteral("A-1|오일필터")}));

    // A number typed with blanks and small letters is compared as it is written.
    p.code = QStringLiteral("  a-1 ");
    {
        qz::db::Transaction t(conn());
        // "  a-1 " trimmed and put in upper case is A-1, so no row is rewritten and even the
        // earlier name change does not reach the copies.
        ASSERT_TRUE(ChangePart(conn(), QStringLiteral("A-1"), {}, p));
        t.commit();
    }
    EXPECT_EQ(rowsOf(QStringLiteral("select SCODE, SNAME from BupumOrder")), QStringList{QStringLiteral("A-1|오일필터")})
        << "the same number after trimming and upper case is no renumbering";

    p.code = QStringLiteral("b-7");
    p.size = QStringLiteral("F-12");
    {
        qz::db::Transaction t(conn());
        // A real renumbering rewrites code, name and size in both tables, so the copies now take
        // the new name from before as well.
        ASSERT_TRUE(ChangePart(conn(), QStringLiteral("A-1"), {}, p));
        t.commit();
    }
    EXPECT_EQ(rowsOf(QStringLiteral("select SCODE, SNAME, SSIZE from BupumOrder union all select SCODE, SNAME, SSIZE from BupumUse")),
              (QStringList{QStringLiteral("B-7|오일필터 신형|F-12"), QStringLiteral("B-7|오일필터 신형|F-12")}));

    // A number another part has: nothing of the change stays.
    makePart(QStringLiteral("C-1"), QStringLiteral("엔진"), QStringLiteral("점화플러그"));
    p.code = QStringLiteral("C-1");
    {
        qz::db::Transaction t(conn());
        // C-1 already belongs to a part, so ChangePart throws and the transaction is never
        // committed.
        EXPECT_THROW(ChangePart(conn(), QStringLiteral("B-7"), {}, p), qz::db::DbError);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("select SCODE from BupumOrder union all select SCODE from BupumUse")),
              (QStringList{QStringLiteral("B-7"), QStringLiteral("B-7")}));
    {
        qz::db::Transaction t(conn());
        // An old code that no part has gives false rather than an error.
        EXPECT_FALSE(ChangePart(conn(), QStringLiteral("GONE"), {}, p)) << "a part deleted meanwhile";
    }
}

// Renaming a class moves both of its parts to the new name. Renaming onto a class that already
// exists throws, and renaming a class that does not exist commits nothing.
TEST_F(PartRecordsTest, RenamingAClassRenamesItsParts) {
    makePart(QStringLiteral("A-2"), QStringLiteral("엔진"), QStringLiteral("점화플러그"));
    makeClass(QStringLiteral("제동"));
    {
        qz::db::Transaction t(conn());
        ASSERT_TRUE(ChangePartClass(conn(), QStringLiteral("엔진"), QStringLiteral("엔진부품")));
        t.commit();
    }
    EXPECT_EQ(ReadPartClassNames(conn()), (QStringList{QStringLiteral("엔진부품"), QStringLiteral("제동")}));
    EXPECT_EQ(app.count(QStringLiteral("Bupum"), QStringLiteral("SBUNRYU='엔진부품'")), 2);
    EXPECT_TRUE(IsPartClassInUse(conn(), QStringLiteral("엔진부품")));
    EXPECT_FALSE(IsPartClassInUse(conn(), QStringLiteral("제동")));
    {
        qz::db::Transaction t(conn());
        EXPECT_THROW(ChangePartClass(conn(), QStringLiteral("제동"), QStringLiteral("엔진부품")), qz::db::DbError);
    }
    EXPECT_FALSE(committed([&] { return ChangePartClass(conn(), QStringLiteral("없는분류"), QStringLiteral("새분류")); }));
}

// A-2 and A-3 share a name, so a lookup by that name alone is ambiguous. A picked code is used
// even when the typed name belongs to other parts. Without a code the trimmed name must match
// exactly one part. An unknown code or an unknown name each gives its own refusal.
TEST_F(PartRecordsTest, ALineTakesThePartPickedOrTheOnePartOfTheName) {
    makePart(QStringLiteral("A-2"), QStringLiteral("엔진"), QStringLiteral("점화플러그"));
    makePart(QStringLiteral("A-3"), QStringLiteral("엔진"), QStringLiteral("점화플러그"));
    QString refusal;
    // The number picked wins over a typed name.
    EXPECT_EQ(FindPickedPart(conn(), QStringLiteral("A-1"), QStringLiteral("점화플러그"), &refusal)->name, QStringLiteral("오일필터"));
    EXPECT_EQ(FindPickedPart(conn(), QString(), QStringLiteral(" 오일필터 "), &refusal)->code, QStringLiteral("A-1"));
    EXPECT_FALSE(FindPickedPart(conn(), QString(), QStringLiteral("점화플러그"), &refusal));
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("같은 이름의 부품이 여럿 있습니다."))) << refusal.toStdString();
    EXPECT_FALSE(FindPickedPart(conn(), QString(), QStringLiteral("와이퍼"), &refusal));
    EXPECT_EQ(refusal, PartNameNotRegistered());
    EXPECT_FALSE(FindPickedPart(conn(), QStringLiteral("Z-9"), QStringLiteral("오일필터"), &refusal));
    EXPECT_EQ(refusal, PartCodeNotRegistered());
}

// The register's list in each order its titles give, and its find in each field.
TEST_F(PartRecordsTest, TheRegisterListsInTheOrderChosenAndFindsInTheFieldChosen) {
    makeClass(QStringLiteral("제동"));
    makePart(QStringLiteral("B-2"), QStringLiteral("제동"), QStringLiteral("가스켓"), QStringLiteral("A-9"));
    makePart(QStringLiteral("C-3"), QStringLiteral("엔진"), QStringLiteral("벨트"), QStringLiteral("Z-1"));
    makePart(QStringLiteral("D-4"), QStringLiteral("제동"), QStringLiteral("벨트"), QStringLiteral("A-0"));
    // Each SCODE is trimmed before it is compared with the expected codes.
    const auto codes = [](const qz::db::Query &q) {
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, QStringLiteral("SCODE")).asText().trimmed();
        return out;
    };
    const auto list = [](std::initializer_list<const char *> codes) {
        QStringList out;
        for (const char *c : codes) out << QString::fromUtf8(c);
        return out;
    };

    struct OrderCase {
        PartListOrder order;
        QStringList codes;
    };
    // ByClass puts 엔진 before 제동 and then sorts by name: 벨트 before 오일필터, 가스켓 before 벨트. ByName puts
    // the two 벨트 parts in order of size, A-0 (D-4) before Z-1 (C-3).
    const OrderCase orders[] = {
        {PartListOrder::ByClass, list({"C-3", "A-1", "B-2", "D-4"})},    // class, then name
        {PartListOrder::ByNumber, list({"A-1", "B-2", "C-3", "D-4"})},
        {PartListOrder::ByName, list({"B-2", "D-4", "C-3", "A-1"})},     // name, then size
    };
    qz::db::Query parts(conn());
    for (const OrderCase &c : orders) {
        ReadPartList(parts, c.order);
        EXPECT_EQ(codes(parts), c.codes) << int(c.order);
        // The first row of each order must carry a known row version, which a later change needs.
        EXPECT_TRUE(qz::db::RowVersionAt(parts, 0).isKnown()) << "each row carries its state for a change";
    }

    struct FindCase {
        PartFindBy by;
        const char *typed;
        QStringList codes;
    };
    // The "9" in size A-9 is not found by name. A find by size on "-" matches all four parts in
    // order of size: A-0, A-9, F-10, Z-1. A "%" matches no part, so it is not treated as a
    // wildcard.
    const FindCase finds[] = {
        {PartFindBy::Name, "필터", list({"A-1"})},
        {PartFindBy::Name, "9", {}},                                     // a size, not a name
        {PartFindBy::Number, "B-", list({"B-2"})},
        {PartFindBy::Size, "-", list({"D-4", "B-2", "A-1", "C-3"})},      // by size
        {PartFindBy::Size, "%", {}},                                     // typed as itself
    };
    qz::db::Query found(conn());
    for (const FindCase &c : finds) {
        ReadPartFindList(found, c.by, QString::fromUtf8(c.typed));
        EXPECT_EQ(codes(found), c.codes) << c.typed;
    }
}

// B-1 opens with 10 and a proper stock of 4, and B-2 opens with 0 and a proper stock of 1. With
// the class filter, two rows are expected: A-1 drops out.
TEST_F(PartRecordsTest, StockCountsIssuesOnTheirRepairsDay) {
    makeClass(QStringLiteral("제동"));
    makePart(QStringLiteral("B-1"), QStringLiteral("제동"), QStringLiteral("브레이크 패드"), {}, 0, {}, 10, 4);
    makePart(QStringLiteral("B-2"), QStringLiteral("제동"), QStringLiteral("브레이크 오일"), {}, 0, {}, 0, 1);
    makePurchase(QStringLiteral("2026-03-01"), QStringLiteral("B-1"), 5);
    makePurchase(QStringLiteral("2026-03-20"), QStringLiteral("B-1"), 100);
    makeRepair(QStringLiteral("2026-03-05"), kCar, QStringLiteral("2026-03-05-00001"));
    // Issued later than its repair: it counts on the repair's day.
    makeIssue(QStringLiteral("2026-03-25"), QStringLiteral("2026-03-05-00001"), QStringLiteral("B-1"), 11);
    // Parts of a deleted repair never count.
    makeIssue(QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02-00001"), QStringLiteral("B-1"), 7);

    const auto of = [](const QList<PartStock> &rows, const QString &code) {
        for (const PartStock &s : rows)
            if (s.code == code) return s;
        return PartStock{};
    };
    QList<PartStock> rows = StockAsOf(conn(), QStringLiteral("2026-02-28"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(of(rows, QStringLiteral("B-1")).stock(), 10) << "before every movement: the opening stock";
    EXPECT_EQ(of(rows, QStringLiteral("B-1")).received(), 10);
    EXPECT_EQ(of(rows, QStringLiteral("B-1")).issued, 0);

    // As of kDay B-1 has received 15, the opening 10 plus 5 bought on 03-01, and the 100 bought on
    // 03-20 is not counted. Its issued 11 counts because its repair is on 03-05, even though the
    // issue is dated 03-25. The 7 under 2026-03-02-00001, which has no repair row, never counts.
    // So 15 - 11 leaves 4.
    rows = StockAsOf(conn(), kDay, QStringLiteral("제동"));
    ASSERT_EQ(rows.size(), 2) << "one class";
    const PartStock pads = of(rows, QStringLiteral("B-1"));
    EXPECT_EQ(pads.received(), 15);
    EXPECT_EQ(pads.issued, 11);
    EXPECT_EQ(pads.stock(), 4);
    const struct {
        StockFilter filter;
        bool pads, oil;
    } filters[] = {
        {StockFilter::All, true, true},
        {StockFilter::Short, false, true},        // 0 left is short
        {StockFilter::InStock, true, false},
        {StockFilter::BelowProper, false, true},  // 4 of a proper 4 is enough
    };
    // Short takes B-2 with 0 left, InStock takes B-1 with 4 left, and BelowProper takes B-2 (0 <
    // 1) but not B-1 (4 of 4).
    for (const auto &f : filters) {
        EXPECT_EQ(StockPasses(pads, f.filter), f.pads) << int(f.filter);
        EXPECT_EQ(StockPasses(of(rows, QStringLiteral("B-2")), f.filter), f.oil) << int(f.filter);
    }
}

// ---- the repair's parts link ----

class RepairLinkTest : public PartRecordsTest {
protected:
    // Each link call runs in its own transaction and commits it before returning.
    RepairForIssue link(qint64 fixId, const QString &day) {
        qz::db::Transaction t(conn());
        const RepairForIssue r = ChangeRepairLinkForIssue(conn(), fixId, day);
        t.commit();
        return r;
    }
    QString linkOf(qint64 fixId) { return app.scalar(QStringLiteral("select ID from CarFix where FIXID=%1").arg(fixId)); }
};

// A link is the day and a five-digit serial, e.g. kDay + "-00001". A repair that already has a
// link of that day keeps it. A new serial goes above the highest serial among the issued parts, so
// 7 gives 8. A repair that no longer exists gives found false.
TEST_F(RepairLinkTest, NewLinksGoAboveEveryLinkOfTheDayInRepairsAndIssuedParts) {
    const qint64 first = makeRepair(kDay, kCar);
    const qint64 second = makeRepair(kDay, kCar2);
    RepairForIssue r = link(first, kDay);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.link, kDay + QStringLiteral("-00001"));
    EXPECT_EQ(r.carNo, kCar) << "the vehicle of the repair row";
    EXPECT_EQ(linkOf(first), r.link);
    EXPECT_EQ(link(first, kDay).link, r.link) << "a repair with a link of the day keeps it";

    // Parts left by a deleted repair hold serial 7: the next link is above them.
    makeIssue(kDay, kDay + QStringLiteral("-00007"), QStringLiteral("A-1"), 1);
    EXPECT_EQ(link(second, kDay).link, kDay + QStringLiteral("-00008"));

    EXPECT_FALSE(link(9999, kDay).found) << "a repair deleted meanwhile";
}

// The issue day differs from the repair's link day, so the link moves to kOtherDay with the serial
// after 00004, which is 00005, and moved is set. Both issued parts take the new link, but each
// keeps its own WORKDAY.
TEST_F(RepairLinkTest, AnIssueDateOfAnotherDayMovesTheLinkWithItsParts) {
    const qint64 id = makeRepair(kDay, kCar, kDay + QStringLiteral("-00003"));
    makeIssue(kDay, kDay + QStringLiteral("-00003"), QStringLiteral("A-1"), 1);
    makeIssue(QStringLiteral("2026-03-09"), kDay + QStringLiteral("-00003"), QStringLiteral("A-1"), 2);
    makeRepair(kOtherDay, kCar2, kOtherDay + QStringLiteral("-00004"));
    const RepairForIssue r = link(id, kOtherDay);
    EXPECT_TRUE(r.moved);
    EXPECT_EQ(r.link, kOtherDay + QStringLiteral("-00005"));
    EXPECT_EQ(linkOf(id), r.link);
    EXPECT_EQ(rowsOf(QStringLiteral("select ID, WORKDAY from BupumUse order by USEID")),
              (QStringList{r.link + u'|' + kDay, r.link + QStringLiteral("|2026-03-09")}))
        << "every part goes with the link; their own dates stay";
}

// A link already set by another PC is taken as it is. The other repair cannot take 00002 as well,
// so it gets the next serial, 00003.
TEST_F(RepairLinkTest, ALinkSetMeanwhileByAnotherPcIsTakenAndOneLinkNeverServesTwoRepairs) {
    const qint64 id = makeRepair(kDay, kCar);
    const qint64 other = makeRepair(kDay, kCar2);
    // Another PC gave the repair its link after this PC read the list.
    exec(QStringLiteral("update CarFix set ID=:P1 where FIXID=%1").arg(id), {kDay + QStringLiteral("-00002")});
    EXPECT_EQ(link(id, kDay).link, kDay + QStringLiteral("-00002"));
    // The unique index refuses a second repair on the same link.
    EXPECT_THROW(exec(QStringLiteral("update CarFix set ID=:P1 where FIXID=%1").arg(other), {kDay + QStringLiteral("-00002")}),
                 qz::db::DbError);
    EXPECT_EQ(link(other, kDay).link, kDay + QStringLiteral("-00003"));
}

// The other connection holds 00001 in a transaction not yet committed. This PC still gets 00002,
// and once the other PC commits, its repair keeps 00001.
TEST_F(RepairLinkTest, TwoPcsDrawingTheSameLinkEachGetTheirOwn) {
    const qint64 mine = makeRepair(kDay, kCar);
    const qint64 theirs = makeRepair(kDay, kCar2);
    // The other PC gave its repair the day's first link and has not committed yet.
    qz::db::Connection other;
    other.setParams(conn().params());
    other.connect();
    other.startTransaction();
    {
        qz::db::Query q(other, qz::db::kStatementKey, QStringLiteral("update CarFix set ID=:ID where FIXID=:F"));
        q.bind(QStringLiteral("ID"), kDay + QStringLiteral("-00001")).bindInt(QStringLiteral("F"), theirs);
        q.exec();
    }
    EXPECT_EQ(link(mine, kDay).link, kDay + QStringLiteral("-00002"));
    other.commit();
    EXPECT_EQ(linkOf(theirs), kDay + QStringLiteral("-00001"));
    other.disconnect();
}

// ---- the start-up upgrade ----

class PartsUpgradeTest : public PartRecordsTest {};

// The index and BUPUMUSE are put back to an older form: a plain index on CARFIX(ID) and a CARNO of
// VARCH20. Four repairs are set up: three share one link and one has a blank link. After the
// upgrade the first repair keeps the link, and the one with another vehicle moves to 00002 with
// its own vehicle's parts. The other repair of the same vehicle and the blank link both become
// NULL. One Information notice names the shared link.
TEST_F(PartsUpgradeTest, OlderDatabasesGetWideVehiclesNullLinksAndOneRepairPerLink) {
    // As an older database has it: a narrow vehicle column and a plain index on the links.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP INDEX CARFIX_PARTSLINK"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE INDEX CARFIX_ID ON CARFIX (ID)"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP TABLE BUPUMUSE"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "CREATE TABLE BUPUMUSE (USEID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, WORKDAY VARCH10, ID VARCH20, "
        "SBUNRYU VARCH30, SCODE VARCH20, SNAME VARCH30, SSIZE VARCH20, SNUM INTEGER, SDANGA CURRENCY15, SKEUM CURRENCY15, "
        "CARNO VARCH20, USERNO VARCH20)"));
    const QString shared = kDay + QStringLiteral("-00001");
    const qint64 keeper = makeRepair(kDay, kCar, shared);
    const qint64 second = makeRepair(kDay, kCar2, shared);
    const qint64 sameCar = makeRepair(kDay, kCar, shared);
    const qint64 blank = makeRepair(kDay, kCar, QStringLiteral("  "));
    makeIssue(kDay, shared, QStringLiteral("A-1"), 1, kCar);
    makeIssue(kDay, shared, QStringLiteral("A-1"), 2, kCar2);

    const UpgradeResult r = qz::test::upgradeFromScratch(conn());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0].kind, UpgradeNoticeKind::Information);
    EXPECT_TRUE(r.notices[0].text.contains(shared)) << r.notices[0].text.toStdString();
    const QString moved = kDay + QStringLiteral("-00002");
    EXPECT_EQ(rowsOf(QStringLiteral("select FIXID, coalesce(ID, 'NULL') from CarFix order by FIXID")),
              (QStringList{QStringLiteral("%1|%2").arg(keeper).arg(shared), QStringLiteral("%1|%2").arg(second).arg(moved),
                           QStringLiteral("%1|NULL").arg(sameCar), QStringLiteral("%1|NULL").arg(blank)}));
    EXPECT_EQ(rowsOf(QStringLiteral("select ID, SNUM from BupumUse order by USEID")),
              (QStringList{shared + QStringLiteral("|1"), moved + QStringLiteral("|2")}))
        << "the second repair takes the parts of its own vehicle";
    // The blank link is now NULL, and setting it to the shared link is refused, so each link now
    // serves only one repair.
    EXPECT_THROW(exec(QStringLiteral("update CarFix set ID=:P1 where FIXID=%1").arg(blank), {shared}), qz::db::DbError);

    // Vehicle numbers as wide as the register's.
    const QString longCar = QStringLiteral("서울특별시12가3456789");   // 26 bytes
    // A 26-byte vehicle number fits now, which shows the CARNO column was widened.
    EXPECT_NO_THROW(makeIssue(kDay, shared, QStringLiteral("A-1"), 1, longCar));

    // A second run finds nothing to do.
    const UpgradeResult again = qz::test::upgradeFromScratch(conn());
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.notices.isEmpty());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

} // namespace
