/*
 * Tests three insurance and inspection lists: TFmExpirCheck in its insurance (BOHEOM) and
 * inspection (GUMSA) modes, the subscription list TFmBoHeomSt and the payment-date list
 * TFmBoNapbuDate. The fixture logs in, seeds a CarUser firm row that the printed pages carry and
 * an EXCEL folder setting, and its helpers insert CarCheck inspections, BoHeom contracts and
 * NabBuKeum payment or change rows straight into the database. Each test opens a window, types a
 * period, searches or prints, and reads the grid as '|'-joined fields. Message boxes, previews and
 * opened sheets are recorded by script objects, and TearDown deletes whichever windows were
 * opened.
 */
#include "FleetFixture.h"

#include "fleet/FmBoHeomSt.h"
#include "fleet/FmBoNapbuDate.h"
#include "fleet/FmExpirCheck.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DateEdit.h"
#include "app/LoginState.h"
#include "support/SheetFile.h"
#include "platform/db/key/StatementKey.h"

#include <QCheckBox>
#include <QComboBox>

using qz::test::typeDate;
using qz::ui::MessageBox;

namespace {

class ListsTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        // The firm name of this row is what the pages print in QrLbUser and QrLbUser2.
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarUser (SANGHO, SAUPNO) values ('한빛중기', '1')"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
    }
    void TearDown() override {
        // QPointers are null for windows a test never opened, and deleting null does nothing.
        delete expiry.data();
        delete subscriptions.data();
        delete payments.data();
        FleetFixture::TearDown();
    }
    // An inspection row with start and end day, a fixed place that the inspection list shows in
    // NAME, and its owning user.
    void inspection(const QString &car, const QString &start, const QString &end, const QString &user = QStringLiteral("KIM")) {
        exec(QStringLiteral("insert into CarCheck (CarNo, StartDay, EndDay, JangSo, UserNo) values (:P1, :P2, :P3, '수원검사소', :P4)"),
             {car, start, end, user});
    }
    // Creates the vehicle on first use only. The contract day fills both GyeYakDate and
    // GiGanDate1, the end GiGanDate2, and instalment BunNabDate.
    void contract(int key, const QString &car, const QString &day, const QString &end, const QString &instalment = QStringLiteral("-  -"),
                  const QString &user = QStringLiteral("KIM"), qint64 premium = 500000) {
        if (app.count(QStringLiteral("Car"), QStringLiteral("CarNo='%1'").arg(car)) == 0) makeCar(car, QStringLiteral("덤프"));
        exec(QStringLiteral("insert into BoHeom (AddNo, UserNo, CarNo, GyeYakDate, GiGanDate1, GiGanDate2, BunNabDate, ToTalCoin, "
                            "InSuCompany, InSuTel, GyeYakJa, InSuUser) values (:P1, :P2, :P3, :P4, :P4, :P5, :P6, :P7, '한빛화재', "
                            "'02-123-4567', '홍길동', '김담당')"),
             {QString::number(key), user, car, day, end, instalment, QString::number(premium)});
    }
    // A '납부' row: the amount goes to NabBuMoney, change and remainder stay zero.
    void payment(int key, const QString &day, qint64 amount) {
        exec(QStringLiteral("insert into NabBuKeum (AddNo, GuBun, YoungSuDate, PayWay, ChangeMoney, NabBuMoney, RemainMoney) "
                            "values (:P1, '납부', :P2, '현금', 0, :P3, 0)"),
             {QString::number(key), day, QString::number(amount)});
    }
    // A '변경' row: the amount goes to ChangeMoney and NabBuMoney stays 0; the payment list does not
    // count it.
    void change(int key, const QString &day, qint64 amount) {
        exec(QStringLiteral("insert into NabBuKeum (AddNo, GuBun, YoungSuDate, ChangeMoney, NabBuMoney, RemainMoney) "
                            "values (:P1, '변경', :P2, :P3, 0, 0)"),
             {QString::number(key), day, QString::number(amount)});
    }
    // Kept in expiry so TearDown frees it; BOHEOM opens on the insurance expiry item, GUMSA on
    // inspections.
    TFmExpirCheck *openExpiry(const QString &mode) {
        expiry = new TFmExpirCheck(mode);
        expiry->resize(1200, 800);
        expiry->show();
        return expiry;
    }
    // An empty string clears the edit; anything else is typed, so partial or impossible dates
    // reach the window as a user would enter them.
    void period(qz::ui::DateEdit *from, qz::ui::DateEdit *to, const QString &a, const QString &b) {
        if (a.isEmpty()) from->clearDate();
        else typeDate(from, a);
        if (b.isEmpty()) to->clearDate();
        else typeDate(to, b);
    }
    // One string per grid row: the named fields' texts, trimmed and joined by '|', in grid order.
    QStringList rows(qz::ui::DataGrid *grid, const QStringList &fields) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields) cells << grid->model()->field(r, f).asText().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }
    // The recorded message texts, in the order shown.
    QStringList shown() { return MessageBox::Script::shownTexts(); }

    // Records message boxes for the fixture's life; tests clear it between steps.
    MessageBox::Script script;
    // Catches previews so previewed() holds the printed documents.
    qz::report::PreviewScript previews;
    QPointer<TFmExpirCheck> expiry;
    QPointer<TFmBoHeomSt> subscriptions;
    QPointer<TFmBoNapbuDate> payments;
};

TEST_F(ListsTest, EachVehicleShowsItsLatestDateInsideThePeriod) {
    const QString a = QStringLiteral("A-1"), b = QStringLiteral("B-2"), c = QStringLiteral("C-3");
    // A-1's first contract ends inside the period, its second after it; both instalment dates,
    // 2024-03-05 and 2024-04-11, fall inside.
    contract(1, a, QStringLiteral("2023-03-11"), QStringLiteral("2024-03-10"), QStringLiteral("2024-03-05"));
    contract(2, a, QStringLiteral("2024-03-11"), QStringLiteral("2024-05-20"), QStringLiteral("2024-04-11"));
    // Two contracts of one vehicle ending the same day inside the period: both listed.
    contract(3, b, QStringLiteral("2023-04-01"), QStringLiteral("2024-03-31"));
    contract(4, b, QStringLiteral("2023-04-02"), QStringLiteral("2024-03-31"));
    // C-3 ends after the period and must not appear.
    contract(5, c, QStringLiteral("2023-06-01"), QStringLiteral("2024-06-30"));
    // Both A-1 inspections end inside the period, 2024-03-02 and 2024-04-20.
    inspection(a, QStringLiteral("2022-03-02"), QStringLiteral("2024-03-02"));
    inspection(a, QStringLiteral("2024-03-03"), QStringLiteral("2024-04-20"));

    TFmExpirCheck *w = openExpiry(QStringLiteral("BOHEOM"));
    EXPECT_EQ(w->cBoxFilter->currentText(), QStringLiteral("보험만기일"));
    EXPECT_TRUE(w->EdDay1->isEmpty());
    period(w->EdDay1, w->EdDay2, QStringLiteral("2024-03-01"), QStringLiteral("2024-04-30"));
    click(w->btnPreview);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // A-1 shows 2024-03-10, its only end date in the period, not 2024-05-20; B-2's tie gives two
    // rows.
    EXPECT_EQ(rows(w->DgSafe, {QStringLiteral("CARNO"), QStringLiteral("ENDDAY")}),
              (QStringList{QStringLiteral("A-1|2024-03-10"), QStringLiteral("B-2|2024-03-31"), QStringLiteral("B-2|2024-03-31")}));
    EXPECT_FALSE(w->DgSafe->isColumnHidden(4));

    // Index 2 is the instalment date: of 2024-03-05 and 2024-04-11 the later lands in STARTDAY
    // beside the contract end.
    w->cBoxFilter->setCurrentIndex(2);
    // The change handler is called directly after the index is set.
    w->cBoxFilterChange();
    click(w->btnPreview);
    EXPECT_EQ(rows(w->DgSafe, {QStringLiteral("CARNO"), QStringLiteral("STARTDAY"), QStringLiteral("ENDDAY")}),
              (QStringList{QStringLiteral("A-1|2024-04-11|2024-05-20")}));

    // Index 0 is the inspection date: the later end, 2024-04-20, with its place in NAME; column 4
    // is hidden and column 2 titled for inspections.
    w->cBoxFilter->setCurrentIndex(0);
    w->cBoxFilterChange();
    click(w->btnPreview);
    EXPECT_EQ(rows(w->DgSafe, {QStringLiteral("CARNO"), QStringLiteral("ENDDAY"), QStringLiteral("NAME")}),
              (QStringList{QStringLiteral("A-1|2024-04-20|수원검사소")}));
    EXPECT_TRUE(w->DgSafe->isColumnHidden(4));
    EXPECT_EQ(w->DgSafe->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("검사만기일"));
}

TEST_F(ListsTest, PeriodsMustBeRealDatesInOrder) {
    TFmExpirCheck *w = openExpiry(QStringLiteral("GUMSA"));
    // An empty start gives the message without '!', unlike a bad date; 2024-02-30 and a bare
    // year-month are both refused; a start after the end has its own text; a valid period with no
    // rows ends in the no-data message.
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"", "2024-04-30", "날자를 바르게 입력하세요"},
        {"2024-02-30", "2024-04-30", "날자를 바르게 입력하세요!"},
        {"2024-03", "2024-04-30", "날자를 바르게 입력하세요!"},
        {"2024-05-01", "2024-04-30", "기간의 시작일이 종료일보다 늦습니다. 날자를 바르게 입력하세요!"},
        {"2024-03-01", "2024-04-30", "찾는 자료가 없습니다."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // Cleared per case so each expects exactly one message.
        MessageBox::Script::clear();
        period(w->EdDay1, w->EdDay2, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        click(w->btnPreview);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(ListsTest, AUserWhoDoesNotSeeAllRowsGetsTheVehiclesOfHisOwnDates) {
    contract(1, QStringLiteral("A-1"), QStringLiteral("2023-03-11"), QStringLiteral("2024-03-10"), QStringLiteral("-  -"),
             QStringLiteral("PARK"));
    contract(2, QStringLiteral("B-2"), QStringLiteral("2023-03-12"), QStringLiteral("2024-03-20"), QStringLiteral("-  -"),
             QStringLiteral("LEE"));
    // Another user's contract of the same vehicle ending the same day is his, not listed twice here.
    contract(3, QStringLiteral("A-1"), QStringLiteral("2023-03-13"), QStringLiteral("2024-03-10"), QStringLiteral("-  -"),
             QStringLiteral("LEE"));
    inspection(QStringLiteral("A-1"), QStringLiteral("2022-04-01"), QStringLiteral("2024-04-01"), QStringLiteral("PARK"));
    inspection(QStringLiteral("A-1"), QStringLiteral("2022-04-02"), QStringLiteral("2024-04-01"), QStringLiteral("LEE"));
    // Grade C for PARK: only his own rows come back.
    app.loginAs(QStringLiteral("PARK"), GradeC());
    TFmExpirCheck *w = openExpiry(QStringLiteral("BOHEOM"));
    period(w->EdDay1, w->EdDay2, QStringLiteral("2024-03-01"), QStringLiteral("2024-04-30"));
    click(w->btnPreview);
    // PARK's A-1 contract, starting 2023-03-11; neither B-2 nor LEE's A-1 contract ending the same
    // day.
    EXPECT_EQ(rows(w->DgSafe, {QStringLiteral("CARNO"), QStringLiteral("STARTDAY")}),
              QStringList{QStringLiteral("A-1|2023-03-11")});
    w->cBoxFilter->setCurrentIndex(0);
    w->cBoxFilterChange();
    click(w->btnPreview);
    EXPECT_EQ(rows(w->DgSafe, {QStringLiteral("CARNO"), QStringLiteral("STARTDAY")}),
              QStringList{QStringLiteral("A-1|2022-04-01")});
}

TEST_F(ListsTest, TheExpiryListPrintsOnlyAsSearchedOnRuledPages) {
    // Vehicles V001 to V039 whose inspections end on 2024-03-(i % 28 + 1): i = 1 gives 03-02, i =
    // 28 gives 03-01, i = 39 gives 03-12, all in March.
    for (int i = 1; i <= 39; ++i)
        inspection(QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("2023-03-01"),
                   QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
    TFmExpirCheck *w = openExpiry(QStringLiteral("GUMSA"));
    // Printing before a search is refused.
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")});
    period(w->EdDay1, w->EdDay2, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    click(w->btnPreview);
    ASSERT_EQ(w->DgSafe->rowCount(), 39);
    MessageBox::Script::clear();
    click(w->BtnPrint);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    const qz::report::Document &doc = qz::report::PreviewScript::previewed().first();
    // 38 rows fill page 1 and one row is left for page 2, where detailCount with its flag set
    // counts 37.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].detailCount(), 38);
    EXPECT_EQ(doc.pages[1].detailCount(true), 37);
    EXPECT_EQ(doc.pages[0].find(u"TitleLB")->text, QStringLiteral("검사 만기 차량 목록"));
    EXPECT_EQ(doc.pages[0].find(u"QRLabel8")->text, QStringLiteral(" 비   고"));
    EXPECT_TRUE(doc.pages[0].findAll(u"NUM4").empty()) << "no telephone in the inspection list";
    // The first printed vehicle is the grid's first row, so printing follows the searched order.
    EXPECT_EQ(doc.pages[0].findAll(u"Namelbl").front()->text, w->DgSafe->model()->field(0, QStringLiteral("CARNO")).asText());
    EXPECT_EQ(doc.pages[1].find(u"QrLbUser")->text, QStringLiteral("한빛중기"));
    // The last page's summary: its page number beside the firm's name.
    ASSERT_NE(doc.pages[1].find(u"QrPageNo2"), nullptr);
    EXPECT_EQ(doc.pages[1].find(u"QrPageNo2")->text, QStringLiteral("2"));
    // The same top edge: page number and firm name share the summary line.
    EXPECT_EQ(doc.pages[1].find(u"QrPageNo2")->rect.top(), doc.pages[1].find(u"QrLbUser2")->rect.top());
    EXPECT_EQ(doc.pages[1].find(u"QrLbUser2")->text, QStringLiteral("한빛중기"));
    // Page 1 has no summary.
    EXPECT_EQ(doc.pages[0].find(u"QrPageNo2"), nullptr);

    // Another item picked after the search: a new search first.
    MessageBox::Script::clear();
    // Changing the item after a search makes the rows unprintable until btnPreview runs again.
    w->cBoxFilter->setCurrentIndex(1);
    w->cBoxFilterChange();
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")});
}

TEST_F(ListsTest, TheSubscriptionListShowsTheLatestContractPrintedAndExported) {
    contract(1, QStringLiteral("A-1"), QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"));
    // A-1's later contract carries the premium and the instalment date the sheet checks.
    contract(2, QStringLiteral("A-1"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("2024-06-01"),
             QStringLiteral("KIM"), 1234000);
    // 24 more vehicles make 25, one more than page 1 holds.
    for (int i = 1; i <= 24; ++i)
        contract(10 + i, QStringLiteral("Z-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("2024-02-01"),
                 QStringLiteral("2025-01-31"));
    subscriptions = new TFmBoHeomSt;
    subscriptions->show();
    // PrintBtn previews without any period or search.
    click(subscriptions->PrintBtn);
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    const qz::report::Document &doc = qz::report::PreviewScript::previewed().first();
    ASSERT_EQ(doc.pageCount(), 2) << "25 vehicles: 24 rows and one";
    EXPECT_EQ(doc.pages[1].detailCount(true), 23);
    EXPECT_EQ(doc.pages[0].find(u"QrLbTitle")->text, QStringLiteral("보험 가입 현황"));
    // The date line is today's date, with year, month and day markers.
    EXPECT_EQ(doc.pages[0].find(u"QrLbDate")->text,
              qz::os::today().toString(QStringLiteral("yyyy년 MM월 dd일")));
    EXPECT_EQ(doc.pages[0].findAll(u"GIGANDATE2").front()->text, QStringLiteral("2024-12-31"));
    // The premium prints with thousands separators.
    EXPECT_EQ(doc.pages[0].findAll(u"TOTALCOIN").front()->text, QStringLiteral("1,234,000"));

    qz::report::PreviewScript::clear();
    // CbOldData shows A-1's earlier contract, ending 2023-12-31.
    toggle(subscriptions->CbOldData);
    click(subscriptions->PrintBtn);
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    EXPECT_EQ(qz::report::PreviewScript::previewed().first().pages[0].findAll(u"GIGANDATE2").front()->text,
              QStringLiteral("2023-12-31"));

    // Records the written sheet in opened() for reading back.
    qz::sheet::Opener::Script opener(true);
    // Toggled back so the sheet holds the latest contracts.
    toggle(subscriptions->CbOldData);
    click(subscriptions->Btn_Excel);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(s.name, QStringLiteral("보험가입현황"));
    // Title in row 1, column 5; headers in row 3 from column 1 to 10; data from row 4, with A-1's
    // end date in column 4 and instalment in column 7.
    EXPECT_EQ(s.at(1, 5).text, QStringLiteral("보험가입현황"));
    EXPECT_EQ(s.at(3, 1).text, QStringLiteral("차량번호"));
    EXPECT_EQ(s.at(3, 10).text, QStringLiteral("보험사연락처"));
    EXPECT_EQ(s.at(4, 1).text, QStringLiteral("A-1"));
    EXPECT_EQ(s.at(4, 4).text, QStringLiteral("2024-12-31"));
    EXPECT_EQ(s.at(4, 7).text, QStringLiteral("2024-06-01"));
    EXPECT_FALSE(s.has(29, 1)) << "25 rows from row 4";
}

// The list read last follows the contracts saved elsewhere in the program.
TEST_F(ListsTest, TheSubscriptionListIsReadAgainAfterAContractIsSavedElsewhere) {
    contract(1, QStringLiteral("A-1"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    subscriptions = new TFmBoHeomSt;
    subscriptions->show();
    click(subscriptions->PrintBtn);
    // The print filled the grid with the one contract.
    ASSERT_EQ(subscriptions->Grid_Consul->rowCount(), 1);
    contract(2, QStringLiteral("B-2"), QStringLiteral("2024-02-01"), QStringLiteral("2025-01-31"));
    // settle() processes pending events, after which the grid shows the new contract without
    // another print.
    qz::test::settle();
    EXPECT_EQ(subscriptions->Grid_Consul->rowCount(), 2);
    // The latest contract of a vehicle only, as the box says.
    contract(3, QStringLiteral("A-1"), QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
    qz::test::settle();
    // A newer A-1 contract replaces A-1's row rather than adding one; the first row now ends
    // 2025-12-31.
    EXPECT_EQ(subscriptions->Grid_Consul->rowCount(), 2);
    EXPECT_EQ(subscriptions->Grid_Consul->model()->field(0, QStringLiteral("GIGANDATE2")).asText(), QStringLiteral("2025-12-31"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(ListsTest, PaymentsOfAPeriodCarryTheirOrdinalAmongAllTheContractsPayments) {
    // A-1 pays on 01-10 and 03-10 with a zero row on 02-01 between.
    contract(1, QStringLiteral("A-1"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    payment(1, QStringLiteral("2024-01-10"), 400000);
    payment(1, QStringLiteral("2024-02-01"), 0);   // left by an older save: no payment
    payment(1, QStringLiteral("2024-03-10"), 400000);
    contract(2, QStringLiteral("B-2"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    // B-2 pays on the 10th of each of three months.
    for (const char *d : {"2024-01-10", "2024-02-10", "2024-03-10"}) payment(2, QString::fromLatin1(d), 100000);
    // A premium change between two payments is no payment.
    contract(3, QStringLiteral("C-3"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    payment(3, QStringLiteral("2024-01-10"), 300000);
    change(3, QStringLiteral("2024-02-01"), 50000);
    payment(3, QStringLiteral("2024-03-10"), 300000);
    payments = new TFmBoNapbuDate;
    payments->show();
    click(payments->BtnPrint);
    // Printing before a search is refused.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")});
    MessageBox::Script::clear();
    // A bare year-month in the first date is refused.
    typeDate(payments->EdDay1, QStringLiteral("2024-03"));
    click(payments->btnPreview);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("날자를 바르게 입력하세요!")});
    MessageBox::Script::clear();
    period(payments->EdDay1, payments->EdDay2, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-31"));
    click(payments->btnPreview);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // Ordinals count from the contract's first payment, not the period's: A-1's 03-10 is 2nd
    // because the zero row is skipped, B-2's are 2nd and 3rd, C-3's 03-10 is 2nd because the
    // change row is skipped.
    EXPECT_EQ(rows(payments->DgSafe, {QStringLiteral("CARNO"), QStringLiteral("YOUNGSUDATE"), QStringLiteral("NABBUMONEY"),
                                      QStringLiteral("IMSINAPBUCNT")}),
              (QStringList{QStringLiteral("A-1|2024-03-10|400000|2"), QStringLiteral("B-2|2024-02-10|100000|2"),
                           QStringLiteral("B-2|2024-03-10|100000|3"), QStringLiteral("C-3|2024-03-10|300000|2")}));
    click(payments->BtnPrint);
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    const qz::report::Page &page = qz::report::PreviewScript::previewed().first().pages[0];
    EXPECT_EQ(page.find(u"QrLbTitle")->text, QStringLiteral("보험 납부일자 목록"));
    EXPECT_EQ(page.detailCount(), 24);
    // Amounts print with thousands separators; entries 2 and 3 are B-2's third payment and C-3's
    // second.
    EXPECT_EQ(page.findAll(u"NABBUMONEY").front()->text, QStringLiteral("400,000"));
    EXPECT_EQ(page.findAll(u"IMSINAPBUCNT")[2]->text, QStringLiteral("3"));
    EXPECT_EQ(page.findAll(u"IMSINAPBUCNT")[3]->text, QStringLiteral("2"));

    // Each date of the second list gets its position, counted from 1, in the first; a repeated
    // date takes the first match and an absent one gives 0: 01-10 gives 1, 03-10 gives 3, 04-10
    // gives 0.
    EXPECT_EQ(PaymentOrdinals({QStringLiteral("01-10"), QStringLiteral("01-10"), QStringLiteral("03-10")},
                              {QStringLiteral("01-10"), QStringLiteral("03-10"), QStringLiteral("04-10")}),
              (QList<int>{1, 3, 0}));
}

} // namespace
