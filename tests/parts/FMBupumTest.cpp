/*
 * Drives the parts-issue window TFMBupum against a temporary database built by PartsFixture, which
 * SetUp fills with two vehicles, two part classes and two parts. The open helper builds the window
 * for one CarFix row the way the repair window does, and issue fills the class, part and quantity
 * fields and then presses save. Results are read back by SQL on BupumUse and CarFix, and through
 * the MessageBox script, which records each message shown until it is cleared. Where a save must
 * meet another PC's work, a second connection on the same database file holds an uncommitted
 * change while the window saves. RepairPartsTest adds the main window, so the repair window opens
 * the issue window modally.
 */
#include "PartsFixture.h"

#include "fleet/FmCarFix.h"
#include "parts/FMBupum.h"
#include "parts/PartLine.h"
#include "data/parts/PartValues.h"
#include "data/parts/RepairLink.h"
#include "platform/db/Query.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MoneyEdit.h"
#include "shell/FmMain.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/TempDb.h"
#include "support/Opened.h"
#include "support/MainEntry.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <QSignalSpy>

namespace {

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

using qz::test::kCar;
using qz::test::kCar2;

// Keeps the window under test in w. open overwrites w, so a test that reopens deletes the earlier
// window first.
class FMBupumTest : public qz::test::PartsFixture {
protected:
    // The filter goes under 엔진 at 15000 and the pads under 제동 at 30000. A search for 필터 limited to
    // 제동 therefore finds nothing, which the first test relies on.
    void SetUp() override {
        PartsFixture::SetUp();
        makeCar(kCar, QStringLiteral("크레인"));
        makeCar(kCar2, QStringLiteral("굴삭기"));
        makeClass(QStringLiteral("엔진"));
        makeClass(QStringLiteral("제동"));
        makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 15000);
        makePart(QStringLiteral("B-1"), QStringLiteral("제동"), QStringLiteral("브레이크 패드"), QStringLiteral("P-2"), 30000);
    }
    // The window as the repair window opens it for a repair row.
    TFMBupum *open(qint64 fixId, const QString &workDay = kDay) {
        // coalesce turns a null link into an empty string, so a repair that has no link yet opens
        // the window with an empty link.
        const QString link = app.scalar(QStringLiteral("select coalesce(ID, '') from CarFix where FIXID=%1").arg(fixId));
        // The IssueTarget carries what the repair window passes on: the repair's FIXID, its
        // current link, the day to start on, and a number to display.
        w = showWindow(new TFMBupum(IssueTarget{fixId, link, workDay, QStringLiteral("보이는 번호")}));
        return w;
    }
    // A part picked by name with its quantity, then "추가저장(&S)".
    void issue(const QString &name, const QString &quantity, const QString &cls = PartLine::AllClasses()) {
        // The class is chosen first because a search with no class is refused. The default class
        // covers every part.
        chooseClass(w->CbHighClass, cls);
        pick(w->Line()->partList(), name);
        type(w->EdNum, quantity);
        // Each save adds one BupumUse row. The first save for a repair also writes the repair's
        // link.
        click(w->BtnSave);
    }
    QStringList issued() {
        // column joins each row's fields with '|' and lists the oldest USEID first, so an expected
        // row reads WORKDAY|ID|class|code|name|size|qty|price|amount|car|user.
        return column(QStringLiteral("select WORKDAY, ID, SBUNRYU, SCODE, SNAME, SSIZE, SNUM, SDANGA, SKEUM, CARNO, USERNO "
                                     "from BupumUse order by USEID"));
    }
    // The result is empty when the repair has no link. A link is the day plus a per-day counter,
    // for example kDay-00001.
    QString linkOf(qint64 fixId) { return app.scalar(QStringLiteral("select ID from CarFix where FIXID=%1").arg(fixId)); }
    TFMBupum *w = nullptr;
};

// A new repair has no link until its first part is saved, which draws kDay-00001 and writes it to
// CarFix and BupumUse together.
TEST_F(FMBupumTest, TheFirstPartGivesTheRepairItsLinkAndTheRepairsVehicle) {
    const qint64 repair = makeRepair(kDay, kCar);
    open(repair);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("부품출고"));
    EXPECT_TRUE(w->EdJubsuID->text().isEmpty());
    EXPECT_EQ(w->ceKeumHap->text(), QStringLiteral("0"));
    EXPECT_EQ(w->DeWorkDay->dateText(), kDay);

    // The search needs a class first.
    w->CbHighClass->choose(-1);
    // With no class chosen, Return in the part field refuses the search and moves focus to the
    // class box.
    type(w->EdBupum, QStringLiteral("필터"));
    QTest::keyClick(w->EdBupum, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("분류명을 선택하세요")});
    EXPECT_TRUE(w->CbHighClass->hasFocus());
    // The script keeps every message until it is cleared, so each check starts from an empty list.
    MessageBox::Script::clear();
    // Under 제동 only the pads exist, so the filter search finds nothing and the message quotes the
    // typed text.
    chooseClass(w->CbHighClass, QStringLiteral("제동"));
    type(w->EdBupum, QStringLiteral("필터"));
    QTest::keyClick(w->EdBupum, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("\"필터\"로 시작하는 부품명이 없습니다.\r\r부품관리->부품등록 메뉴로 가서 부품등록 후 "
                                                  "이용하십시오.")});
    MessageBox::Script::clear();

    // The spy counts tablesChanged signals. A single signal naming both tables shows the issue and
    // the link went in one commit.
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    issue(QStringLiteral("필터"), QStringLiteral("2"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    const QString link = kDay + QStringLiteral("-00001");
    EXPECT_EQ(linkOf(repair), link);
    EXPECT_EQ(w->EdJubsuID->text(), link);
    // 2 filters at 15000 make 30000. The vehicle comes from the repair row and the user is KIM.
    EXPECT_EQ(issued(), QStringList{kDay + u'|' + link + QStringLiteral("|엔진|A-1|오일필터|F-10|2|15000|30000|") + kCar
                                    + QStringLiteral("|KIM")})
        << "the vehicle of the repair row, not of the opener's field";
    EXPECT_EQ(w->GridJubsu->rowCount(), 1);
    EXPECT_EQ(w->ceKeumHap->text(), QStringLiteral("30,000"));
    // The issue and the repair's link in one commit.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QSet<QString>>(), (QSet<QString>{QStringLiteral("BUPUMUSE"), QStringLiteral("CARFIX")}));

    // The second part reuses the link, so one distinct ID remains, and the total becomes 30,000 +
    // 1 x 30,000 = 60,000.
    issue(QStringLiteral("패드"), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("select distinct ID from BupumUse")), QStringList{link});
    EXPECT_EQ(w->ceKeumHap->text(), QStringLiteral("60,000"));
}

// Two repairs on the same day get -00001 and -00002, in the order their first parts are saved.
TEST_F(FMBupumTest, TwoRepairsOfOneDayEachKeepTheirOwnParts) {
    const qint64 first = makeRepair(kDay, kCar);
    const qint64 second = makeRepair(kDay, kCar2);
    open(first);
    issue(QStringLiteral("필터"), QStringLiteral("1"));
    // The first window is deleted before open replaces w.
    delete w;
    open(second);
    // The second repair's window lists none of the first repair's parts.
    EXPECT_EQ(w->GridJubsu->rowCount(), 0);
    issue(QStringLiteral("패드"), QStringLiteral("4"));
    EXPECT_EQ(linkOf(first), kDay + QStringLiteral("-00001"));
    EXPECT_EQ(linkOf(second), kDay + QStringLiteral("-00002"));
    EXPECT_EQ(column(QStringLiteral("select ID, SCODE, CARNO from BupumUse order by USEID")),
              (QStringList{kDay + QStringLiteral("-00001|A-1|") + kCar, kDay + QStringLiteral("-00002|B-1|") + kCar2}));
    delete w;
    open(first);
    // Reopening the first repair shows only its own part: 1 x 15000.
    EXPECT_EQ(w->GridJubsu->rowCount(), 1);
    EXPECT_EQ(w->ceKeumHap->text(), QStringLiteral("15,000"));
}

TEST_F(FMBupumTest, AChangeWritesThePartLoadedAndAnotherDateMovesTheLink) {
    const QString link = kDay + QStringLiteral("-00001");
    // The repair already has a link, and two parts were issued under it on different days.
    const qint64 repair = makeRepair(kDay, kCar, link);
    const qint64 filter = makeIssue(kDay, link, QStringLiteral("A-1"), 2, kCar);
    const qint64 pads = makeIssue(QStringLiteral("2026-03-09"), link, QStringLiteral("B-1"), 1, kCar);
    // Reopened with the repair window's day, not the link's.
    open(repair, kOtherDay);
    // The link is read from CarFix, whatever day the window was opened with.
    EXPECT_EQ(w->EdJubsuID->text(), link);
    EXPECT_EQ(w->GridJubsu->rowCount(), 2);
    // locateKey finds the row by its USEID, here the pads. Return loads that row into the edit
    // fields.
    ASSERT_TRUE(w->GridJubsu->locateKey(QString::number(pads)));
    w->GridJubsu->view()->setFocus();
    QTest::keyClick(w->GridJubsu->view(), Qt::Key_Return);
    EXPECT_EQ(w->DeWorkDay->dateText(), QStringLiteral("2026-03-09")) << "the part's own date";
    EXPECT_EQ(w->EdKeum->value(), 1000);

    // The list moves on; the part loaded is the one changed. Another part picked
    // on it: its price, and an amount that follows.
    w->GridJubsu->locateKey(QString::number(filter));
    // Quantity 3, then the filter at 15000, proposes 3 x 15000 = 45000.
    type(w->EdNum, QStringLiteral("3"));
    chooseClass(w->CbHighClass, PartLine::AllClasses());
    pick(w->Line()->partList(), QStringLiteral("필터"));
    EXPECT_EQ(w->EdKeum->value(), 45000);
    // Giving the loaded part a new day moves the repair's link to kOtherDay-00001 when the change
    // is saved.
    qz::test::typeDate(w->DeWorkDay, kOtherDay);
    click(w->Btn_Edit);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    const QString moved = kOtherDay + QStringLiteral("-00001");
    EXPECT_EQ(linkOf(repair), moved);
    EXPECT_EQ(w->EdJubsuID->text(), moved);
    // The filter row keeps its day and its amount of 2000 but takes the moved link. The pads row,
    // which was the one loaded, becomes A-1, 3, 45000 on the new day.
    EXPECT_EQ(column(QStringLiteral("select USEID, WORKDAY, ID, SCODE, SNUM, SKEUM from BupumUse order by USEID")),
              (QStringList{QStringLiteral("%1|%2|%3|A-1|2|2000").arg(filter).arg(kDay, moved),
                           QStringLiteral("%1|%2|%3|A-1|3|45000").arg(pads).arg(kOtherDay, moved)}))
        << "every part goes with the link; only the part changed takes the new date";
    // The current row goes back to the part that was changed, not the row the list had moved to.
    EXPECT_EQ(w->GridJubsu->currentKey(), QString::number(pads));
}

TEST_F(FMBupumTest, AFailedSaveLeavesTheRepairWithoutALinkAndOnlyAKeyClashSaysDuplicate) {
    const qint64 repair = makeRepair(kDay, kCar);
    // Every BupumUse insert now raises an exception, so the save fails after the link has been
    // drawn.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE EXCEPTION PARTS_REFUSED 'refused'"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TRIGGER BUPUMUSE_REFUSE FOR BUPUMUSE BEFORE INSERT AS BEGIN "
                                     "EXCEPTION PARTS_REFUSED; END"));
    open(repair);
    issue(QStringLiteral("필터"), QStringLiteral("1"));
    // The failure shows one message: the guarded save's failure text.
    EXPECT_EQ(shown(), QStringList{qz::ui::Guarded::SaveFailedText()});
    EXPECT_TRUE(linkOf(repair).isEmpty()) << "the link drawn went with the rollback";
    EXPECT_TRUE(w->EdJubsuID->text().isEmpty());
    // The failed save leaves no transaction open on the window's connection.
    EXPECT_FALSE(DM->AdoConnR.inTransaction());

    // The database's next issue key is taken already: a key clash.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP TRIGGER BUPUMUSE_REFUSE"));
    // The generator behind USEID is looked up by name in the system tables.
    const QString generator = app.scalar(QStringLiteral(
        "select trim(RDB$GENERATOR_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME='BUPUMUSE' and RDB$FIELD_NAME='USEID'"));
    // gen_id with step 0 reads the generator's current value without advancing it, so adding 1
    // gives the key the next save will draw.
    const qint64 next = app.scalar(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toLongLong() + 1;
    // Another row takes that key first, so the next save clashes on it.
    exec(QStringLiteral("insert into BupumUse (USEID, WORKDAY, ID, SNAME) values (%1, :P1, '', '다른 부품')").arg(next), {kDay});
    MessageBox::Script::clear();
    click(w->BtnSave);
    // Only a key clash produces the duplicate-ID message.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("동일한 ID가 존재합니다")});
    // The link drawn for this save was rolled back along with the failed insert.
    EXPECT_TRUE(linkOf(repair).isEmpty());

    MessageBox::Script::clear();
    // The generator is not rolled back, so this save draws the following key and passes, and the
    // link counter starts again at -00001.
    click(w->BtnSave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(linkOf(repair), kDay + QStringLiteral("-00001"));
}

TEST_F(FMBupumTest, DeletingPartsKeepsTheLinkAndARepairGoneRefusesTheIssue) {
    const QString link = kDay + QStringLiteral("-00004");
    // An existing link, -00004, shows that the repair's link survives its parts being deleted.
    const qint64 repair = makeRepair(kDay, kCar, link);
    makeIssue(kDay, link, QStringLiteral("A-1"), 2, kCar);
    open(repair);
    QTest::keyClick(w->GridJubsu->view(), Qt::Key_Return);
    // The delete question is answered No.
    script.queueNo();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("BupumUse")), 1) << "No keeps it";
    // The caption is checked on the first message shown.
    EXPECT_EQ(MessageBox::Script::shown().first().caption, QStringLiteral("삭제여부"));
    script.queueYes();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("BupumUse")), 0);
    // Deleting every part leaves the repair's link in place.
    EXPECT_EQ(linkOf(repair), link);
    EXPECT_EQ(w->ceKeumHap->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->EdBupum->text().isEmpty());
    EXPECT_TRUE(w->DeWorkDay->dateText().isEmpty()) << "the date goes too";
    MessageBox::Script::clear();
    // With the date cleared, the save is refused on the date before anything else is checked.
    click(w->BtnSave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("날짜를 바르게 입력하세요")});

    // Another PC deleted the repair meanwhile.
    exec(QStringLiteral("delete from CarFix"));
    MessageBox::Script::clear();
    // The date is typed again. The save now finds the repair gone and writes nothing.
    qz::test::typeDate(w->DeWorkDay, kDay);
    issue(QStringLiteral("필터"), QStringLiteral("1"));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(QStringLiteral("다른 PC에서 정비내역이 삭제되어"))) << shown()[0].toStdString();
    EXPECT_EQ(app.count(QStringLiteral("BupumUse")), 0);
}

// Another PC deletes the repair (its parts were all given back, its link stays) and
// has not committed yet when a part is issued to it here: the issue must not pass.
TEST_F(FMBupumTest, AnIssueToARepairBeingDeletedElsewhereWritesNothing) {
    const QString link = kDay + QStringLiteral("-00004");
    const qint64 repair = makeRepair(kDay, kCar, link);
    open(repair);
    // A second connection on the same database file plays the other PC.
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    {
        // The transaction keeps the delete uncommitted while the window saves.
        qz::db::Transaction t(other);
        qz::db::Query gone(other, qz::db::kStatementKey, QStringLiteral("delete from CarFix where FIXID=:K"));
        gone.bindInt(QStringLiteral("K"), repair);
        ASSERT_EQ(gone.exec(), 1);
        // The window's save meets the uncommitted delete of the repair, fails, and reports one
        // message.
        issue(QStringLiteral("필터"), QStringLiteral("1"));
        EXPECT_EQ(shown().size(), 1) << "the save reports its failure";
        t.commit();
    }
    // After the commit the repair is gone, and no part was written for it.
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 0);
    EXPECT_EQ(app.count(QStringLiteral("BupumUse")), 0) << "no part issued to a repair that is gone";
}

TEST_F(FMBupumTest, NegativeQuantitiesAreWrittenAsTypedAndGradeBOnlyLooks) {
    const qint64 repair = makeRepair(kDay, kCar);
    open(repair);
    chooseClass(w->CbHighClass, PartLine::AllClasses());
    pick(w->Line()->partList(), QStringLiteral("패드"));
    // A negative quantity is kept as typed: -2 x 30000 = -60000.
    type(w->EdNum, QStringLiteral("-2"));
    EXPECT_EQ(w->EdKeum->value(), -60000);
    click(w->BtnSave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select SNUM, SKEUM from BupumUse")), QStringList{QStringLiteral("-2|-60000")});
    // Past the INTEGER column either way the digit is refused as it is typed.
    type(w->EdNum, QStringLiteral("3000000000"));
    // Pending events are processed first, so a message raised while typing is recorded before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수량이 너무 큽니다. 2,147,483,647 이하로 입력하세요.")});
    // Typing stops at the refused tenth digit, so the field keeps the first nine, 300000000.
    EXPECT_EQ(w->EdNum->value(), 300000000);
    MessageBox::Script::clear();
    type(w->EdNum, QStringLiteral("-3000000000"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수량이 너무 작습니다. -2,147,483,647 이상으로 입력하세요.")});
    // The same applies below zero: the sign and nine digits are kept.
    EXPECT_EQ(w->EdNum->value(), -300000000);
    delete w;

    // A grade B login still lists the issued part, but all four write buttons are disabled.
    app.loginAs(QStringLiteral("LEE"), GradeB());
    open(repair);
    for (QPushButton *b : {w->BtnSave, w->Btn_Edit, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(w->GridJubsu->rowCount(), 1);
}

// Quantity x price is proposed as the amount; a quantity whose product passes the
// amount column either way is refused as it is typed, with the amount field's own
// message, and the field never shows a product its column cannot hold.
TEST_F(FMBupumTest, ALineAmountPastItsColumnEitherWayIsRefusedAsTheAmountFieldRefusesIt) {
    const qint64 repair = makeRepair(kDay, kCar);
    open(repair);
    const QString above = QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    const QString below = QStringLiteral("금액이 너무 작습니다. -9,999,999,999,999 이상으로 입력하세요.");
    // Each case types a price and a quantity. A case with a refusal expects the quantity refused;
    // any other case is saved and its SKEUM checked.
    const struct {
        const char *price, *quantity;
        QString refusal;    // empty: written with `amount`
        qint64 amount;
    } cases[] = {
        {"9999999999999", "2", above, 0},
        {"9999999999999", "-2", below, 0},
        {"-9999999999999", "2", below, 0},
        {"-9999999999999", "-2", above, 0},
        {"4999999999999", "-2", {}, -9999999999998},
        {"9999999999999", "-1", {}, -9999999999999},
    };
    // As a trace, 4999999999999 x -2 = -9999999999998 fits the column, while 9999999999999 x 2
    // passes it.
    int written = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.quantity);
        MessageBox::Script::clear();
        // Clear empties the line, so each case starts from blank fields.
        click(w->BtnClear);
        chooseClass(w->CbHighClass, PartLine::AllClasses());
        pick(w->Line()->partList(), QStringLiteral("패드"));
        // The typed price replaces the pads' price of 30000.
        type(w->EdMaeipGa, QString::fromLatin1(c.price));
        type(w->EdNum, QString::fromLatin1(c.quantity));
        QCoreApplication::processEvents();
        // Whether refused or not, the amount field never holds more than kMaxPartWon in either
        // direction.
        EXPECT_LE(std::abs(w->EdKeum->value()), kMaxPartWon) << "an amount its column cannot hold is never proposed";
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(shown(), QStringList{c.refusal});
            EXPECT_TRUE(w->EdNum->hasFocus());
            // The only quantity digit typed was refused, so the field reads 0. For "-2" only the
            // sign was taken.
            EXPECT_EQ(w->EdNum->value(), 0) << "the digit refused is not taken";
        } else {
            click(w->BtnSave);
            EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
            ++written;
            // max(USEID) picks the row this case just saved.
            EXPECT_EQ(app.scalar(QStringLiteral("select SKEUM from BupumUse where USEID=(select max(USEID) from BupumUse)")),
                      QString::number(c.amount));
        }
        // Refused cases write nothing, so the row count always equals the number of saves so far.
        EXPECT_EQ(app.count(QStringLiteral("BupumUse")), written);
    }
}

// The repair window opens the issue for its current repair through the main window,
// reads its parts again when it closes, and refuses to delete a repair with parts.
class RepairPartsTest : public FMBupumTest {
protected:
    // The main window is shown, made active and exposed, so menu entries open their windows inside
    // it.
    void SetUp() override {
        FMBupumTest::SetUp();
        main = new TFmMain;
        main->resize(1400, 800);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        // QPointer becomes null if the main window was already destroyed, and deleting null does
        // nothing.
        delete main.data();
        FMBupumTest::TearDown();
    }
    // Held as a QPointer, so TearDown sees null if the window is destroyed during the test.
    QPointer<TFmMain> main;
};

TEST_F(RepairPartsTest, PartsIssuedFromTheRepairWindowStayWithTheirRepair) {
    // The SbFix entry opens the repair window TFmCarFix.
    qz::test::chooseEntry(main, QStringLiteral("SbFix"));
    ASSERT_TRUE(qz::test::opened<TFmCarFix>());
    TFmCarFix *fix = qz::test::opened<TFmCarFix>();
    qz::test::typeDate(fix->DeWorkDay, kDay);
    click(fix->BtnSearch);
    // A vehicle is typed, then the add-save creates one repair on the list's day.
    type(fix->EdCarNo, kCar);
    click(fix->btnASave);
    ASSERT_EQ(fix->GridCarFix->rowCount(), 1);
    const qint64 repair = fix->GridCarFix->currentKey().toLongLong();

    bool opened = false;
    // The lambda runs once the modal issue window opens. It issues a part and closes the window,
    // so the click below returns.
    qz::test::whenModal<TFMBupum>([&](TFMBupum *m) {
        opened = true;
        w = m;
        EXPECT_EQ(m->FixId(), repair);
        EXPECT_EQ(m->DeWorkDay->dateText(), kDay) << "a repair without parts starts on the list's day";
        issue(QStringLiteral("필터"), QStringLiteral("2"));
        m->close();
    });
    // This button opens the issue window for the current repair.
    click(fix->Btn_SoBunLyu);
    ASSERT_TRUE(opened);
    // The issue window is closed, so w is reset before the fixture uses it again.
    w = nullptr;
    EXPECT_FALSE(qz::test::opened<TFMBupum>());
    EXPECT_EQ(linkOf(repair), kDay + QStringLiteral("-00001"));
    EXPECT_EQ(fix->DBGridEh1->rowCount(), 1) << "the repair window shows the parts issued";
    EXPECT_EQ(fix->GridCarFix->currentKey(), QString::number(repair));

    // The repair's vehicle changes: its parts go with it, in the same save.
    type(fix->EdCarNo, kCar2);
    // The edit-save writes the repair's changed vehicle; no message means nothing was refused.
    click(fix->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select CARNO from BupumUse")), QStringList{kCar2});

    // A repair with parts issued cannot be deleted.
    script.queueYes();
    // Yes answers the delete question, which is followed by a refusal listing each issued part as
    // name, size and quantity.
    click(fix->BtnDel);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                    TFmCarFix::PartsIssuedMessage({QStringLiteral("오일필터 F-10 x 2")})}));
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 1);
}

} // namespace

namespace {

// Another PC is issuing a part to the repair and has not committed yet: deleting the
// repair here fails whole instead of leaving that part without its repair.
TEST_F(RepairPartsTest, ARepairGettingPartsOnAnotherPcIsNotDeleted) {
    const QString link = kDay + QStringLiteral("-00004");
    // The repair already carries a link, so the other PC's issue reuses it.
    const qint64 repair = makeRepair(kDay, kCar, link);
    qz::test::chooseEntry(main, QStringLiteral("SbFix"));
    ASSERT_TRUE(qz::test::opened<TFmCarFix>());
    TFmCarFix *fix = qz::test::opened<TFmCarFix>();
    qz::test::typeDate(fix->DeWorkDay, kDay);
    click(fix->BtnSearch);
    ASSERT_EQ(fix->GridCarFix->currentKey(), QString::number(repair));

    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    {
        qz::db::Transaction t(other);
        // The other connection draws the link and adds a part inside one open transaction, as an
        // issue save would.
        const RepairForIssue target = ChangeRepairLinkForIssue(other, repair, kDay);
        ASSERT_TRUE(target.found);
        IssueLine l;
        l.day = kDay;
        l.link = target.link;
        // A-1 was made in SetUp, so the read finds it.
        l.part = *ReadPart(other, QStringLiteral("A-1"));
        // One part at 15000, with an amount of 15000.
        l.values = {1, 15000, 15000};
        l.carNo = target.carNo;
        AddIssueLine(other, l);

        MessageBox::Script::clear();
        script.queueYes();
        // Deleting the repair here meets the uncommitted part and fails as a whole.
        click(fix->BtnDel);
        EXPECT_EQ(shown().size(), 2) << "the question, then the failure";
        t.commit();
    }
    // After the commit, both the repair and the other PC's part remain.
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 1);
    EXPECT_EQ(app.count(QStringLiteral("BupumUse")), 1);
}

TEST_F(RepairPartsTest, AfterTheIssueTheRepairListKeepsItsOwnerFilter) {
    makeRepair(kDay, kCar);   // KIM's
    // PARK logs in at grade C, and his list shows only his own repairs.
    app.loginAs(QStringLiteral("PARK"), GradeC());
    RepairRecord own;
    own.workDay = kDay;
    own.carNo = kCar2;
    own.userNo = QStringLiteral("PARK");
    // PARK's repair is written on kCar2, beside KIM's on kCar.
    AddRepair(conn(), own);
    qz::test::chooseEntry(main, QStringLiteral("SbFix"));
    TFmCarFix *fix = qz::test::opened<TFmCarFix>();
    qz::test::typeDate(fix->DeWorkDay, kDay);
    click(fix->BtnSearch);
    ASSERT_EQ(fix->GridCarFix->rowCount(), 1) << "his own repairs only";
    qz::test::whenModal<TFMBupum>([&](TFMBupum *m) {
        w = m;
        issue(QStringLiteral("패드"), QStringLiteral("1"));
        m->close();
    });
    click(fix->Btn_SoBunLyu);
    w = nullptr;
    // The part is written under PARK's user number.
    EXPECT_EQ(app.count(QStringLiteral("BupumUse"), QStringLiteral("USERNO='PARK'")), 1);
    EXPECT_EQ(fix->GridCarFix->rowCount(), 1) << "still his own repairs only";
    // The parts grid shows the part just issued to PARK's repair.
    EXPECT_EQ(fix->DBGridEh1->rowCount(), 1);
}

} // namespace
