/*
 * UI tests for the day dispatch sheet of TFmCarRun, the change-log window TfmCarLog, and opening
 * that log from the statistics window. DaySheetTest logs in, stores the firm name in CarUser and
 * opens the run window on kDay. Its sheet() clicks the print button and takes the one document
 * captured by PreviewScript, whose texts are checked by name. CarLogTest inserts CarMileLog rows
 * directly and opens the log window, which reads them when it opens and again on search. Messages
 * shown are collected by MessageBox::Script and read back through shown().
 */
#include "DispatchFixture.h"

#include "dispatch/FmCarLog.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/StatisticsForm.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/WindowFront.h"
#include "app/WindowOpen.h"
#include "shell/FmMain.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DateEdit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/Opened.h"
#include "platform/db/key/StatementKey.h"

#include <QPushButton>
#include <ibase.h>

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

namespace {

class DaySheetTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override {
        // A grade-A user sees every user's rows on the sheet.
        app.loginAs(QStringLiteral("KIM"), GradeA());
        // The firm name printed in the sheet's QrLbUser and QrLbUser2.
        exec(QStringLiteral("insert into CarUser (SangHo) values ('대한중기(주)')"));
    }
    void TearDown() override {
        // w is a QPointer, so a window already deleted by the test gives a null pointer, and
        // deleting that does nothing.
        delete w.data();
        DispatchFixture::TearDown();
    }

    void open() {
        w = new TFmCarRun;
        w->DeStartDay->setDateText(kDay);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Cleared so shown() holds only the messages raised after the window opened.
        MessageBox::Script::clear();
    }

    // The sheet the button previews, laid out.
    std::optional<qz::report::Document> sheet() {
        // Returns nullopt when the button previews nothing, or more than one document.
        qz::report::PreviewScript::clear();
        click(w->btnSave);
        if (qz::report::PreviewScript::previewed().size() != 1) return std::nullopt;
        return qz::report::PreviewScript::previewed().first();
    }

    // Holds the preview capture for the fixture's lifetime; sheet() reads its previewed list.
    qz::report::PreviewScript previews;
    QPointer<TFmCarRun> w;
};

TEST_F(DaySheetTest, ClientsInGroupsWithSubtotalsAndATotal) {
    // Entered in another order than the clients' names.
    makeDispatch(kDay, QStringLiteral("삼성물산"), 300000);
    // Rows are entered out of name order; the sheet must group them by client name.
    makeDispatch(kDay, QStringLiteral("대한건설"), 100000);
    makeDispatch(kDay, QStringLiteral("현대건설"), 50000);
    // Included because the grade-A user sees all rows; the row on kOtherDay is outside the period.
    makeDispatch(kDay, QStringLiteral("대한건설"), 200000, QStringLiteral("LEE"));   // another user's row
    makeDispatch(kDay, QStringLiteral("삼성물산"), 3000000000);                        // past 2^31 won
    makeDispatch(kOtherDay, QStringLiteral("대한건설"), 999);
    open();
    const auto doc = sheet();
    ASSERT_TRUE(doc) << shown().join(u'|').toStdString();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(doc->title, QStringLiteral("거래처별 배차 현황"));
    EXPECT_EQ(doc->textsNamed(u"QrLbGiGan"), QStringList{QStringLiteral("기간 : ") + kDay + QStringLiteral(" ~ ") + kDay});
    EXPECT_EQ(doc->textsNamed(u"QrLbCar"), QStringList{QStringLiteral("차량 : 전체")});
    EXPECT_EQ(doc->textsNamed(u"ENTERNAME"),
              (QStringList{QStringLiteral("대한건설"), QStringLiteral("대한건설"), QStringLiteral("삼성물산"),
                           QStringLiteral("삼성물산"), QStringLiteral("현대건설")}));
    EXPECT_EQ(doc->textsNamed(u"SubCaption"), QStringList(3, QStringLiteral("소      계")));
    // Subtotals per client in name order: 100000 + 200000 = 300000, then 300000 + 3000000000 =
    // 3000300000, then 50000.
    EXPECT_EQ(doc->textsNamed(u"SubREQKEUM"),
              (QStringList{QStringLiteral("300,000"), QStringLiteral("3,000,300,000"), QStringLiteral("50,000")}));
    // VAT is 10 % of each row, so the subtotals of tax follow the amounts.
    EXPECT_EQ(doc->textsNamed(u"SubVATKEUM"),
              (QStringList{QStringLiteral("30,000"), QStringLiteral("300,030,000"), QStringLiteral("5,000")}));
    EXPECT_EQ(doc->textsNamed(u"TotalCaption"), QStringList{QStringLiteral("계")});
    // 300000 + 3000300000 + 50000 = 3000650000. The VAT total is 30000 + 300030000 + 5000 =
    // 300065000, so the receivable total is 3000650000 + 300065000 = 3300715000.
    EXPECT_EQ(doc->textsNamed(u"TotalREQKEUM"), QStringList{QStringLiteral("3,000,650,000")});
    EXPECT_EQ(doc->textsNamed(u"TotalMISUKEUM"), QStringList{QStringLiteral("3,300,715,000")});
    EXPECT_EQ(doc->textsNamed(u"REQKEUM").first(), QStringLiteral("100,000"));
    EXPECT_EQ(doc->textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
    EXPECT_EQ(doc->pages.front().orientation, QPageLayout::Landscape);
    // The work query is closed again afterwards.
    EXPECT_FALSE(w->QyTemp.isOpen());
}

TEST_F(DaySheetTest, EveryPageCarriesItsNumberAndTheFirmOnce) {
    // Three rows fit on one page, and seventy rows spread over three.
    for (const int pages : {1, 3}) {
        SCOPED_TRACE(pages);
        exec(QStringLiteral("delete from CarMile"));
        for (int i = 0; i < (pages == 1 ? 3 : 70); ++i)
            makeDispatch(kDay, i % 2 ? QStringLiteral("대한건설") : QStringLiteral("삼성물산"), 1000 * (i + 1));
        delete w.data();
        open();
        const auto doc = sheet();
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->pageCount(), pages);
        // On the last page under the totals; on the others in the page footer.
        for (int p = 0; p < doc->pageCount(); ++p) {
            const qz::report::Page &page = doc->pages[size_t(p)];
            EXPECT_EQ(page.textsNamed(u"QrPageNo"), QStringList{QString::number(p + 1)}) << p;
            // The firm name must appear exactly once per page, either as QrLbUser under the totals
            // on the last page or as QrLbUser2 in the footer of the others.
            EXPECT_EQ(page.textsNamed(u"QrLbUser") + page.textsNamed(u"QrLbUser2"), QStringList{QStringLiteral("대한중기(주)")}) << p;
        }
        EXPECT_EQ(doc->pages.back().textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
        EXPECT_EQ(doc->textsNamed(u"TotalCaption"), QStringList{QStringLiteral("계")});
    }
}

TEST_F(DaySheetTest, AUserWhoSeesHisOwnRowsGetsOnlyThose) {
    makeDispatch(kDay, QStringLiteral("대한건설"), 100000, QStringLiteral("SEA"));
    makeDispatch(kDay, QStringLiteral("대한건설"), 200000, QStringLiteral("KIM"));
    makeDispatch(kDay, QStringLiteral("현대건설"), 50000, QStringLiteral("KIM"));
    // A grade-C user sees only the rows with his own user number, so one of the three rows,
    // 100000, is printed.
    app.loginAs(QStringLiteral("SEA"), GradeC());
    open();
    auto doc = sheet();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->textsNamed(u"TotalREQKEUM"), QStringList{QStringLiteral("100,000")});
    EXPECT_EQ(doc->textsNamed(u"ENTERNAME"), QStringList{QStringLiteral("대한건설")});

    // A day without his rows has nothing to print.
    delete w.data();
    // This row belongs to the other user, so the grade-C user has no rows on that day.
    makeDispatch(kOtherDay, QStringLiteral("대한건설"), 1, QStringLiteral("KIM"));
    open();
    w->DeStartDay->setDateText(kOtherDay);
    EXPECT_FALSE(sheet());
    // The "no registered data" message is shown instead of a preview.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
}

TEST_F(DaySheetTest, ADayWithoutRowsPrintsNothing) {
    open();
    EXPECT_FALSE(sheet());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    // The work query is closed even when there is nothing to print.
    EXPECT_FALSE(w->QyTemp.isOpen());
}

class CarLogTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), GradeA()); }
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    // Writes a log row directly, with the billed amount before and after, so the window's reading
    // can be checked without editing a dispatch.
    void log(const QString &when, const QString &kind, qint64 oldBilled, qint64 billed) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarMileLog (LOGDATE, LOGST, STARTDAY, ENTERNAME, CUSTCODE, "
                                               "OLD_REQKEUM, REQKEUM, OLD_PAYKEUM, PAYKEUM, FEE, USERNO) values "
                                               "(:W, :K, :D, '대한건설', 'C-1', :O, :N, 0, 0, 0, 'KIM')"));
        q.bind(QStringLiteral("W"), when).bind(QStringLiteral("K"), kind).bind(QStringLiteral("D"), kDay);
        q.bindMoney(QStringLiteral("O"), oldBilled).bindMoney(QStringLiteral("N"), billed).exec();
    }

    void open() {
        w = new TfmCarLog;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    QPointer<TfmCarLog> w;
};

TEST_F(CarLogTest, ARowChangedTwiceShowsBothChangesNewestFirst) {
    log(QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("수정"), 100000, 120000);
    log(QStringLiteral("2026-03-10 14:30:00"), QStringLiteral("수정"), 120000, 90000);
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("수정로그기록"));
    EXPECT_TRUE(shown().isEmpty());
    // The two changes are listed newest first by LOGDATE, so row 0 holds the later change from
    // 120000 to 90000.
    ASSERT_EQ(w->GridLog->rowCount(), 2);
    const qz::ui::GridModel *m = w->GridLog->model();
    EXPECT_EQ(m->displayText(0, m->columnOf(QStringLiteral("LOGDATE"))), QStringLiteral("2026-03-10 14:30:00"));
    EXPECT_EQ(m->displayText(0, m->columnOf(QStringLiteral("OLD_REQKEUM"))), QStringLiteral("120,000"));
    EXPECT_EQ(m->displayText(0, m->columnOf(QStringLiteral("REQKEUM"))), QStringLiteral("90,000"));
    EXPECT_EQ(m->displayText(1, m->columnOf(QStringLiteral("REQKEUM"))), QStringLiteral("120,000"));
    // Every column of the log but the client code, in the table's order.
    EXPECT_EQ(m->columnOf(QStringLiteral("CUSTCODE")), -1);
    // The last of the 30 columns is the user ID.
    EXPECT_EQ(m->columnCount(), 30);
    EXPECT_EQ(m->column(29).title, QStringLiteral("담당자ID"));

    log(QStringLiteral("2026-03-11 08:00:00"), QStringLiteral("삭제"), 90000, 0);
    // The row added after opening appears only after the search reloads the list.
    click(w->BtnSearch);
    EXPECT_EQ(w->GridLog->rowCount(), 3);
}

TEST_F(CarLogTest, AMissingTableIsAnEmptyListAndOtherErrorsAreSaid) {
    log(QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("수정"), 1, 2);
    // A computed column dividing by zero makes every read of the log fail with the engine's
    // arithmetic error.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CARMILELOG add BROKEN computed by (1/0)"));
    open();
    ASSERT_EQ(shown().size(), 1);
    // Said in Korean, with the engine's number; its own text goes to the log.
    EXPECT_EQ(shown().first(), QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다. (오류 번호 %1)").arg(isc_arith_except));

    MessageBox::Script::clear();
    delete w.data();
    // Without the table, the window shows an empty list and no message.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table CARMILELOG"));
    open();
    click(w->BtnSearch);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(w->GridLog->rowCount(), 0);
}

TEST_F(CarLogTest, OpensFromTheStatisticsWindowsHiddenButtonIntoTheWorkspace) {
    // The main window supplies the MDI workspace and the tab bar that the log window opens into.
    QPointer<TFmMain> main = new TFmMain;
    main->resize(1400, 800);
    main->show();
    ASSERT_TRUE(qz::app::OpenWindow(QStringLiteral("TFmFixPrint")));
    ASSERT_FALSE(qz::test::opened<TFmFixPrint>().isNull());
    // The log button is hidden, so the test calls click() on it directly.
    EXPECT_FALSE(qz::test::opened<TFmFixPrint>()->Form->btnLog->isVisible());
    qz::test::opened<TFmFixPrint>()->Form->btnLog->click();
    ASSERT_FALSE(qz::test::opened<TfmCarLog>().isNull());
    EXPECT_NE(qz::ui::mdiSubWindowOf(qz::test::opened<TfmCarLog>()), nullptr);
    // The log window must have a tab in the main window's tab bar.
    EXPECT_GE(main->MDITab->tabIndexOf(qz::test::opened<TfmCarLog>()), 0);
    // Once: a second click brings the same window forward.
    QPointer<TfmCarLog> first = qz::test::opened<TfmCarLog>();
    // A second click must not open another log window; the one already open is brought forward.
    qz::test::opened<TFmFixPrint>()->Form->btnLog->click();
    EXPECT_EQ(qz::test::opened<TfmCarLog>().data(), first.data());
    delete main.data();
}

} // namespace
