#include "dispatch/FmFixPrint.h"

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/DispatchEntry.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmCarRunEdit.h"
#include "dispatch/SeededDispatches.h"
#include "dispatch/StatisticsForm.h"
#include "dispatch/StatisticsWindow.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/os/Today.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Progress.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/Typing.h"
#include "support/Opened.h"
#include "support/SamePicture.h"
#include "platform/db/key/StatementKey.h"
#include "support/TempDb.h"
#include "support/SystemMouse.h"
#include "support/WorkWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using qz::db::Query;
using qz::test::Dispatch;
using qz::test::makeDispatch;
using qz::test::typeDate;
using qz::ui::DataGrid;
using qz::ui::MessageBox;

// Readable failures: texts as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The statistics window over a program folder whose database holds March 2024
// dispatches of two clients by users A1 (grade A) and C1 (grade C).
class FmFixPrintTest : public ::testing::Test {
public:
    void TearDown() override {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    qint64 add(const char16_t *tag, const char16_t *day, const std::function<void(Dispatch &)> &set = {}) {
        Dispatch d;
        d.tag = QString::fromUtf16(tag);
        d.day = QString::fromUtf16(day);
        if (set) set(d);
        return makeDispatch(app.conn(), d);
    }

    void seed() {
        ids[u"m01"_s] = add(u"m01", u"2024-03-01", [](Dispatch &d) {
            d.billed = 100000;
            d.collected = 110000;
            d.paid = PaidMark();
            d.payable = 90000;
        });
        ids[u"m02"_s] = add(u"m02", u"2024-03-05", [](Dispatch &d) {
            d.billed = 200000;
            d.collected = 50000;   // part of it
            d.nullPaid = true;     // written before the payment mark existed
        });
        ids[u"m03"_s] = add(u"m03", u"2024-03-10", [](Dispatch &d) {
            d.client = u"O'Neil 건설"_s;
            d.billed = 300000;
            d.user = u"C1"_s;
        });
        ids[u"m04"_s] = add(u"m04", u"2024-03-20", [](Dispatch &d) {
            d.billed = -15;        // a negative receivable
            d.car = u"서울34나5678"_s;
        });
        ids[u"old"_s] = add(u"old", u"2023-12-31", [](Dispatch &d) { d.billed = 1000; });
    }

    void login(const QString &grade, const QString &id = u"A1"_s) { app.loginAs(id, grade); }

    // The rows and their client registered, which the record editor's save asks for.
    void seedWithItsClient() {
        seed();
        Query(app.conn(), qz::db::kStatementKey, u"insert into Business (CarNo, CustNo) values ('대한건설', '2024-01-01-00001')"_s).exec();
    }

    void open() { w = qz::test::openStatisticsWindow(); }

    static void typeInto(QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->clear();
        qz::test::typeText(edit, text);
    }

    void period(const QString &first, const QString &last) {
        typeDate(w->Form->DeGiGan1, first);
        typeDate(w->Form->DeGiGan2, last);
    }

    void click(QAbstractButton *b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void searchMarch() {
        period(u"2024-03-01"_s, u"2024-03-31"_s);
        click(w->Form->btnPreview);
    }

    std::string shownTags() const {
        QStringList tags;
        for (int r = 0; r < w->Form->GridCarFix->rowCount(); ++r)
            tags.append(w->Form->GridCarFix->model()->field(r, u"JOBDETAIL"_s).asText());
        return tags.join(u' ').toStdString();
    }

    int rowOf(const QString &tag) const { return qz::test::rowOfTag(w, tag); }
    void tick(const QStringList &tags) { qz::test::tickTagged(w, tags); }

    CarMileRow row(const QString &tag) {
        Query q(app.conn(), qz::db::kStatementKey, u"select * from CarMile where JobDetail=:T"_s);
        q.bind(u"T"_s, tag);
        q.open();
        EXPECT_EQ(q.rowCount(), 1) << tag.toStdString();
        return q.isEmpty() ? CarMileRow() : CarMileRowAt(q, 0);
    }

    QString payYn(const QString &tag) {
        Query q(app.conn(), qz::db::kStatementKey, u"select coalesce(PayYN, 'NULL') from CarMile where JobDetail=:T"_s);
        q.bind(u"T"_s, tag);
        q.open();
        return q.field(0).asText();
    }

    // Another PC: a second attachment to the same database.
    qz::db::Connection &anotherPc() {
        if (!otherAttachment.isConnected()) {
            otherAttachment.setParams(qz::test::embeddedParams(app.databaseFile()));
            otherAttachment.connect();
        }
        return otherAttachment;
    }

    // The periods and the collection date start at today.
    qz::os::FixedToday day{QDate(2026, 4, 30)};
    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmFixPrint> w;
    QHash<QString, qint64> ids;
    qz::db::Connection otherAttachment;
};

TEST_F(FmFixPrintTest, OpensWithTodayEveryVehicleAndVatApart) {
    login(u"HI"_s);
    open();
    EXPECT_EQ(w->windowTitle(), u"배차통계"_s);
    EXPECT_EQ(w->Form->DeGiGan1->date(), qz::os::today());
    EXPECT_EQ(w->Form->DeGiGan2->date(), qz::os::today());
    EXPECT_TRUE(w->Form->deMyeongSe->isEmpty());
    EXPECT_FALSE(w->Form->EdCarNo->isEnabled());
    EXPECT_FALSE(w->Form->EdCarUser->isEnabled());
    EXPECT_TRUE(w->Form->CbVat->isChecked());
    EXPECT_EQ(w->Form->RgGubun->itemIndex(), 0);
    EXPECT_EQ(w->Form->rgType->itemIndex(), 0);
    EXPECT_TRUE(w->Form->PageControl1->isTabVisible(0));
    EXPECT_FALSE(w->Form->PageControl1->isTabVisible(1));
    EXPECT_FALSE(w->Form->PageControl1->isTabVisible(2));
    EXPECT_FALSE(w->qyTourSearch.isOpen());
    EXPECT_TRUE(w->Form->GridCarFix->isColumnHidden(StatisticsForm::ColJanKeum));
    EXPECT_FALSE(w->Form->RgPrint->isVisible());
    // Every output is there with its caption.
    const std::pair<QAbstractButton *, const char16_t *> captions[] = {
        {w->Form->btnPreview, u"검색하기(&V)"}, {w->Form->BtnPrint, u"인쇄미리보기(&P)"}, {w->Form->BtnExcel, u"엑셀 변환"},
        {w->Form->btnJobSpot, u"작업장소별 출력"}, {w->Form->btnBizAllMisu, u"거래처별 총미수금"}, {w->Form->BtnSearch, u"차주 전송자료"},
        {w->Form->BtnPicture, u"거래명세서"}, {w->Form->btnTaxCal, u"세금계산서"}, {w->Form->btnMagam, u"선택자료 거래명세서"},
        {w->Form->btnAllSel, u"전체선택"}, {w->Form->btnAllCls, u"선택해제"}, {w->Form->btnSuKeum, u"선택자료 수금처리"},
        {w->Form->btnPay, u"선택자료 지급처리"}, {w->Form->BtnDel2, u"선택삭제"}, {w->Form->BtnClose, u"종료(F12)"},
    };
    for (const auto &[b, caption] : captions) {
        EXPECT_EQ(b->text(), QString::fromUtf16(caption));
        EXPECT_TRUE(b->isVisible());
    }
}

TEST_F(FmFixPrintTest, SearchShowsRowsFootersAndTheClientsTotalReceivable) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
    EXPECT_EQ(shownTags(), "m01 m02 m03 m04");
    DataGrid *g = w->Form->GridCarFix;
    EXPECT_EQ(g->footerText(StatisticsForm::ColStartDay), u"합계"_s);
    EXPECT_EQ(g->footerText(StatisticsForm::ColReqKeum), u"599,985"_s);
    EXPECT_EQ(g->footerText(StatisticsForm::ColVatKeum), u"59,998"_s);
    EXPECT_EQ(g->footerText(StatisticsForm::ColSuKeum), u"160,000"_s);
    EXPECT_EQ(g->footerText(StatisticsForm::ColMisuKeum), u"499,983"_s);
    // No client typed: the total-receivable column stays away.
    EXPECT_TRUE(g->isColumnHidden(StatisticsForm::ColJanKeum));
    EXPECT_EQ(g->footerText(StatisticsForm::ColJanKeum), QString());

    // Receivables above 0 are red; 0 and negative ones are not.
    const QModelIndex red = g->model()->index(rowOf(u"m02"_s), StatisticsForm::ColMisuKeum);
    EXPECT_EQ(red.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    for (const char16_t *tag : {u"m01", u"m04"}) {
        const QModelIndex plain = g->model()->index(rowOf(QString::fromUtf16(tag)), StatisticsForm::ColMisuKeum);
        EXPECT_NE(plain.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    }

    // A client: its receivable over every date (the December row too) and every user.
    typeInto(w->Form->EdBusiness, u"대한건설"_s);
    click(w->Form->btnPreview);
    EXPECT_EQ(shownTags(), "m01 m02 m04");
    EXPECT_FALSE(g->isColumnHidden(StatisticsForm::ColJanKeum));
    EXPECT_EQ(g->footerText(StatisticsForm::ColJanKeum), u"171,083"_s);   // 0 + 170,000 - 17 + 1,100
    EXPECT_TRUE(g->model()->footerStyle(StatisticsForm::ColJanKeum).bold);
    // The footers sum what is shown now.
    EXPECT_EQ(g->footerText(StatisticsForm::ColReqKeum), u"299,985"_s);

    // A partner's name in the party edit: the column stays, with that name's client total (none).
    w->Form->cbBiz->setCurrentIndex(1);
    typeInto(w->Form->EdBusiness, u"협력중기"_s);
    click(w->Form->btnPreview);
    EXPECT_EQ(shownTags(), "");
    EXPECT_FALSE(g->isColumnHidden(StatisticsForm::ColJanKeum));
    EXPECT_EQ(g->footerText(StatisticsForm::ColJanKeum), u"0"_s);
}

TEST_F(FmFixPrintTest, FiltersReachTheGridThroughTheirControls) {
    login(u"HI"_s);
    seed();
    open();
    period(u"2024-03-01"_s, u"2024-03-31"_s);
    const struct {
        const char *name;
        std::function<void(FmFixPrintTest &)> set;
        const char *tags;
    } cases[] = {
        {"unpaid counts the NULL mark", [](FmFixPrintTest &t) { t.click(t.w->Form->RgGubun->item(4)); }, "m02 m03 m04"},
        {"paid", [](FmFixPrintTest &t) { t.click(t.w->Form->RgGubun->item(3)); }, "m01"},
        {"outstanding", [](FmFixPrintTest &t) { t.click(t.w->Form->RgGubun->item(2)); }, "m02 m03"},
        {"collected", [](FmFixPrintTest &t) { t.click(t.w->Form->RgGubun->item(1)); }, "m01 m02"},
        {"one vehicle",
         [](FmFixPrintTest &t) {
             t.click(t.w->Form->RgGubun->item(0));
             t.click(t.w->Form->RgCar->item(1));
             t.typeInto(t.w->Form->EdCarNo, u"서울34나5678"_s);
         },
         "m04"},
        {"client with an apostrophe",
         [](FmFixPrintTest &t) {
             t.click(t.w->Form->RgCar->item(0));
             t.typeInto(t.w->Form->EdBusiness, u"O'Neil 건설"_s);
         },
         "m03"},
        {"operator", [](FmFixPrintTest &t) {
             t.w->Form->EdBusiness->clear();
             t.click(t.w->Form->CheckBox1);
             t.typeInto(t.w->Form->EdCarUser, u"홍길동"_s);
         },
         "m01 m02 m03 m04"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*this);
        click(w->Form->btnPreview);
        EXPECT_EQ(shownTags(), c.tags);
    }
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
}

TEST_F(FmFixPrintTest, WrongInputsAreToldAndCloseTheGrid) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    ASSERT_TRUE(w->qyTourSearch.isOpen());

    typeDate(w->Form->DeGiGan2, u"2024-02-30"_s);
    click(w->Form->btnPreview);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, u"날짜를 바르게 입력하세요"_s);
    EXPECT_TRUE(w->Form->DeGiGan2->hasFocus());
    EXPECT_FALSE(w->qyTourSearch.isOpen());
    EXPECT_EQ(w->Form->GridCarFix->rowCount(), 0);

    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);
    click(w->Form->RgCar->item(1));
    click(w->Form->btnPreview);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text,
              u"차량번호를 입력하세요!\r\r차량번호를 입력하지 않을시에는 좌측의 전체차량을 선택하여 검색하세요."_s);
    EXPECT_TRUE(w->Form->EdCarNo->hasFocus());

    click(w->Form->RgCar->item(0));
    EXPECT_FALSE(w->Form->EdCarNo->isEnabled());
    click(w->Form->CheckBox1);
    EXPECT_TRUE(w->Form->EdCarUser->isEnabled());
    EXPECT_TRUE(w->Form->EdCarUser->hasFocus());
    click(w->Form->btnPreview);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text,
              u"기사를 입력하세요!\r\r기사로 검색하지 않을려면 체크를 해제시켜 주세요."_s);
    // The outputs' search says the same and gives none.
    EXPECT_FALSE(w->OutputSearch());
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 1);

    click(w->Form->CheckBox1);
    EXPECT_FALSE(w->Form->EdCarUser->isEnabled());
    EXPECT_TRUE(w->Form->EdCarUser->text().isEmpty());
    const std::optional<qz::db::BoundSql> search = w->OutputSearch(DispatchOutput::Other);
    ASSERT_TRUE(search);
    qz::db::Query found(app.conn());
    search->applyTo(found);
    found.open();
    EXPECT_EQ(found.rowCount(), 4);
    // An output over a search that finds nothing says so, and the loading panel goes.
    typeDate(w->Form->DeGiGan1, u"2025-01-01"_s);
    click(w->Form->btnJobSpot);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_FALSE(w->Form->Panel1->isVisible());
}

TEST_F(FmFixPrintTest, TitleClicksOrderTheSearchAndANewSearchResetsIt) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    QHeaderView *titles = w->Form->GridCarFix->view()->horizontalHeader();
    const auto clickTitle = [&](int column) {
        emit titles->sectionClicked(column);   // as the header reports a click on the title
    };
    clickTitle(6);   // 차량번호
    EXPECT_EQ(shownTags(), "m01 m02 m03 m04");   // 경기... before 서울...
    EXPECT_EQ(w->Form->CurrentOrder().sortField, u"CARNO"_s);
    EXPECT_TRUE(w->qyTourSearch.sql().endsWith(u" Order by CARNO, STARTDAY"_s));
    EXPECT_EQ(w->Form->GridCarFix->model()->headerData(6, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 0, 128));
    clickTitle(1);   // 거래처명: "O'Neil" sorts before Korean names
    EXPECT_EQ(shownTags(), "m03 m01 m02 m04");
    clickTitle(8);   // 청구금액 orders nothing
    EXPECT_EQ(shownTags(), "m03 m01 m02 m04");

    w->SortByStartDay(true);   // "내림차순" of the first title's menu
    EXPECT_EQ(shownTags(), "m04 m03 m02 m01");
    EXPECT_TRUE(w->qyTourSearch.sql().endsWith(u" Order by STARTDAY DESC, ID"_s));

    click(w->Form->btnPreview);
    EXPECT_EQ(shownTags(), "m01 m02 m03 m04");
    EXPECT_EQ(w->Form->GridCarFix->model()->sortColumn(), -1);
    EXPECT_FALSE(w->Form->Panel1->isVisible());
}

TEST_F(FmFixPrintTest, ANewSearchStartsAtTheFirstRowAndTheLeftEdge) {
    login(u"HI"_s);
    seed();
    open();
    w->resize(700, 500);   // narrower than the columns: the grid scrolls sideways
    searchMarch();
    QTableView *view = w->Form->GridCarFix->view();
    // The user goes down the list and to the right, then searches again.
    w->Form->GridCarFix->setCurrentRow(3);
    view->setCurrentIndex(w->Form->GridCarFix->model()->index(3, 20));
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    ASSERT_GT(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
    click(w->Form->btnPreview);
    EXPECT_EQ(w->Form->GridCarFix->currentRow(), 0);
    EXPECT_EQ(view->currentIndex().column(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());

    // Reading the same list again (after the editor closed) keeps the place.
    w->Form->GridCarFix->setCurrentRow(2);
    w->ReopenGrid();
    EXPECT_EQ(w->Form->GridCarFix->currentRow(), 2);
}

TEST_F(FmFixPrintTest, PickListsOfThePeriodFillTheirEdits) {
    login(u"HI"_s);
    seed();
    open();
    period(u"2024-03-01"_s, u"2024-03-31"_s);

    click(w->Form->RgCar->item(1));
    EXPECT_TRUE(w->Form->EdCarNo->hasFocus());
    qz::test::typeText(w->Form->EdCarNo, u"서울"_s);
    QTest::keyClick(w->Form->EdCarNo, Qt::Key_Return);
    ASSERT_TRUE(w->Form->GridCar->isOpen());
    EXPECT_EQ(w->Form->GridCar->grid()->rowCount(), 1);
    QTest::keyClick(w->Form->GridCar->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->Form->EdCarNo->text(), u"서울34나5678"_s);
    EXPECT_TRUE(w->Form->btnPreview->hasFocus());

    // The party list: the client register for clients, the period's values for the others.
    Query reg(app.conn(), qz::db::kStatementKey, u"insert into Business (CarNo, CustNo, Tel) values ('O''Neil 건설', '2024-01-01-00001', '')"_s);
    reg.exec();
    typeInto(w->Form->EdBusiness, u"O'N"_s);
    QTest::keyClick(w->Form->EdBusiness, Qt::Key_Return);
    ASSERT_TRUE(w->Form->GridBusiness->isOpen());
    // The search started with the list open: the list closes and the rows come (by button or F2).
    click(w->Form->btnPreview);
    EXPECT_FALSE(w->Form->GridBusiness->isOpen());
    EXPECT_TRUE(w->qyTourSearch.isOpen());
    QTest::keyClick(w->Form->EdBusiness, Qt::Key_Return);
    ASSERT_TRUE(w->Form->GridBusiness->isOpen());
    QTest::keyClick(w->Form->GridBusiness->grid()->view(), Qt::Key_F2);
    EXPECT_FALSE(w->Form->GridBusiness->isOpen());
    QTest::keyClick(w->Form->EdBusiness, Qt::Key_Return);
    ASSERT_TRUE(w->Form->GridBusiness->isOpen());
    EXPECT_EQ(w->Form->GridBusiness->grid()->model()->headerData(0, Qt::Horizontal).toString(), u"거래처명"_s);
    QTest::keyClick(w->Form->GridBusiness->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->Form->EdBusiness->text(), u"O'Neil 건설"_s);

    w->Form->cbBiz->setCurrentIndex(2);
    typeInto(w->Form->EdBusiness, u"25"_s);
    QTest::keyClick(w->Form->EdBusiness, Qt::Key_Return);
    ASSERT_TRUE(w->Form->GridBusiness->isOpen());
    EXPECT_EQ(w->Form->GridBusiness->grid()->model()->headerData(0, Qt::Horizontal).toString(), u"톤수"_s);
    // Opening the job-site list closes the party list.
    typeInto(w->Form->EdJobSpot, u"판교"_s);
    QTest::keyClick(w->Form->EdJobSpot, Qt::Key_Return);
    EXPECT_FALSE(w->Form->GridBusiness->isOpen());
    ASSERT_TRUE(w->Form->GridJobSpot->isOpen());
    QTest::keyClick(w->Form->GridJobSpot->grid()->view(), Qt::Key_Escape);
    EXPECT_FALSE(w->Form->GridJobSpot->isOpen());
    EXPECT_TRUE(w->Form->EdJobSpot->hasFocus());

    // A wrong period is told by the list that needs it.
    typeDate(w->Form->DeGiGan1, u"2024-13-01"_s);
    typeInto(w->Form->EdJobSpot, u"판교"_s);
    QTest::keyClick(w->Form->EdJobSpot, Qt::Key_Return);
    EXPECT_FALSE(w->Form->GridJobSpot->isOpen());
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{u"작업장소의 조회를 위해 배차일자를 바르게 입력하세요"_s});
    EXPECT_TRUE(w->Form->DeGiGan1->hasFocus());
}

TEST_F(FmFixPrintTest, IssuingCompanyListJoinsTheOwnFirmUnlessListed) {
    login(u"HI"_s);
    const auto exec = [&](const QString &sql) {
        Query q(app.conn(), qz::db::kStatementKey, sql);
        q.exec();
    };
    const auto names = [&] {
        QStringList n;
        for (int i = 0; i < w->Form->dbCompany->count(); ++i) n.append(w->Form->dbCompany->itemText(i));
        return n.join(u'|').toStdString();
    };
    open();
    EXPECT_EQ(w->Form->dbCompany->count(), 0);
    EXPECT_EQ(w->Form->SelectedSaupNo(), QString());
    delete w.data();

    exec(u"insert into CarUserList (SangHo, SaupNo, DaePyo, SeqNo) values ('나중기', '222-22-22222', '김', '2024-01-01-00001')"_s);
    exec(u"insert into CarUserList (SangHo, SaupNo, DaePyo, SeqNo) values ('가중기', '333-33-33333', '이', '2024-01-01-00002')"_s);
    open();   // no own record: the extra names, the first chosen
    EXPECT_EQ(names(), "가중기|나중기");
    EXPECT_EQ(w->Form->SelectedSaupNo(), u"333-33-33333"_s);
    delete w.data();

    exec(u"insert into CarUser (SangHo, SaupNo, DaePyo) values ('다중기', '111-11-11111', '박')"_s);
    open();   // the own firm joins the list and is chosen
    EXPECT_EQ(names(), "가중기|나중기|다중기");
    EXPECT_EQ(w->Form->SelectedSaupNo(), u"111-11-11111"_s);

    // Another company chosen stays chosen when the list is read again.
    w->Form->dbCompany->setCurrentIndex(1);
    exec(u"update CarUser set SaupNo='222-22-22222'"_s);
    w->RefreshCompanyList();
    EXPECT_EQ(names(), "가중기|나중기");   // the own number is among the extra names now
    EXPECT_EQ(w->Form->SelectedSaupNo(), u"222-22-22222"_s);
}

// Closes the modal dialog that comes up and notes what it held.
class ModalWatcher {
public:
    ModalWatcher() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *editor = qobject_cast<TFmCarRunEdit *>(QApplication::activeModalWidget());
            if (!editor) return;
            ids.append(QString::number(editor->RowId()));
            editor->close();
        });
        m_timer.start();
    }
    QStringList ids;

private:
    QTimer m_timer;
};

TEST_F(FmFixPrintTest, DoubleClickOrEnterOpensTheEditorOnTheRow) {
    const qz::test::WorkWindows windows;
    login(u"HI"_s);
    seed();
    open();
    ModalWatcher watcher;
    w->GridCarFixDblClick();   // nothing searched yet
    EXPECT_TRUE(watcher.ids.isEmpty());

    searchMarch();
    w->Form->GridCarFix->setCurrentRow(rowOf(u"m03"_s));
    w->Form->GridCarFix->view()->setFocus();
    QTest::keyClick(w->Form->GridCarFix->view(), Qt::Key_Return);
    ASSERT_EQ(watcher.ids, QStringList{QString::number(ids[u"m03"_s])});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qz::test::opened<TFmCarRunEdit>().isNull());

    const QModelIndex cell = w->Form->GridCarFix->model()->index(rowOf(u"m02"_s), 8);
    w->Form->GridCarFix->view()->scrollTo(cell);
    qz::test::doubleClick(w->Form->GridCarFix->view()->viewport(), w->Form->GridCarFix->view()->visualRect(cell).center());
    EXPECT_EQ(watcher.ids.value(1), QString::number(ids[u"m02"_s]));
}

// The record editor opened on a row by a double click: when it closes, after a save or
// without one, the grid is read again and stands on that row, by its ID.
TEST_F(FmFixPrintTest, TheGridStandsOnTheEditedRowWhenTheEditorCloses) {
    const qz::test::WorkWindows windows;
    login(u"HI"_s);
    seedWithItsClient();
    qz::db::Connection &other = anotherPc();
    open();
    searchMarch();
    ASSERT_EQ(shownTags(), "m01 m02 m03 m04");
    const QString m02 = QString::number(ids[u"m02"_s]);

    const struct {
        const char *what;
        bool save;
        const char16_t *remark;   // what the grid shows of the row afterwards
        const char16_t *day;      // typed into the editor's day, or nothing
        const char *tags;         // the grid afterwards
        int row;                  // where the edited row stands in it
    } cases[] = {
        {"saved", true, u"고침", nullptr, "m01 m02 m03 m04", 1},
        // Closing without a save still reads the grid again: another PC's change shows.
        {"closed", false, u"다른 PC", nullptr, "m01 m02 m03 m04", 1},
        // Saved on a later day, the row sorts last: the grid follows it there.
        {"moved", true, u"옮김", u"2024-03-25", "m01 m03 m04 m02", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::Script::clear();
        QStringList edited;
        QTimer driver;
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *editor = qobject_cast<TFmCarRunEdit *>(QApplication::activeModalWidget());
            if (!editor || !editor->isVisible() || editor->Panel3->LoadedId() < 0) return;
            driver.stop();
            edited.append(QString::number(editor->RowId()));
            if (c.save) {
                if (c.day) typeDate(editor->Panel3->DeStartDay, QString::fromUtf16(c.day));
                editor->Panel3->edSmBigo->setFocus();
                editor->Panel3->edSmBigo->selectAll();
                qz::test::typeText(editor->Panel3->edSmBigo, QString::fromUtf16(c.remark));
                QTest::mouseClick(editor->BtnESave, Qt::LeftButton);
            } else {
                Query(other, qz::db::kStatementKey, u"update CarMile set SmBigo='다른 PC' where JobDetail='m02'"_s).exec();
                QTest::mouseClick(editor->BtnClose, Qt::LeftButton);
            }
        });
        driver.start();
        const QModelIndex cell = w->Form->GridCarFix->model()->index(1, 8);
        qz::test::doubleClick(w->Form->GridCarFix->view()->viewport(), w->Form->GridCarFix->view()->visualRect(cell).center());
        ASSERT_EQ(edited, QStringList{m02});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qz::test::settle();

        EXPECT_TRUE(qz::test::opened<TFmCarRunEdit>().isNull());
        EXPECT_EQ(MessageBox::Script::shownTexts(), c.save ? QStringList{u"수정하였습니다."_s} : QStringList());
        EXPECT_EQ(row(u"m02"_s).SmBigo, QString::fromUtf16(c.remark));
        EXPECT_EQ(shownTags(), c.tags);
        EXPECT_EQ(w->Form->GridCarFix->currentKey(), m02);
        EXPECT_EQ(w->Form->GridCarFix->currentRow(), c.row);
        EXPECT_EQ(w->Form->GridCarFix->model()->field(c.row, u"SMBIGO"_s).asText(), QString::fromUtf16(c.remark));
    }
}

// Closed with the mouse over another row of the grid, saved or not, the editor leaves
// the grid on the row it was opened on: the pointer moving on over the grid chooses
// nothing, and Enter opens the same row again. The mouse goes through the window system
// as the user's does: the editor comes when the double click's button is up again.
TEST_F(FmFixPrintTest, TheEditorClosedByTheMouseOverAnotherRowLeavesTheGridOnItsRow) {
    const qz::test::WorkWindows windows;
    login(u"HI"_s);
    seedWithItsClient();
    add(u"m05", u"2024-03-25");
    add(u"m06", u"2024-03-26");
    open();
    searchMarch();
    ASSERT_EQ(shownTags(), "m01 m02 m03 m04 m05 m06");
    DataGrid *grid = w->Form->GridCarFix;
    QWidget *viewport = grid->view()->viewport();
    const auto rowAt = [&](int row) { return grid->view()->visualRect(grid->model()->index(row, 8)).center(); };
    const QString m05 = QString::number(grid->model()->field(4, u"ID"_s).asInt());

    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "closed");
        MessageBox::Script::clear();
        qz::test::SystemMouse mouse;
        QStringList opened;
        qz::test::whenModal<TFmCarRunEdit>([&](TFmCarRunEdit *editor) {
            opened.append(QString::number(editor->RowId()));
            // The button stands over the third row.
            QPushButton *button = save ? editor->BtnESave : editor->BtnClose;
            const QPoint onButton = button->rect().center();
            editor->move(editor->pos() + viewport->mapToGlobal(rowAt(2)) - button->mapToGlobal(onButton));
            EXPECT_EQ(grid->view()->indexAt(viewport->mapFromGlobal(button->mapToGlobal(onButton))).row(), 2);
            if (save) {
                editor->Panel3->edSmBigo->setFocus();
                editor->Panel3->edSmBigo->selectAll();
                qz::test::typeText(editor->Panel3->edSmBigo, u"고침"_s);
            }
            mouse.click(button, onButton);
        });
        mouse.doubleClickPress(viewport, rowAt(4));
        EXPECT_TRUE(opened.isEmpty()) << "opened with the button still down";
        mouse.release(viewport, rowAt(4));
        ASSERT_EQ(opened, QStringList{m05});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qz::test::settle();
        EXPECT_EQ(MessageBox::Script::shownTexts(), save ? QStringList{u"수정하였습니다."_s} : QStringList());

        // The pointer, where the button was, moves on over the grid.
        for (const QPoint step : {QPoint(0, 0), QPoint(4, 1), QPoint(9, 3)}) mouse.move(viewport, rowAt(2) + step);
        EXPECT_EQ(grid->currentRow(), 4);
        EXPECT_EQ(grid->currentKey(), m05);
        ModalWatcher watcher;
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_Return);
        EXPECT_EQ(watcher.ids, QStringList{m05});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The user scrolled the list away from its current row to look at rows further down. A read
// of the list the user did not ask for leaves those rows in view and the current row where it
// is: the watch's read after a save in the daily window (rows 25-53 in view, the fifth row
// current), and the read after 선택자료 수금처리 (rows 14-42 in view, the 48th current).
TEST_F(FmFixPrintTest, AReadTheUserDidNotAskForKeepsTheRowsInView) {
    login(u"HI"_s);
    seedWithItsClient();
    for (int i = 1; i <= 80; ++i) {
        const std::u16string tag = u"r%1"_s.arg(i, 2, 10, QLatin1Char('0')).toStdU16String();
        add(tag.c_str(), i <= 40 ? u"2024-03-06" : u"2024-03-07");
    }
    open();
    searchMarch();
    DataGrid *grid = w->Form->GridCarFix;
    QTableView *view = grid->view();
    const auto topRow = [&] { return view->rowAt(0); };
    const auto bottomRow = [&] { return view->rowAt(view->viewport()->height() - 1); };
    tick({u"r30"_s, u"r31"_s});

    qint64 savedInDaily = 0;
    const auto shownRemark = [&] {
        return grid->model()->field(grid->model()->rowOfKey(QString::number(savedInDaily)), u"SMBIGO"_s).asText();
    };
    const auto shownReceivable = [&] { return grid->model()->field(rowOf(u"r30"_s), u"MISUKEUM"_s).asMoney(); };
    const struct {
        const char *what;
        int top, current;                  // rows of the list, from 0
        std::function<void()> readAgain;
        std::function<bool()> readShows;   // the list shows what the action wrote
    } cases[] = {
        {"a save in the daily window", 24, 4,
         [&] {
             const auto daily = std::make_unique<TFmCarRun>();
             daily->resize(1300, 800);
             daily->DeStartDay->setDateText(u"2024-03-06"_s);
             daily->show();
             QApplication::setActiveWindow(daily.get());
             ASSERT_TRUE(QTest::qWaitForWindowActive(daily.get()));
             savedInDaily = daily->Panel3->LoadedId();
             ASSERT_GT(savedInDaily, 0);
             typeInto(daily->Panel3->edSmBigo, u"일일 비고"_s);
             click(daily->Panel3->BtnESave);
             EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
             daily->close();
             QApplication::setActiveWindow(w);
             qz::test::settle();
         },
         [&] { return shownRemark() == u"일일 비고"_s; }},
        {"선택자료 수금처리", 13, 47,
         [&] {
             click(w->Form->btnSuKeum);
             typeDate(w->Form->deSuday, u"2024-04-02"_s);
             QTest::keyClick(w->Form->deSuday, Qt::Key_Return);
             EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{u"선택한 자료를 수금처리하였습니다."_s});
             qz::test::settle();
         },
         [&] { return shownReceivable() == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::Script::clear();
        grid->setCurrentRow(c.current);
        // The list scrolled by the wheel: the current row stays.
        view->verticalScrollBar()->setValue(c.top);
        QCoreApplication::processEvents();
        ASSERT_EQ(topRow(), c.top);
        ASSERT_GT(bottomRow(), c.top + 20);
        ASSERT_TRUE(c.current < c.top || c.current > bottomRow());
        const QString current = grid->currentKey();
        const int bottom = bottomRow();

        c.readAgain();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.readShows()) << "the list was read again";
        EXPECT_EQ(topRow(), c.top);
        EXPECT_EQ(bottomRow(), bottom);
        EXPECT_EQ(grid->currentKey(), current);
        EXPECT_EQ(grid->currentRow(), c.current);
    }
}

// A double click pressed on a row, the pointer moved on over other rows with the button
// down, released there: the editor opens on the row pressed, and the grid stands on it.
TEST_F(FmFixPrintTest, ADoubleClickReleasedOverAnotherRowOpensTheRowPressed) {
    const qz::test::WorkWindows windows;
    login(u"HI"_s);
    seedWithItsClient();
    open();
    searchMarch();
    ASSERT_EQ(shownTags(), "m01 m02 m03 m04");
    DataGrid *grid = w->Form->GridCarFix;
    QWidget *viewport = grid->view()->viewport();
    const auto rowAt = [&](int row) { return grid->view()->visualRect(grid->model()->index(row, 8)).center(); };
    QStringList opened;
    qz::test::whenModal<TFmCarRunEdit>([&](TFmCarRunEdit *editor) {
        opened.append(QString::number(editor->RowId()));
        editor->close();
    });
    qz::test::SystemMouse mouse;
    mouse.doubleClickPress(viewport, rowAt(3));
    mouse.move(viewport, rowAt(2));
    mouse.move(viewport, rowAt(0));
    mouse.release(viewport, rowAt(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened, QStringList{QString::number(ids[u"m04"_s])});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qz::test::settle();
    EXPECT_EQ(grid->currentKey(), QString::number(ids[u"m04"_s]));
}

TEST_F(FmFixPrintTest, TickAllAndNoneTellWhenThereIsNothing) {
    login(u"HI"_s);
    seed();
    open();
    click(w->Form->btnAllSel);
    click(w->Form->btnSuKeum);
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 3);
    period(u"2025-01-01"_s, u"2025-01-31"_s);
    click(w->Form->btnPreview);
    click(w->Form->btnAllSel);
    click(w->Form->btnAllCls);
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{u"선택할 자료가 없습니다."_s, u"해제할 자료가 없습니다."_s}));
    MessageBox::Script::clear();

    searchMarch();
    click(w->Form->btnAllSel);
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 4);
    EXPECT_EQ(w->Form->GridCarFix->currentRow(), 3);
    click(w->Form->btnSuKeum);   // ticks present: the date panel opens with today
    EXPECT_TRUE(w->Form->plSuKeum->isVisible());
    EXPECT_EQ(w->Form->deSuday->date(), qz::os::today());
    QTest::keyClick(w->Form->deSuday, Qt::Key_Escape);
    EXPECT_FALSE(w->Form->plSuKeum->isVisible());
    click(w->Form->btnAllCls);
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 0);
    click(w->Form->btnPay);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{u"선택된 자료가 없습니다. 지급처리할 자료를 선택(체크박스에 체크표시)해 주세요."_s});
    EXPECT_FALSE(w->Form->plPay->isVisible());
}

TEST_F(FmFixPrintTest, CollectionMarksTheTickedRowsEvenAfterRowsArriveBeforeThem) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    tick({u"m01"_s, u"m02"_s, u"m04"_s});
    const CarMileRow fullBefore = row(u"m01"_s);

    // Other PCs add rows that sort before the ticked ones; the grid is read again.
    add(u"n01", u"2024-03-01");
    add(u"n02", u"2024-03-02");
    add(u"n03", u"2024-03-02");
    w->ReopenGrid();
    ASSERT_EQ(shownTags(), "m01 n01 n02 n03 m02 m03 m04");
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 3);

    click(w->Form->btnSuKeum);
    typeDate(w->Form->deSuday, u"2024-04-02"_s);
    QTest::keyClick(w->Form->deSuday, Qt::Key_Return);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{u"선택한 자료를 수금처리하였습니다."_s});
    EXPECT_FALSE(w->Form->plSuKeum->isVisible());
    EXPECT_FALSE(w->Form->PlDisplay->isVisible());
    EXPECT_TRUE(w->Form->GridCarFix->updatesEnabled());

    // A partial collection becomes the whole billed amount with tax; a negative one is set the same way.
    const CarMileRow m02 = row(u"m02"_s), m04 = row(u"m04"_s);
    EXPECT_EQ(m02.SuKeum, 220000);
    EXPECT_EQ(m02.MisuKeum, 0);
    EXPECT_EQ(m02.SuDay, u"2024-04-02"_s);
    EXPECT_EQ(m04.SuKeum, -17);
    EXPECT_EQ(m04.MisuKeum, 0);
    // A row collected in full keeps its date; rows not ticked are untouched.
    EXPECT_EQ(row(u"m01"_s).SuDay, fullBefore.SuDay);
    for (const char16_t *t : {u"n01", u"n02", u"n03", u"m03"}) {
        EXPECT_NE(row(QString::fromUtf16(t)).MisuKeum, 0) << QString::fromUtf16(t).toStdString();
        EXPECT_EQ(row(QString::fromUtf16(t)).SuDay, EmptyPayDate());
    }
    // The grid shows the new state and keeps its ticks.
    EXPECT_EQ(w->Form->GridCarFix->model()->field(rowOf(u"m02"_s), u"MISUKEUM"_s).asMoney(), 0);
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 3);
}

TEST_F(FmFixPrintTest, PaymentCountsANullMarkAsUnpaidAndKeepsPaidDates) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    const QString m01Paid = row(u"m01"_s).PayDay;
    tick({u"m01"_s, u"m02"_s});
    click(w->Form->btnPay);
    EXPECT_TRUE(w->Form->plPay->isVisible());
    typeDate(w->Form->dePayDay, u"2024-3-5"_s);   // one-digit month and day: refused
    click(w->Form->btnApp_pay);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, u"지급일자를 바르게 입력하세요"_s);
    EXPECT_EQ(payYn(u"m02"_s), u"NULL"_s);
    typeDate(w->Form->dePayDay, u"2024-04-05"_s);
    click(w->Form->btnApp_pay);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{u"선택한 자료를 지금처리하였습니다."_s});
    EXPECT_EQ(payYn(u"m02"_s), PaidMark());
    EXPECT_EQ(row(u"m02"_s).PayDay, u"2024-04-05"_s);
    EXPECT_EQ(row(u"m02"_s).PayKeum, 80000);   // the amounts stay
    EXPECT_EQ(row(u"m01"_s).PayDay, m01Paid);
    EXPECT_EQ(payYn(u"m03"_s), QString());
}

TEST_F(FmFixPrintTest, AFailureInTheMiddleLeavesEveryRowAsItWas) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    // The third of four rows cannot be changed (another PC holds it, say).
    app.conn().executeRaw(qz::db::kStatementKey, u"create exception E_HELD 'held elsewhere'"_s);
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger T_HELD for CarMile before update or delete as begin "
                                         "if (old.ID = %1) then exception E_HELD; end").arg(ids[u"m03"_s]));
    click(w->Form->btnAllSel);

    const struct {
        QAbstractButton *open;
        qz::ui::DateEdit *day;
        QAbstractButton *run;
        const char16_t *failed;
    } actions[] = {
        {w->Form->btnSuKeum, w->Form->deSuday, w->Form->btnApp_SuKeum, u"수금처리중 오류가 발생하였습니다. 다시 시도하세요."},
        {w->Form->btnPay, w->Form->dePayDay, w->Form->btnApp_pay, u"지급처리중 오류가 발생하였습니다. 다시 시도하세요."},
        {w->Form->BtnDel2, nullptr, nullptr, u"삭제처리중 오류가 발생하였습니다. 다시 시도하세요."},
    };
    for (const auto &a : actions) {
        SCOPED_TRACE(QString::fromUtf16(a.failed).toStdString());
        MessageBox::Script::clear();
        if (!a.day) MessageBox::Script::queueYes();
        click(a.open);
        if (a.day) click(a.run);
        QStringList told = MessageBox::Script::shownTexts();
        if (!a.day) told.removeFirst();   // the delete's question
        EXPECT_EQ(told, (QStringList{u"선택한 자료가 다른PC에서 변경되어 변경된 최신자료를 불러옵니다"_s, QString::fromUtf16(a.failed)}));
        EXPECT_FALSE(DM->AdoConnR.inTransaction());
        EXPECT_EQ(app.count(u"CarMile"_s), 5);
        EXPECT_EQ(row(u"m02"_s).MisuKeum, 170000);
        EXPECT_EQ(row(u"m02"_s).SuDay, u"2024-03-05"_s);
        EXPECT_EQ(payYn(u"m02"_s), u"NULL"_s);
        EXPECT_EQ(payYn(u"m04"_s), QString());
        // The grid keeps its rows and ticks, and is usable again.
        EXPECT_EQ(shownTags(), "m01 m02 m03 m04");
        EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 4);
        EXPECT_FALSE(w->Form->PlDisplay->isVisible());
        EXPECT_TRUE(w->Form->GridCarFix->updatesEnabled());
    }
}

// The server lost under a bulk action is told as lost, and only so: never laid at another
// PC's door; a marking's loss as a save's, the delete's as a delete's. Nothing changes,
// the grid keeps its rows and ticks, a marking's date panel shows again with its date,
// and the same action again opens the connection and goes through; the rows it marked
// stay ticked as marked, so that the delete after the markings takes them.
TEST_F(FmFixPrintTest, ABulkActionThatLosesTheServerSaysSoAndTheNextOneGoesThrough) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    tick({u"m02"_s, u"m04"_s});
    const struct {
        QAbstractButton *open;
        QAbstractButton *run;   // nullptr: the delete, which asks
        QWidget *panel;         // the marking's date panel
        qz::ui::DateEdit *day;
        const char16_t *done;
        QString lost;
        int rowsAfter;
    } actions[] = {
        {w->Form->btnSuKeum, w->Form->btnApp_SuKeum, w->Form->plSuKeum, w->Form->deSuday, u"선택한 자료를 수금처리하였습니다.",
         qz::ui::Guarded::SaveLostText(), 5},
        {w->Form->btnPay, w->Form->btnApp_pay, w->Form->plPay, w->Form->dePayDay, u"선택한 자료를 지금처리하였습니다.",
         qz::ui::Guarded::SaveLostText(), 5},
        {w->Form->BtnDel2, nullptr, nullptr, nullptr, u"선택한 자료를 삭제하였습니다.", qz::ui::Guarded::DeleteLostText(), 3},
    };
    const auto runIt = [&](const auto &a) {
        MessageBox::Script::clear();
        if (!a.run) MessageBox::Script::queueYes();
        click(a.open);
        if (a.run) click(a.run);
        QStringList told = MessageBox::Script::shownTexts();
        if (!a.run && !told.isEmpty()) told.removeFirst();   // the delete's question
        return told;
    };
    // What is stored, read as another PC reads it: the window's connection is left to the window.
    qz::db::Connection &other = anotherPc();
    const auto stored = [&] {
        Query q(other, qz::db::kStatementKey, u"select JobDetail, SuDay, coalesce(PayYN, 'NULL') from CarMile order by ID"_s);
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r)
            rows << q.at(r, 0).asText() + u' ' + q.at(r, 1).asText() + u' ' + q.at(r, 2).asText();
        return rows;
    };
    for (const auto &a : actions) {
        SCOPED_TRACE(QString::fromUtf16(a.done).toStdString());
        const QStringList before = stored();
        qz::test::breakConnection(app.conn());
        EXPECT_EQ(runIt(a), QStringList{a.lost});
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(shownTags(), "m01 m02 m03 m04");
        EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 2);
        EXPECT_FALSE(w->Form->PlDisplay->isVisible());
        if (a.panel) {
            EXPECT_TRUE(a.panel->isVisible());
            EXPECT_EQ(a.day->date(), qz::os::today());
        }

        EXPECT_EQ(runIt(a), QStringList{QString::fromUtf16(a.done)});
        EXPECT_EQ(app.count(u"CarMile"_s), a.rowsAfter);
    }
}

// A marking of many rows takes a while, and the grid under its date panel is not painted
// meanwhile: the panel is gone from the screen when the run starts, not left over the grid
// with its button looking live. Seen as the screen shows the window at the run's first
// write: where the panel was, what was there before it opened.
TEST_F(FmFixPrintTest, TheDatePanelIsGoneFromTheScreenWhenAMarkingStarts) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    tick({u"m02"_s, u"m04"_s});
    const auto screen = [this] {
        QCoreApplication::processEvents();
        return w->screen()->grabWindow(w->winId()).toImage();
    };
    const struct {
        QAbstractButton *open;
        QFrame *panel;
        QAbstractButton *run;
    } markings[] = {
        {w->Form->btnSuKeum, w->Form->plSuKeum, w->Form->btnApp_SuKeum},
        {w->Form->btnPay, w->Form->plPay, w->Form->btnApp_pay},
    };
    for (const auto &m : markings) {
        SCOPED_TRACE(m.panel->objectName().toStdString());
        MessageBox::Script::clear();
        const QImage before = screen();
        click(m.open);
        ASSERT_TRUE(m.panel->isVisible());
        const QRect area(m.panel->mapTo(w, QPoint(0, 0)), m.panel->size());
        ASSERT_TRUE(qz::test::samePicture(screen().copy(area), m.panel->grab().toImage())) << "the screen shows the panel";

        QImage atFirstWrite;
        app.conn().setBeforeNextWrite([&](qz::db::Connection &) {
            atFirstWrite = w->screen()->grabWindow(w->winId()).toImage().copy(area);
        });
        click(m.run);
        ASSERT_FALSE(atFirstWrite.isNull()) << "nothing was written";
        EXPECT_TRUE(qz::test::samePicture(atFirstWrite, before.copy(area)));
        EXPECT_EQ(MessageBox::Script::shownTexts().size(), 1);
    }
}

TEST_F(FmFixPrintTest, DeleteAsksThenRemovesTheTickedRows) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    tick({u"m02"_s, u"m04"_s});
    MessageBox::Script::queueNo();
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).caption, u"질문"_s);
    EXPECT_EQ(app.count(u"CarMile"_s), 5);

    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    const QList<MessageBox::Shown> shown = MessageBox::Script::takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, u"지금 선택한 자료를 삭제하면 복구가 불가능합니다.\r\r정말로 삭제하시겠습니까?"_s);
    EXPECT_EQ(shown[1].text, u"선택한 자료를 삭제하였습니다."_s);
    EXPECT_EQ(app.count(u"CarMile"_s), 3);
    EXPECT_EQ(shownTags(), "m01 m03");
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 0);
}

// Rows ticked for a delete while another PC (a second attachment) works on them: rows
// it changed after the search stop the whole delete, with how many, and the grid keeps
// its rows and ticks; a row it deleted is simply gone.
TEST_F(FmFixPrintTest, ADeleteOfTickedRowsSparesRowsAnotherPcChangedSinceTheSearch) {
    login(u"HI"_s);
    seed();
    qz::db::Connection &other = anotherPc();
    const auto otherPc = [&](const QString &sql) { Query(other, qz::db::kStatementKey, sql).exec(); };
    open();
    searchMarch();
    tick({u"m01"_s, u"m02"_s, u"m04"_s});
    otherPc(u"update CarMile set SmBigo='다른 PC' where JobDetail in ('m02', 'm04')"_s);
    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{u"지금 선택한 자료를 삭제하면 복구가 불가능합니다.\r\r정말로 삭제하시겠습니까?"_s,
                           u"선택한 자료 중 2건이 검색 후 다른PC에서 변경되었습니다.\r\r"
                           "덮어쓰지 않도록 선택한 자료를 하나도 삭제하지 않았습니다.\r다시 검색한 후 삭제하세요."_s}));
    EXPECT_EQ(app.count(u"CarMile"_s), 5);
    EXPECT_EQ(shownTags(), "m01 m02 m03 m04");
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedKeys(),
              (QStringList{QString::number(ids[u"m01"_s]), QString::number(ids[u"m02"_s]), QString::number(ids[u"m04"_s])}));
    EXPECT_FALSE(w->Form->PlDisplay->isVisible());
    EXPECT_TRUE(w->Form->GridCarFix->updatesEnabled());
    EXPECT_FALSE(DM->AdoConnR.inTransaction());

    // Searched again, the rows are taken as they now are; one the other PC deleted is no error.
    searchMarch();
    tick({u"m01"_s, u"m02"_s, u"m04"_s});
    otherPc(u"delete from CarMile where JobDetail='m01'"_s);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::shownTexts().value(1), u"선택한 자료를 삭제하였습니다."_s);
    EXPECT_EQ(MessageBox::Script::shownTexts().size(), 2);
    EXPECT_EQ(app.count(u"CarMile"_s), 2);
    EXPECT_EQ(shownTags(), "m03");
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 0);
}

// A tick keeps the row as the user saw it. Another PC changes a ticked row; a read of the
// grid the user did not ask for shows the new row, but 선택삭제 still claims the row as it
// was ticked and deletes nothing, as without that read. A new tick of the row takes it as
// it is now, and the delete goes through.
TEST_F(FmFixPrintTest, ATickedRowAnotherPcChangedIsNotDeletedAfterAReadTheUserDidNotAskFor) {
    login(u"HI"_s);
    seed();
    qz::db::Connection &other = anotherPc();
    open();
    searchMarch();
    const struct {
        const char *reRead;
        std::function<void()> read;
        QString ticked, changed;
    } cases[] = {
        {"another window saves a dispatch row", [&] { add(u"m05", u"2024-03-25"); }, u"m04"_s, u"m02"_s},
        {"the connection is opened again", [&] { DM->AdoConnR.reconnect(); }, u"m01"_s, u"m03"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reRead);
        tick({c.ticked, c.changed});
        Query(other, qz::db::kStatementKey, u"update CarMile set SmBigo='다른 PC' where JobDetail=:T"_s).bind(u"T"_s, c.changed).exec();
        c.read();
        qz::test::settle();
        EXPECT_EQ(w->Form->GridCarFix->model()->field(rowOf(c.changed), u"SMBIGO"_s).asText(), u"다른 PC"_s)
            << "the grid shows the row as it is now";
        const int rows = app.count(u"CarMile"_s);
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->Form->BtnDel2);
        EXPECT_EQ(MessageBox::Script::shownTexts().value(1), qz::db::ShownRowsChangedText(1, qz::db::RowPurpose::Delete));
        EXPECT_EQ(app.count(u"CarMile"_s), rows);
        EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 2);

        tick({c.changed, c.changed});   // off and on again
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->Form->BtnDel2);
        EXPECT_EQ(MessageBox::Script::shownTexts().value(1), u"선택한 자료를 삭제하였습니다."_s);
        EXPECT_EQ(app.count(u"CarMile"_s), rows - 2);
        EXPECT_EQ(rowOf(c.ticked), -1);
        EXPECT_EQ(rowOf(c.changed), -1);
    }
}

// A ticked row the user saved in the record editor is the user's own change, not another
// PC's: 선택삭제 deletes it with the other ticked rows, even when another PC had changed it
// before the editor loaded it (the editor showed that). Closed without a save, the row
// another PC changed is claimed as it was ticked, and the delete is refused.
TEST_F(FmFixPrintTest, ATickedRowSavedInTheEditorIsDeletedAsTheUserSavedIt) {
    const qz::test::WorkWindows windows;
    login(u"HI"_s);
    seedWithItsClient();
    qz::db::Connection &other = anotherPc();
    open();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved in the editor" : "closed without a save");
        searchMarch();
        tick({u"m02"_s, u"m04"_s});
        Query(other, qz::db::kStatementKey, u"update CarMile set SmBigo='다른 PC' where JobDetail='m02'"_s).exec();
        qz::test::whenModal<TFmCarRunEdit>([&](TFmCarRunEdit *editor) {
            if (save) {
                editor->Panel3->edSmBigo->setFocus();
                editor->Panel3->edSmBigo->selectAll();
                qz::test::typeText(editor->Panel3->edSmBigo, u"고침"_s);
                QTest::mouseClick(editor->BtnESave, Qt::LeftButton);
            }
            if (editor->isVisible()) QTest::mouseClick(editor->BtnClose, Qt::LeftButton);
        });
        const QModelIndex cell = w->Form->GridCarFix->model()->index(rowOf(u"m02"_s), 8);
        qz::test::doubleClick(w->Form->GridCarFix->view()->viewport(), w->Form->GridCarFix->view()->visualRect(cell).center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qz::test::settle();
        ASSERT_EQ(row(u"m02"_s).SmBigo, save ? u"고침"_s : u"다른 PC"_s);
        ASSERT_EQ(w->Form->GridCarFix->model()->tickedCount(), 2);

        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->Form->BtnDel2);
        if (save) {
            EXPECT_EQ(MessageBox::Script::shownTexts().value(1), u"선택한 자료를 삭제하였습니다."_s);
            EXPECT_EQ(rowOf(u"m02"_s), -1);
            EXPECT_EQ(rowOf(u"m04"_s), -1);
        } else {
            EXPECT_EQ(MessageBox::Script::shownTexts().value(1), qz::db::ShownRowsChangedText(1, qz::db::RowPurpose::Delete));
            EXPECT_EQ(app.count(u"CarMile"_s), 5);
        }
    }
}

TEST_F(FmFixPrintTest, RowsSelectedWithShiftAndCtrlAreTheRowsTheBulkActionsTake) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    // Clicks as the user makes them, on the frozen first columns.
    QTableView *frozen = w->Form->GridCarFix->view()->frozenView();
    ASSERT_NE(frozen, nullptr);
    const auto clickRow = [&](const char16_t *tag, Qt::KeyboardModifiers mods) {
        const QModelIndex at = w->Form->GridCarFix->model()->index(rowOf(QString::fromUtf16(tag)), 1);
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, mods, frozen->visualRect(at).center());
    };
    clickRow(u"m01", {});
    clickRow(u"m03", Qt::ShiftModifier);
    clickRow(u"m02", Qt::ControlModifier);
    EXPECT_EQ(w->Form->GridCarFix->model()->tickedCount(), 2);

    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::takeShown().value(1).text, u"선택한 자료를 삭제하였습니다."_s);
    EXPECT_EQ(shownTags(), "m02 m04");
    EXPECT_EQ(app.count(u"CarMile"_s), 3);
}

TEST_F(FmFixPrintTest, ResultGridFindsRowsAndLetsColumnsMove) {
    login(u"HI"_s);
    seed();
    open();
    searchMarch();
    EXPECT_TRUE(w->Form->GridCarFix->view()->horizontalHeader()->sectionsMovable());
    w->Form->GridCarFix->view()->setFocus();
    QTest::keyClick(w->Form->GridCarFix->view(), Qt::Key_F, Qt::ControlModifier);
    qz::ui::GridFindDialog *find = w->Form->GridCarFix->findDialog();
    ASSERT_NE(find, nullptr);
    find->columnBox()->setCurrentIndex(find->columnBox()->findText(u"작업내용"_s));
    find->textEdit()->setText(u"m04"_s);
    QTest::mouseClick(find->findButton(), Qt::LeftButton);
    EXPECT_EQ(w->Form->GridCarFix->currentRow(), rowOf(u"m04"_s));
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
}

TEST_F(FmFixPrintTest, GradeBReadsOnlyGradeAWorksOnEveryRowAndGradeCOnHisOwn) {
    login(GradeB(), u"B1"_s);
    seed();
    open();
    searchMarch();
    EXPECT_EQ(shownTags(), "m01 m02 m03 m04");
    for (QPushButton *b : {w->Form->btnSuKeum, w->Form->btnPay, w->Form->BtnDel2, w->Form->btnApp_SuKeum, w->Form->btnApp_pay})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->Form->btnAllSel->isEnabled());
    delete w.data();

    // Grade A works on every row with all three.
    login(GradeA(), u"A2"_s);
    open();
    for (QPushButton *b : {w->Form->btnSuKeum, w->Form->btnPay, w->Form->BtnDel2}) EXPECT_TRUE(b->isEnabled());
    searchMarch();
    tick({u"m02"_s, u"m04"_s});
    click(w->Form->btnSuKeum);
    click(w->Form->btnApp_SuKeum);
    click(w->Form->btnPay);
    click(w->Form->btnApp_pay);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{u"선택한 자료를 수금처리하였습니다."_s, u"선택한 자료를 지금처리하였습니다."_s}));
    EXPECT_EQ(row(u"m04"_s).MisuKeum, 0);
    EXPECT_EQ(payYn(u"m04"_s), PaidMark());
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::shownTexts().value(1), u"선택한 자료를 삭제하였습니다."_s);
    EXPECT_EQ(shownTags(), "m01 m03");
    delete w.data();

    login(GradeC(), u"C1"_s);
    add(u"m05", u"2024-03-11", [](Dispatch &d) { d.user = u"C1"_s; });
    add(u"m06", u"2024-03-12", [](Dispatch &d) { d.user = u"C1"_s; });
    open();
    for (QPushButton *b : {w->Form->btnSuKeum, w->Form->btnPay, w->Form->BtnDel2}) EXPECT_TRUE(b->isEnabled());
    searchMarch();
    EXPECT_EQ(shownTags(), "m03 m05 m06");
    click(w->Form->btnAllSel);
    const auto giveAway = [&](const QString &tag) {
        Query q(app.conn(), qz::db::kStatementKey, u"update CarMile set UserNo='A1' where JobDetail=:T"_s);
        q.bind(u"T"_s, tag);
        q.exec();
    };
    MessageBox::Script::clear();
    // A row that stopped being his after the search is not his to collect...
    giveAway(u"m03"_s);
    click(w->Form->btnSuKeum);
    click(w->Form->btnApp_SuKeum);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{u"선택한 자료를 수금처리하였습니다."_s});
    EXPECT_NE(row(u"m03"_s).MisuKeum, 0);
    EXPECT_EQ(row(u"m05"_s).MisuKeum, 0);
    EXPECT_EQ(shownTags(), "m05 m06");
    // ...nor to delete: changed since the list was read, it stops the delete.
    giveAway(u"m05"_s);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    EXPECT_TRUE(MessageBox::Script::shownTexts().value(1).startsWith(u"선택한 자료 중 1건이"_s))
        << MessageBox::Script::shownTexts().value(1).toStdString();
    EXPECT_EQ(app.count(u"CarMile"_s, u"JobDetail in ('m05', 'm06')"_s), 2);
    // Searched again, his own rows go.
    searchMarch();
    EXPECT_EQ(shownTags(), "m06");
    click(w->Form->btnAllSel);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->Form->BtnDel2);
    EXPECT_EQ(MessageBox::Script::shownTexts().value(1), u"선택한 자료를 삭제하였습니다."_s);
    EXPECT_EQ(app.count(u"CarMile"_s, u"JobDetail in ('m03', 'm05')"_s), 2);
    EXPECT_EQ(app.count(u"CarMile"_s, u"JobDetail='m06'"_s), 0);
    EXPECT_EQ(shownTags(), "");
}

} // namespace
