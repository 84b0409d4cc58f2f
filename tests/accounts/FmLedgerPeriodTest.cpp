/*
 * Tests the period ledger windows (TFmLedgerPeriod), opened as the collections list
 * (TFmCarAccBizSt) and as the owner payments list (TFmCarSupplyTot). A window opens on the span
 * from the first of this month to today. A search checks both dates and their order, then lists
 * every client's entries in the period, with a total in the footer. Clicking a title marked (▼)
 * re-sorts the same rows, and other titles leave the order alone. The fixture keeps the window in
 * a QPointer, types dates through the date edits and reads row keys in grid order.
 */
#include "AccountsFixture.h"
#include "dispatch/DispatchFixture.h"

#include "accounts/FmLedgerPeriod.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "app/DM.h"

#include <QHeaderView>

using qz::test::addCollection;
using qz::test::addPayment;
using qz::ui::MessageBox;

namespace {

class FmLedgerPeriodTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI")); }
    // delete on a null QPointer does nothing, so a window that is already gone is fine here.
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    // Takes the new window and waits until it is exposed, so the key and mouse events that follow
    // reach it.
    void open(TFmLedgerPeriod *made) {
        w = made;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void search(const QString &from, const QString &to) {
        qz::test::typeDate(w->DeGiGan_1, from);
        qz::test::typeDate(w->DeGiGan_2, to);
        click(w->BtnSearch);
    }
    // Row keys in display order: what the sort checks compare.
    QStringList keys() {
        QStringList out;
        for (int r = 0; r < w->GridCarFix->rowCount(); ++r) out << w->GridCarFix->model()->key(r);
        return out;
    }
    // Clicks 5 pixels into the section whose header text matches exactly. If no title matches, the
    // test fails.
    void clickTitle(const QString &title) {
        const qz::ui::GridModel *m = w->GridCarFix->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() != title) continue;
            QHeaderView *header = w->GridCarFix->view()->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(c) + 5, 5));
            return;
        }
        ADD_FAILURE() << "no title " << title.toStdString();
    }

    QPointer<TFmLedgerPeriod> w;
};

TEST_F(FmLedgerPeriodTest, OpensEmptyOnThisMonthAndChecksItsDates) {
    open(new TFmCarAccBizSt);
    const QDate today = qz::os::today();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("기간별 수금 현황"));
    EXPECT_EQ(w->DeGiGan_1->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(w->DeGiGan_2->date(), today);
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    EXPECT_FALSE(w->QyCarFix.isOpen());

    // Each case must give exactly one message and leave the grid empty. 2024-02-30 is invalid
    // because February 2024 has 29 days.
    const struct {
        const char *name;
        QString from, to, message;
    } cases[] = {
        {"start", QStringLiteral("2024-13-01"), QStringLiteral("2024-03-31"), QStringLiteral("날짜를 바르게 입력하세요")},
        {"end", QStringLiteral("2024-03-01"), QStringLiteral("2024-02-30"), QStringLiteral("날짜를 바르게 입력하세요")},
        {"end before start", QStringLiteral("2024-03-02"), QStringLiteral("2024-03-01"),
         QStringLiteral("뒤에 있는 날짜가 앞의 날짜보다 커야 합니다.")},
        {"a period without entries", QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
         QStringLiteral("등록된 자료가 없습니다.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so shown() holds only this case's message.
        MessageBox::Script::clear();
        search(c.from, c.to);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    }
}

TEST_F(FmLedgerPeriodTest, CollectionsOfEveryClientWithTheirTotalAndTitleSorts) {
    addCollection(conn(), QStringLiteral("2024-03-05-00002"), QStringLiteral("가람중기"), 2000);
    addCollection(conn(), QStringLiteral("2024-03-05-00001"), QStringLiteral("한빛건설"), 1000);
    addCollection(conn(), QStringLiteral("2024-03-02-00001"), QStringLiteral("한빛건설"), 500);
    // April lies outside the period, so the March total is 2000 + 1000 + 500 = 3,500.
    addCollection(conn(), QStringLiteral("2024-04-01-00001"), QStringLiteral("가람중기"), 99999);   // outside
    open(new TFmCarAccBizSt);
    search(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    EXPECT_TRUE(shown().isEmpty());
    // Before any title click, rows come in run id order.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("2024-03-02-00001"), QStringLiteral("2024-03-05-00001"),
                                   QStringLiteral("2024-03-05-00002")}));
    EXPECT_EQ(w->GridCarFix->footerText(0), QStringLiteral("합 계"));
    EXPECT_EQ(w->GridCarFix->footerText(2), QStringLiteral("3,500"));

    // The clicks run in sequence, each starting from the order the last one left. The amount title
    // keeps the client order. By client, 가람중기 comes first, then 한빛건설's two rows by date. By date,
    // the two 03-05 rows fall back to client order.
    const struct {
        QString title;
        QStringList keys;
    } cases[] = {
        {QStringLiteral("거래처명(▼)"),
         {QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-02-00001"), QStringLiteral("2024-03-05-00001")}},
        {QStringLiteral("수금액"),   // not a sorting title: nothing moves
         {QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-02-00001"), QStringLiteral("2024-03-05-00001")}},
        {QStringLiteral("수금일자(▼)"),   // by date, then by client
         {QStringLiteral("2024-03-02-00001"), QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-05-00001")}},
        {QStringLiteral("일련번호(▼)"),
         {QStringLiteral("2024-03-02-00001"), QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05-00002")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        clickTitle(c.title);
        EXPECT_EQ(keys(), c.keys);
        // Sorting reorders rows only; the total stays 3,500.
        EXPECT_EQ(w->GridCarFix->footerText(2), QStringLiteral("3,500"));
    }
    // A title click takes the period as it is typed now, unchecked and without a message.
    w->DeGiGan_2->setText(QStringLiteral("2024-03-0"));
    clickTitle(QStringLiteral("수금일자(▼)"));
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
}

// Each payment carries an owner's car number and a noted client. The client title sorts 가람중기
// first, then 한빛건설 by date 03-04 before 03-05. The owner title sorts 경기12가3456 first, then
// 서울34나5678's rows by date. The total is 300 + 200 + 100 = 600.
TEST_F(FmLedgerPeriodTest, OwnerPaymentsSortByTheNotedClientThenByDate) {
    addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-03-05-00001"), QStringLiteral("경기12가3456"), 300,
               QStringLiteral("한빛건설"));
    addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-03-06-00001"), QStringLiteral("서울34나5678"), 200,
               QStringLiteral("가람중기"));
    addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-03-04-00001"), QStringLiteral("서울34나5678"), 100,
               QStringLiteral("한빛건설"));
    open(new TFmCarSupplyTot);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("기간별 지급 현황"));
    search(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    EXPECT_EQ(w->GridCarFix->footerText(2), QStringLiteral("600"));
    clickTitle(QStringLiteral("거래처명(▼)"));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("2024-03-06-00001"), QStringLiteral("2024-03-04-00001"),
                                   QStringLiteral("2024-03-05-00001")}));
    clickTitle(QStringLiteral("지급차주(▼)"));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-04-00001"),
                                   QStringLiteral("2024-03-06-00001")}));
    EXPECT_TRUE(shown().isEmpty());
}

} // namespace
