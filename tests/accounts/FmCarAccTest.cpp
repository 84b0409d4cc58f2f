/*
 * Drives the collection window TFmCarAcc through its widgets against a temporary database and
 * checks what it shows and what it writes to CarAcc. SetUp logs in and registers one client, and
 * most tests then open the window, set a period and pick the client before saving, because add,
 * change and delete are refused until a search has loaded a client. Each saved row is keyed by its
 * work day plus a five-digit serial, and several tests trace how adds, date changes, deletes and a
 * second connection assign these keys. ceMisuKeum is checked as the client's billed dispatch
 * amounts, optionally with VAT, less all of their collections. Scripted message boxes record each
 * text shown and answer questions from a queue.
 */
#include "AccountsFixture.h"
#include "AccountsWindows.h"

#include "accounts/FmCarAcc.h"
#include "data/accounts/Ledger.h"
#include "platform/db/TableChanges.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/Fits.h"
#include "support/MouseInput.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSignalSpy>

using qz::test::addCollection;
using qz::test::addMile;
using qz::ui::MessageBox;

namespace {

// kClient is registered in SetUp with kCode as its customer number; every saved entry should carry
// both, in CARNO and CUSTNO.
const QString kClient = QStringLiteral("대한건설");
const QString kCode = QStringLiteral("2026-01-02-00001");
const QString kSaveFailed = QStringLiteral("등록이 안된 거래처를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r"
                                           "만약 등록이 안된 거래처인 경우 먼저 거래처등록 메뉴에서 거래처를 등록하세요.");
// Expected on every delete that gets past its checks, including one the user then answers No to.
const QString kDeleteQuestion = QStringLiteral("지금 선택한 자료를 삭제하시겠습니까?");

// One CarAcc row in the shape the tests compare; the defaulted == lets EXPECT_EQ compare whole
// QLists of entries field by field.
struct Entry {
    QString key, day, client, code;
    qint64 amount;
    QString remark;
    bool operator==(const Entry &) const = default;
};

// Lets gtest print a differing Entry as readable text in failure output instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Entry &e) {
    return os << e.key.toStdString() << " " << e.day.toStdString() << " " << e.client.toStdString() << " "
              << e.code.toStdString() << " " << e.amount << " " << e.remark.toStdString();
}

class FmCarAccTest : public qz::test::LedgerWindowFixture<TFmCarAcc> {
protected:
    // Logs in as a user whose edit buttons are enabled (the grade B case at the end shows the
    // other outcome) and registers the client that the lookups below must find.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeClient(kClient, kCode, QStringLiteral("02-111-2222"));
    }
    // The client picked from the list, which searches.
    void pick(const QString &typed) {
        // The lookup list must open on typed text that matches, and Return takes its highlighted
        // row; a prefix such as the first two characters of kClient is enough.
        enter(w->EdCarNo, typed);
        ASSERT_TRUE(w->ClientLookup->isOpen()) << typed.toStdString();
        QTest::keyClick(w->ClientLookup->grid()->view(), Qt::Key_Return);
    }
    // Types an entry into the fields and presses a save button.
    void save(QPushButton *button, const QString &day, qint64 amount, const QString &remark = {}) {
        // Add (btnASave) and change (BtnESave) both read the same three fields, so one helper
        // fills them. An empty remark still overwrites what the field held.
        qz::test::typeDate(w->DeWorkDay, day);
        type(w->ceSuKeum, QString::number(amount));
        type(w->edBiGo, remark);
        click(button);
    }


    QList<Entry> entries() {
        // Ordering by Run_ID puts rows by day and then serial, since each key begins with its
        // date, so whole-list comparisons are deterministic.
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select * from CarAcc order by Run_ID"));
        q.open();
        QList<Entry> out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << Entry{q.at(r, QStringLiteral("RUN_ID")).asText(), q.at(r, QStringLiteral("WORKDAY")).asText(),
                         q.at(r, QStringLiteral("CARNO")).asText(), q.at(r, QStringLiteral("CUSTNO")).asText(),
                         q.at(r, QStringLiteral("SUKEUM")).asMoney(), q.at(r, QStringLiteral("BIGO")).asText()};
        return out;
    }
    // Keys in the grid's display order, which is what a search listed, independent of the database
    // contents.
    QStringList listedKeys() {
        QStringList keys;
        for (int r = 0; r < w->GridCarFix->rowCount(); ++r) keys << w->GridCarFix->model()->key(r);
        return keys;
    }
};

// Before any search the two save buttons give the same refusal and delete gives its own. Three
// clicks yield exactly three messages, in that order, and no row is written.
TEST_F(FmCarAccTest, OpensEmptyWithItsDefaultsAndRefusesWhatNeedsASearch) {
    open();
    const QDate today = qz::os::today();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("수금 현황"));
    EXPECT_EQ(w->DeWorkDay->date(), today);
    // The default period runs from exactly 365 days before today to today.
    EXPECT_EQ(w->DeGiGan_1->date(), today.addDays(-365));
    EXPECT_EQ(w->DeGiGan_2->date(), today);
    EXPECT_FALSE(w->cbVat->isChecked());
    EXPECT_TRUE(w->EdCarNo->hasFocus());
    EXPECT_FALSE(w->BtnPrint->isVisible());
    // The listing query stays closed until a search succeeds, which is what the refusals below
    // depend on.
    EXPECT_FALSE(w->QyCarFix.isOpen());

    click(w->btnASave);
    click(w->BtnESave);
    click(w->BtnDel);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("먼저 검색 버튼을 눌러 거래처 불러오기를 하세요."),
                                    QStringLiteral("먼저 검색 버튼을 눌러 거래처 불러오기를 하세요."),
                                    QStringLiteral("자료를 먼저 검색하세요.")}));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FmCarAccTest, SearchChecksItsInputs) {
    open();
    // Each bad input must be refused with its own message and must leave the listing query closed.
    const struct {
        const char *name;
        QString client, from, to, message;
    } cases[] = {
        {"no client", QString(), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("거래처를 불러오세요")},
        {"start not a date", kClient, QStringLiteral("2024-13-01"), QStringLiteral("2024-12-31"),
         QStringLiteral("날짜를 바르게 입력하세요")},
        {"end not a date", kClient, QStringLiteral("2024-01-01"), QStringLiteral("2024-02-30"),
         QStringLiteral("날짜를 바르게 입력하세요")},
        {"end before start", kClient, QStringLiteral("2024-03-02"), QStringLiteral("2024-03-01"),
         QStringLiteral("뒤에 있는 날짜가 앞의 날짜보다 커야 합니다.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so shown() holds only that case's messages.
        MessageBox::Script::clear();
        w->EdCarNo->setText(c.client);
        period(c.from, c.to);
        click(w->BtnSearch);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_FALSE(w->QyCarFix.isOpen());
    }
    // Equal days list that one day.
    addCollection(conn(), QStringLiteral("2024-03-01-00001"), kClient, 5000, kCode);
    // With a period of 2024-03-01 to 2024-03-01 only the first of these two rows may be listed;
    // the 03-02 row shows that the end day bounds the range.
    addCollection(conn(), QStringLiteral("2024-03-02-00001"), kClient, 7000, kCode);
    MessageBox::Script::clear();
    w->EdCarNo->setText(kClient);
    period(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"));
    click(w->BtnSearch);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(listedKeys(), QStringList{QStringLiteral("2024-03-01-00001")});
    // A successful search moves focus to the work day field, ready for an entry.
    EXPECT_TRUE(w->DeWorkDay->hasFocus());
}

TEST_F(FmCarAccTest, AddChangeReKeyAndDeleteThroughTheWindow) {
    // Counts the commits that name CARACC, one per add, as other windows would receive them.
    QSignalSpy ledgers(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    // Billed 100000 with VAT 10000; the VAT box is off, so the balance starts at 100000.
    addMile(conn(), {.client = kClient, .billed = 100000, .vat = 10000});
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(QStringLiteral("대한"));
    EXPECT_EQ(w->EdCarNo->text(), kClient);
    EXPECT_EQ(w->CodeEdit->text(), kCode);
    EXPECT_EQ(w->ceMisuKeum->value(), 100000);
    EXPECT_TRUE(w->QyCarFix.isOpen());

    // The first entry of a date ends in 00001, the next in 00002; the unused MISUKEUM is 0.
    save(w->btnASave, QStringLiteral("2024-03-05"), 30000, QStringLiteral("1차"));
    // Two adds on one day take serials 00001 and 00002.
    save(w->btnASave, QStringLiteral("2024-03-05"), 20000, QStringLiteral("2차"));
    EXPECT_EQ(entries(), (QList<Entry>{
                             {QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05"), kClient, kCode, 30000, QStringLiteral("1차")},
                             {QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-05"), kClient, kCode, 20000, QStringLiteral("2차")},
                         }));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from CarAcc where MisuKeum=0")), QStringLiteral("2"));
    EXPECT_EQ(listedKeys(), (QStringList{QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05-00002")}));
    EXPECT_EQ(w->GridCarFix->currentKey(), QStringLiteral("2024-03-05-00002"));
    // 100000 - 30000 - 20000 = 50000, recomputed right after each save.
    EXPECT_EQ(w->ceMisuKeum->value(), 50000);
    EXPECT_EQ(w->edBiGo->text(), QStringLiteral("2차"));   // the fields keep what was saved
    EXPECT_EQ(qz::test::commitsChanging(ledgers, QStringLiteral("CARACC")), 2);

    // Changing only the amount keeps the key.
    chooseRow(0);
    // chooseRow loads the row into the fields and sets LoadedKey, the key BtnESave will write.
    EXPECT_EQ(w->LoadedKey(), QStringLiteral("2024-03-05-00001"));
    EXPECT_EQ(w->ceSuKeum->value(), 30000);
    save(w->BtnESave, QStringLiteral("2024-03-05"), 35000, QStringLiteral("1차 고침"));
    EXPECT_EQ(entries().first(), (Entry{QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05"), kClient, kCode,
                                        35000, QStringLiteral("1차 고침")}));

    // A new date moves the entry to that date's next serial; its old one is free.
    addCollection(conn(), QStringLiteral("2024-03-06-00001"), kClient, 1, kCode);
    // The existing 03-06-00001 row with amount 1 forces the moved entry onto 00002. Its old key
    // 03-05-00001 disappears rather than staying beside the new one.
    save(w->BtnESave, QStringLiteral("2024-03-06"), 35000, QStringLiteral("날짜 바꿈"));
    EXPECT_EQ(entries(), (QList<Entry>{
                             {QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-05"), kClient, kCode, 20000, QStringLiteral("2차")},
                             {QStringLiteral("2024-03-06-00001"), QStringLiteral("2024-03-06"), kClient, kCode, 1, QString()},
                             {QStringLiteral("2024-03-06-00002"), QStringLiteral("2024-03-06"), kClient, kCode, 35000, QStringLiteral("날짜 바꿈")},
                         }));
    EXPECT_EQ(w->GridCarFix->currentKey(), QStringLiteral("2024-03-06-00002"));
    EXPECT_EQ(w->LoadedKey(), QStringLiteral("2024-03-06-00002"));

    // Delete asks, removes the current row and loads the first row into the fields.
    ASSERT_TRUE(w->GridCarFix->locateKey(QStringLiteral("2024-03-05-00002")));
    // The first answer is No, so the row count stays 3. The second is Yes and removes the located
    // row.
    MessageBox::Script::queueNo();
    click(w->BtnDel);
    EXPECT_EQ(entries().size(), 3);
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(entries().size(), 2);
    EXPECT_EQ(MessageBox::Script::shown().last().caption, QStringLiteral("질문"));
    EXPECT_EQ(MessageBox::Script::shown().last().text, kDeleteQuestion);
    // Only 03-06-00001 (1) and 03-06-00002 (35000) remain, so the first row loads amount 1 and the
    // balance is 100000 - 35001 = 64999.
    EXPECT_EQ(w->DeWorkDay->dateText(), QStringLiteral("2024-03-06"));
    EXPECT_EQ(w->ceSuKeum->value(), 1);
    EXPECT_EQ(w->ceMisuKeum->value(), 100000 - 35001);

    // The top serial freed by a delete is given again.
    ASSERT_TRUE(w->GridCarFix->locateKey(QStringLiteral("2024-03-06-00002")));
    // Deleting 03-06-00002 leaves 00001 as that day's highest serial, so the next add on 03-06
    // gets 00002 again.
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    save(w->btnASave, QStringLiteral("2024-03-06"), 10, QString());
    EXPECT_EQ(entries().last().key, QStringLiteral("2024-03-06-00002"));
    // All three clicks asked, the one answered No included.
    EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, kDeleteQuestion, kDeleteQuestion}));
}

// A change writes the row that was loaded with chooseRow, not the grid's current row. Here row 1
// (00002) is loaded, the cursor moves to row 0, and only 00002 is changed.
TEST_F(FmCarAccTest, ChangeWritesTheLoadedEntryWhereverTheListStandsAfterwards) {
    addCollection(conn(), QStringLiteral("2024-03-05-00001"), kClient, 100, kCode, QStringLiteral("첫째"));
    addCollection(conn(), QStringLiteral("2024-03-05-00002"), kClient, 200, kCode, QStringLiteral("둘째"));
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);

    // After a search nothing is loaded: a change is refused until a row is chosen.
    click(w->BtnESave);
    // A search alone loads nothing, so BtnESave has no loaded key and refuses.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.")});

    chooseRow(1);
    // Moves the grid cursor without loading the row into the fields.
    w->GridCarFix->setCurrentRow(0);   // the user clicks another row and saves
    save(w->BtnESave, QStringLiteral("2024-03-05"), 250, QStringLiteral("둘째 고침"));
    const QList<Entry> now = entries();
    EXPECT_EQ(now[0].amount, 100);
    EXPECT_EQ(now[0].remark, QStringLiteral("첫째"));
    EXPECT_EQ(now[1].amount, 250);
    EXPECT_EQ(now[1].remark, QStringLiteral("둘째 고침"));
}

TEST_F(FmCarAccTest, AChangeOrDeleteOfARowGoneElsewhereSaysSoAndReloads) {
    addCollection(conn(), QStringLiteral("2024-03-05-00001"), kClient, 100, kCode);
    addCollection(conn(), QStringLiteral("2024-03-05-00002"), kClient, 200, kCode);
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);
    chooseRow(0);
    // Another PC deletes the loaded entry, and re-keys the other one.
    exec(QStringLiteral("delete from CarAcc where Run_ID='2024-03-05-00001'"));
    // After these statements the loaded 00001 no longer exists and the other row exists only as
    // 00009.
    exec(QStringLiteral("update CarAcc set Run_ID='2024-03-05-00009' where Run_ID='2024-03-05-00002'"));

    // Each action targets a key that is gone, whether it changes in place, moves to another date
    // or deletes. Each must refuse with its message, leave the database as it is and reload the
    // list.
    const struct {
        const char *name;
        std::function<void()> act;
        QString message;
    } cases[] = {
        {"change", [&] { save(w->BtnESave, QStringLiteral("2024-03-05"), 999); },
         QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 수정할 수 없습니다.\r\r"
                        "화면을 최근 자료로 갱신 하겠습니다.")},
        {"change to another date", [&] { save(w->BtnESave, QStringLiteral("2024-03-07"), 999); },
         QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 수정할 수 없습니다.\r\r"
                        "화면을 최근 자료로 갱신 하겠습니다.")},
        {"delete",
         [&] {
             MessageBox::Script::queueYes();
             click(w->BtnDel);
         },
         QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 없습니다.\r\r"
                        "화면을 최근 자료로 갱신 하겠습니다.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The window still shows (and has loaded) the row as it was.
        exec(QStringLiteral("update CarAcc set Run_ID='2024-03-05-00002' where Run_ID='2024-03-05-00009'"));
        // Restoring 00002 and searching makes the grid list 00002. Renaming it back to 00009
        // leaves the window holding a key the database no longer has, and chooseRow then loads
        // that stale row.
        w->BtnSearchClick();
        exec(QStringLiteral("update CarAcc set Run_ID='2024-03-05-00009' where Run_ID='2024-03-05-00002'"));
        chooseRow(0);
        MessageBox::Script::clear();
        c.act();
        // The delete case first shows its question, which queueYes answers, so the refusal is
        // checked as the last text shown.
        EXPECT_EQ(shown().last(), c.message);
        // Whatever the action, the one remaining row keeps key 00009 and amount 200.
        EXPECT_EQ(entries(), (QList<Entry>{{QStringLiteral("2024-03-05-00009"), QStringLiteral("2024-03-05"), kClient, kCode,
                                            200, QString()}}));
        EXPECT_EQ(listedKeys(), QStringList{QStringLiteral("2024-03-05-00009")});
    }
}

TEST_F(FmCarAccTest, TwoPcsAddingOnOneDateBothKeepTheirEntry) {
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);
    // The other PC has written the day's first key and not committed yet: this window
    // cannot see it, tries the same key, and steps past it.
    qz::db::Connection other;
    // A second connection to the same database file, so its transaction is separate from the
    // window's.
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    other.startTransaction();
    qz::db::Query theirs(other, qz::db::kStatementKey, QStringLiteral("insert into CarAcc (Run_ID, WorkDay, CarNo, CustNo, SuKeum) "
                                               "values ('2024-03-05-00001', '2024-03-05', :N, :C, 700)"));
    theirs.bind(QStringLiteral("N"), kClient).bind(QStringLiteral("C"), kCode).exec();
    save(w->btnASave, QStringLiteral("2024-03-05"), 300);
    // Committed only after this window's save, so the other insert stays uncommitted for the whole
    // save. Both rows are expected, with no message shown.
    other.commit();
    EXPECT_TRUE(shown().isEmpty());
    const QList<Entry> now = entries();
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].amount, 700);
    EXPECT_EQ(now[1].key, QStringLiteral("2024-03-05-00002"));
    EXPECT_EQ(now[1].amount, 300);
}

TEST_F(FmCarAccTest, SaveChecksTheClientAndADateWhoseSerialsAreUsedUp) {
    makeClient(QStringLiteral("민국중기"), QStringLiteral("2026-01-02-00002"));
    addCollection(conn(), QStringLiteral("2024-03-05-00001"), kClient, 100, kCode);
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);
    // A non-empty list puts the window on the path where the typed client is compared with the
    // list's client instead of being looked up.
    w->GridCarFix->setCurrentRow(0);

    // Each case must be refused with exactly one message. The blank name is two spaces, so a name
    // with only spaces counts as none.
    const struct {
        const char *name;
        QString client, code, day;
        QString message;
    } cases[] = {
        {"date", kClient, kCode, QStringLiteral("2024-02-30"), QStringLiteral("날짜를 바르게 입력하세요")},
        {"no client", QStringLiteral("  "), kCode, QStringLiteral("2024-03-05"), QStringLiteral("거래처명을 반드시 입력하세요.")},
        {"another client than the list's", QStringLiteral("민국중기"), kCode, QStringLiteral("2024-03-05"),
         QStringLiteral("거래처명을 다시 불러와 주세요.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::Script::clear();
        w->EdCarNo->setText(c.client);
        w->CodeEdit->setText(c.code);
        save(w->btnASave, c.day, 10);
        EXPECT_EQ(shown(), QStringList{c.message});
    }

    // With an empty list the client is looked up instead.
    exec(QStringLiteral("delete from CarAcc"));
    // The list was emptied and searched again, so saves now check the typed name and code against
    // the client register.
    w->EdCarNo->setText(kClient);
    w->BtnSearchClick();
    const struct {
        const char *name;
        QString client, code, message;
    } lookups[] = {
        {"not registered", QStringLiteral("없는 거래처"), kCode,
         QStringLiteral("해당 거래처가 등록되지 않았습니다. 등록하여 사용하십시오.")},
        {"another client's code", QStringLiteral("민국중기"), kCode,
         QStringLiteral("고객번호가 일치하지 않습니다. 거래처명을 다시 불러와 주세요.")},
        {"change with no entries", kClient, kCode, QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.")},
    };
    for (const auto &c : lookups) {
        SCOPED_TRACE(c.name);
        MessageBox::Script::clear();
        w->EdCarNo->setText(c.client);
        w->CodeEdit->setText(c.code);
        // Cases whose name starts with "change" press BtnESave; the others press btnASave.
        save(QString::fromLatin1(c.name).startsWith(QLatin1String("change")) ? w->BtnESave : w->btnASave,
             QStringLiteral("2024-03-05"), 10);
        EXPECT_EQ(shown(), QStringList{c.message});
    }
    // None of the refused adds or changes wrote a row.
    EXPECT_TRUE(entries().isEmpty());

    // Every serial of a date used: refused with its own message, nothing written.
    addCollection(conn(), QStringLiteral("2024-03-08-99999"), kClient, 1, kCode);
    // With serial 99999 taken on 2024-03-08 there is no next serial. The one message names 99999,
    // and the row count stays at 1.
    MessageBox::Script::clear();
    w->EdCarNo->setText(kClient);
    w->CodeEdit->setText(kCode);
    save(w->btnASave, QStringLiteral("2024-03-08"), 10);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains(QStringLiteral("99999"))) << shown().first().toStdString();
    EXPECT_EQ(entries().size(), 1);
}

// Without VAT: 1000 + 2000 billed, less the 2019 collection of 500, gives 2500. The 1100 collected
// on the 2020 row and the other client's 99999 play no part.
TEST_F(FmCarAccTest, ABalanceOverAllDatesWithOrWithoutTaxAndTheSalesRows) {
    addMile(conn(), {.day = QStringLiteral("2020-01-01"), .client = kClient, .billed = 1000, .vat = 100,
                     .collected = 1100, .payable = 5});
    addMile(conn(), {.day = QStringLiteral("2024-05-01"), .client = kClient, .billed = 2000, .vat = 200});
    addMile(conn(), {.client = QStringLiteral("민국중기"), .billed = 99999});
    addCollection(conn(), QStringLiteral("2019-01-01-00001"), kClient, 500, kCode);   // before the period: counts
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);
    // The rows' own collected amounts play no part.
    EXPECT_EQ(w->ceMisuKeum->value(), 3000 - 500);
    // The only collection is in 2019, outside the period, so the collection grid is empty.
    // DBGridEh1 lists this client's two dispatch rows only.
    EXPECT_TRUE(w->GridCarFix->rowCount() == 0);
    EXPECT_EQ(w->DBGridEh1->rowCount(), 2);

    // The box stores the choice and searches again with the tax.
    toggle(w->cbVat);
    EXPECT_TRUE(w->cbVat->isChecked());
    // The choice is stored in KELM.INI under section VESK, key SUKEUMVAT, as YES.
    EXPECT_EQ(qz::os::Profile::readString(app.file(QStringLiteral("KELM.INI")), QStringLiteral("VESK"),
                                          QStringLiteral("SUKEUMVAT")),
              QStringLiteral("YES"));
    EXPECT_EQ(w->ceMisuKeum->value(), 3300 - 500);

    // An entry outside the period leaves the list but counts at once.
    save(w->btnASave, QStringLiteral("2023-12-31"), 300);
    // The 2023-12-31 entry is outside the period, so it is not listed, yet the balance becomes
    // 3300 - (500 + 300) = 2500.
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    EXPECT_EQ(w->ceMisuKeum->value(), 3300 - 800);

    // A dispatch saved in another window shows here.
    addMile(conn(), {.client = kClient, .billed = 10000, .vat = 1000});
    // settle lets the table-change notice reach the window, which recomputes 3300 + 11000 = 14300
    // and lists the third dispatch row.
    qz::test::settle();
    EXPECT_EQ(w->ceMisuKeum->value(), 14300 - 800);
    EXPECT_EQ(w->DBGridEh1->rowCount(), 3);
    EXPECT_TRUE(shown().isEmpty());

    // With no client the box answers as the search does; the next window reads the choice.
    w->EdCarNo->clear();
    // This second toggle turns the box off again. The reopened window shows it off, the state this
    // toggle left.
    toggle(w->cbVat);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("거래처를 불러오세요")});
    delete w.data();
    open();
    EXPECT_FALSE(w->cbVat->isChecked());
}

// 120 dispatch rows fall on consecutive days from 2024-01-01, so the latest is 119 days on,
// 2024-04-29 in the leap year, and it is listed first.
TEST_F(FmCarAccTest, TheLatestDispatchRowsInTheChosenNumber) {
    for (int i = 0; i < 120; ++i)
        addMile(conn(), {.day = QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")), .client = kClient,
                         .billed = i});
    open();
    pick(kClient);
    // Item 0 shows 50 rows and item 1 shows 100. Item 2 shows all 120 here, as no more exist.
    const struct {
        int item, rows;
    } cases[] = {{1, 100}, {2, 120}, {0, 50}};
    for (const auto &c : cases) {
        w->ComboBox1->setCurrentIndex(c.item);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // window's handler.
        emit w->ComboBox1->activated(c.item);
        EXPECT_EQ(w->DBGridEh1->rowCount(), c.rows);
        EXPECT_EQ(w->DBGridEh1->model()->field(0, QStringLiteral("STARTDAY")).asText(), QStringLiteral("2024-04-29"));
    }
    // A new search starts again at 50.
    w->ComboBox1->setCurrentIndex(2);
    // Item 2 is chosen, then a search resets the combo to item 0 and 50 rows.
    click(w->BtnSearch);
    EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(w->DBGridEh1->rowCount(), 50);
}

// A quote in the name must survive both the lookup by the prefix "O'N" and the save, whole in
// CARNO. The balance is 700 - 200 = 500.
TEST_F(FmCarAccTest, AnApostropheInTheNameAndGradeBThatOnlyReads) {
    const QString odd = QStringLiteral("O'Neil 건설");
    makeClient(odd, QStringLiteral("2026-01-02-00003"));
    addMile(conn(), {.client = odd, .billed = 700});
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(QStringLiteral("O'N"));
    save(w->btnASave, QStringLiteral("2024-03-05"), 200);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().first().client, odd);
    EXPECT_EQ(w->ceMisuKeum->value(), 500);
    // The window is destroyed so that the next open builds a fresh one under the new login.
    delete w.data();

    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    // Grade B disables every button that writes, while search stays usable.
    for (QPushButton *b : {w->btnASave, w->BtnESave, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->BtnSearch->isEnabled());
}

// What the user types stays within the NUMERIC(15,2) column and shows as it is stored,
// every digit and the sign, in the field and in the list; an older row's larger amount
// loads whole and is saved back as it was.
// A digit typed after a click between two digits of the shown amount goes between them.
TEST_F(FmCarAccTest, TheAmountTakesADigitWhereTheUserClicked) {
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);
    qz::test::typeDate(w->DeWorkDay, QStringLiteral("2024-03-05"));
    // Leaving the field with Enter shows the formatted "1,234,567".
    enter(w->ceSuKeum, QStringLiteral("1234567"));
    ASSERT_FALSE(w->ceSuKeum->hasFocus());
    // Repainted so placeOf measures the text as currently drawn.
    w->ceSuKeum->repaint();
    // The bar marks the click point between 5 and 6, so typing 9 there gives 12345967.
    QTest::mouseClick(w->ceSuKeum, Qt::LeftButton, {}, qz::test::placeOf(w->ceSuKeum, QStringLiteral("1,234,5|67")));
    qz::test::typeText(w->ceSuKeum, QStringLiteral("9"));
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().first().amount, 12345967);
    EXPECT_EQ(w->ceSuKeum->text(), QStringLiteral("12,345,967"));
}

TEST_F(FmCarAccTest, AmountsShowEveryDigitAndTheirSignAndStayWithinTheirColumn) {
    // NUMERIC(15,2) leaves 13 digits before the decimal point, hence this bound of thirteen nines.
    const QString tooLarge = QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    open();
    w->resize(1280, 900);
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kClient);
    const int amountColumn = w->GridCarFix->model()->columnOf(QStringLiteral("SUKEUM"));

    // Fourteen digits typed: the fourteenth is refused with a message, and what is stored shows.
    qz::test::typeDate(w->DeWorkDay, QStringLiteral("2024-03-05"));
    // The fourteenth nine is refused, leaving 9999999999999 in the field.
    type(w->ceSuKeum, QStringLiteral("99999999999999"));
    // Lets the queued refusal message appear before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{tooLarge});
    MessageBox::Script::clear();
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().first().amount, 9999999999999);
    EXPECT_EQ(w->ceSuKeum->text(), QStringLiteral("9,999,999,999,999"));
    EXPECT_TRUE(qz::test::editShowsWhole(w->ceSuKeum, w->ceSuKeum->text()));
    EXPECT_TRUE(qz::test::cellShowsWhole(w->GridCarFix->view(), amountColumn, QStringLiteral("9,999,999,999,999")));

    // Seventeen digits pasted are refused whole, not cut to fit.
    w->ceSuKeum->setFocus();
    // The pasted text would replace the whole selection. It is refused instead, and the value
    // stays at thirteen nines.
    w->ceSuKeum->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12345678901234567"));
    QTest::keyClick(w->ceSuKeum, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{tooLarge});
    MessageBox::Script::clear();
    EXPECT_EQ(w->ceSuKeum->value(), 9999999999999);

    // More collected than owed: the balance shows its minus sign without the focus.
    w->edBiGo->setFocus();
    // No dispatch rows exist, so the balance is 0 - 9999999999999. Moving focus away shows the
    // formatted text with its sign.
    EXPECT_EQ(w->ceMisuKeum->value(), -9999999999999);
    EXPECT_EQ(w->ceMisuKeum->text(), QStringLiteral("-9,999,999,999,999"));
    EXPECT_TRUE(qz::test::editShowsWhole(w->ceMisuKeum, w->ceMisuKeum->text()));

    // An entry of an older database, larger than the column's range today.
    addCollection(conn(), QStringLiteral("2024-03-06-00001"), kClient, 99999999999999, kCode, QStringLiteral("이전 자료"));
    // Inserted directly with fourteen nines, beyond what typing allows. Loading it gives a balance
    // of -(9999999999999 + 99999999999999) = -109999999999998.
    click(w->BtnSearch);
    chooseRow(w->GridCarFix->model()->rowOfKey(QStringLiteral("2024-03-06-00001")));
    w->edBiGo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->ceSuKeum->value(), 99999999999999);
    EXPECT_EQ(w->ceSuKeum->text(), QStringLiteral("99,999,999,999,999"));
    EXPECT_TRUE(qz::test::editShowsWhole(w->ceSuKeum, w->ceSuKeum->text()));
    EXPECT_TRUE(qz::test::cellShowsWhole(w->GridCarFix->view(), amountColumn, QStringLiteral("99,999,999,999,999")));
    EXPECT_EQ(w->ceMisuKeum->text(), QStringLiteral("-109,999,999,999,998"));
    EXPECT_TRUE(qz::test::editShowsWhole(w->ceMisuKeum, w->ceMisuKeum->text()));
    // Only the remark changes; the oversized amount must be written back unchanged, not cut to the
    // column's bound.
    type(w->edBiGo, QStringLiteral("비고만 고침"));
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(entries().last().amount, 99999999999999);
    EXPECT_EQ(entries().last().remark, QStringLiteral("비고만 고침"));
}

} // namespace
