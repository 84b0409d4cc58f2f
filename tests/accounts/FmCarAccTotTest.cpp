#include "dispatch/DispatchFixture.h"

#include "data/accounts/AgencyReports.h"
#include "accounts/FmCarAccTot.h"
#include "platform/db/Schema.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "support/OlderDatabase.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QRadioButton>
#include <ibase.h>

using qz::report::Document;
using qz::report::PreviewScript;
using qz::ui::MessageBox;

namespace {

const QString kGana = QStringLiteral("가나투어");
const QString kDara = QStringLiteral("다라투어");

// One ledger row with the columns the reports read; a null QVariant stores NULL.
struct AccRow {
    QString key;          // Run_ID; the work day is its first ten characters
    QString agency;
    QVariant sales;       // MaeKeum
    qint64 collected = 0; // SuKeum
    QVariant month = {};  // BalMonth
    qint64 misu = 0;      // MisuKeum
    QString kind = QStringLiteral("매출");
    QString closed = QStringLiteral("Y");
};

class FmCarAccTotTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        exec(QStringLiteral("insert into CarUser (SangHo) values ('우리관광')"));
        makeClient(kGana, QStringLiteral("2024-01-02-00001"), QStringLiteral("02-111-1111"));
        makeClient(kDara, QStringLiteral("2024-01-02-00002"), QStringLiteral("02-222-2222"));
        makeClient(QStringLiteral("대한건설"), QStringLiteral("2024-01-02-00003"));
    }
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    void open() {
        w = new TFmCarAccTot;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    void add(const AccRow &r) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarAcc (Run_ID, WorkDay, CarNo, Gubun, CloseYN, BalMonth, MaeKeum, "
                                               "SuKeum, MisuKeum, Bigo) values (:K, :D, :N, :G, :C, :M, :S, :U, :I, :B)"));
        q.bind(QStringLiteral("K"), r.key).bind(QStringLiteral("D"), r.key.left(10)).bind(QStringLiteral("N"), r.agency);
        q.bind(QStringLiteral("G"), r.kind).bind(QStringLiteral("C"), r.closed).bindVariant(QStringLiteral("M"), r.month);
        if (r.sales.isNull()) q.bindNull(QStringLiteral("S"));
        else q.bindMoney(QStringLiteral("S"), r.sales.toLongLong());
        q.bindMoney(QStringLiteral("U"), r.collected).bindMoney(QStringLiteral("I"), r.misu);
        q.bind(QStringLiteral("B"), QStringLiteral("비고 ") + r.key);
        q.exec();
    }

    // Two agencies over three months, with a row before and one after a March-to-April period.
    void seed() {
        add({QStringLiteral("2024-02-10-00001"), kGana, 500000, 100000, QStringLiteral("2024-02")});
        add({QStringLiteral("2024-03-05-00001"), kGana, 300000, 0, QStringLiteral("2024-03"), 700000});
        add({QStringLiteral("2024-03-20-00001"), kGana, QVariant(), 250000, QStringLiteral("2024-03"), 450000});
        // Settled in April although entered in March.
        add({QStringLiteral("2024-03-28-00001"), kGana, 120000, 0, QStringLiteral("2024-04"), 570000});
        // No settlement month: it counts in its work day's month.
        add({QStringLiteral("2024-04-02-00001"), kGana, 80000, 50000, QVariant(), 600000});
        add({QStringLiteral("2024-03-15-00001"), kDara, 1000000, 400000, QStringLiteral("2024-03"), 600000});
        add({QStringLiteral("2024-05-01-00001"), kGana, 999000, 0, QStringLiteral("2024-05")});
    }

    void period(const QString &from, const QString &to) {
        w->cbYear_1->setCurrentText(from.left(4));
        w->cbMonth_1->setCurrentText(from.mid(5));
        w->cbYear_2->setCurrentText(to.left(4));
        w->cbMonth_2->setCurrentText(to.mid(5));
    }
    void chooseReport(int item) {
        QRadioButton *b = w->RgPrint->item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void chooseAgencies(int item) {
        QRadioButton *b = w->RgCar->item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void pickAgency(const QString &typed) {
        enter(w->EdCarNo, typed);
        ASSERT_TRUE(w->AgencyLookup->isOpen());
        QTest::keyClick(w->AgencyLookup->grid()->view(), Qt::Key_Return);
    }
    // The preview of the chosen report; null when none was shown.
    const Document *preview() {
        PreviewScript::clear();
        click(w->BtnPreview);
        return PreviewScript::previewed().isEmpty() ? nullptr : &PreviewScript::previewed().first();
    }

    static QStringList texts(const Document &doc, const char16_t *name) { return doc.textsNamed(QString::fromUtf16(name)); }

    QPointer<TFmCarAccTot> w;
    PreviewScript previews;
};

TEST_F(FmCarAccTotTest, StartUpAddsTheReportColumnsToAnOlderLedger) {
    for (const char *c : {"GUBUN", "CLOSEYN", "BALMONTH", "MAEKEUM", "MISUKEUM"})
        conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARACC DROP %1").arg(QLatin1String(c)));
    exec(QStringLiteral("insert into CarAcc (Run_ID, WorkDay, CarNo, SuKeum) values ('2024-03-05-00001', '2024-03-05', :P1, 1000)"),
         {kGana});

    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    for (const char *c : {"GUBUN", "CLOSEYN", "BALMONTH", "MAEKEUM", "MISUKEUM"})
        EXPECT_TRUE(qz::db::Schema::columnExists(conn(), QStringLiteral("CARACC"), QLatin1String(c))) << c;
    EXPECT_EQ(qz::db::Schema::columnBytes(conn(), QStringLiteral("CARACC"), QStringLiteral("BALMONTH")), 7);
    // The older row stays, with the new columns empty, and the reports read it.
    EXPECT_EQ(app.scalar(QStringLiteral("select coalesce(BalMonth, 'NULL') || coalesce(cast(MaeKeum as integer), -1) from CarAcc")),
              QStringLiteral("NULL-1"));
    qz::db::Query rows(conn());
    ReadAgencyRows(conn(), {AgencyReportKind::ByMonth, QStringLiteral("2024-03"), QStringLiteral("2024-03"), kGana}, rows);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(QStringLiteral("BALMONTH")).asText(), QStringLiteral("2024-03"));
    EXPECT_EQ(rows.field(QStringLiteral("MAEKEUM")).asMoney(), 0);

    // A second run changes nothing and says nothing.
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(FmCarAccTotTest, SetUpPresetsAndReportChoices) {
    const qz::os::FixedToday day(QDate(2027, 1, 31));   // last month is in the year before
    open();
    const QString thisMonth = QStringLiteral("2027-01");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("여행사별 매출 및 수금 현황"));
    EXPECT_EQ(w->RgDate->itemIndex(), 0);
    EXPECT_EQ(w->FirstMonth(), thisMonth);
    EXPECT_EQ(w->LastMonth(), thisMonth);
    EXPECT_EQ(w->RgCar->itemIndex(), 1);
    EXPECT_TRUE(w->EdCarNo->isVisible());

    struct Preset {
        int item;
        QString first, last;
    };
    const QString previous = QStringLiteral("2026-12");
    const Preset presets[] = {{2, previous, previous}, {3, QStringLiteral("2027-01"), QStringLiteral("2027-12")},
                              {1, thisMonth, thisMonth}, {0, thisMonth, thisMonth}};
    for (const Preset &p : presets) {
        period(QStringLiteral("2030-07"), QStringLiteral("2030-08"));
        QRadioButton *b = w->RgDate->item(p.item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_EQ(w->FirstMonth(), p.first) << p.item;
        EXPECT_EQ(w->LastMonth(), p.last) << p.item;
    }

    // The totals cover all time, for every agency; the other reports ask for one.
    chooseReport(1);
    EXPECT_EQ(w->RgCar->itemIndex(), 0);
    EXPECT_FALSE(w->EdCarNo->isVisible());
    for (QComboBox *box : {w->cbYear_1, w->cbMonth_1, w->cbYear_2, w->cbMonth_2}) EXPECT_FALSE(box->isEnabled());
    chooseReport(2);
    EXPECT_EQ(w->RgCar->itemIndex(), 1);
    EXPECT_TRUE(w->EdCarNo->isVisible());
    for (QComboBox *box : {w->cbYear_1, w->cbMonth_1, w->cbYear_2, w->cbMonth_2}) EXPECT_TRUE(box->isEnabled());

    // Enter walks the months and ends on the preview button.
    w->cbYear_1->setFocus();
    for (QWidget *next : {static_cast<QWidget *>(w->cbMonth_1), static_cast<QWidget *>(w->cbYear_2),
                          static_cast<QWidget *>(w->cbMonth_2), static_cast<QWidget *>(w->BtnPreview)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(FmCarAccTotTest, TheAgencyLookupReadsTheClientRegister) {
    open();
    pickAgency(QStringLiteral("투어"));
    EXPECT_EQ(w->EdCarNo->text(), kGana);
    EXPECT_EQ(w->EdCarName->text(), QStringLiteral("2024-01-02-00001"));
    EXPECT_FALSE(w->AgencyLookup->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), w->BtnPreview);

    // The list holds only the clients that match, with their telephone and representative.
    enter(w->EdCarNo, QStringLiteral("다라"));
    ASSERT_TRUE(w->AgencyLookup->isOpen());
    EXPECT_EQ(w->AgencyLookup->grid()->rowCount(), 1);
    EXPECT_EQ(w->AgencyLookup->grid()->model()->field(0, QStringLiteral("TEL")).asText(), QStringLiteral("02-222-2222"));
    QTest::keyClick(w->AgencyLookup->grid()->view(), Qt::Key_Escape);
    EXPECT_FALSE(w->AgencyLookup->isOpen());
    // A name typed by hand drops the code of the one picked before.
    EXPECT_TRUE(w->EdCarName->text().isEmpty());
}

TEST_F(FmCarAccTotTest, RefusesWithoutAnAgencyAndWithoutRows) {
    seed();
    open();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("여행사명을 입력하세요")});
    EXPECT_EQ(QApplication::focusWidget(), w->EdCarNo);
    EXPECT_FALSE(w->PlDisplay->isVisible());

    MessageBox::Script::clear();
    pickAgency(kDara);
    period(QStringLiteral("2024-04"), QStringLiteral("2024-05"));
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    EXPECT_FALSE(w->PlDisplay->isVisible());
}

TEST_F(FmCarAccTotTest, AFailedQueryShowsItsErrorAndNoReport) {
    seed();
    open();
    pickAgency(kGana);
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARACC DROP MAEKEUM"));
    EXPECT_EQ(preview(), nullptr);
    ASSERT_EQ(shown().size(), 1);
    // Said in Korean, with the engine's number; its own text (naming the column) goes to the log.
    EXPECT_EQ(shown().first(), QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다. (오류 번호 %1)").arg(isc_dsql_error));
    EXPECT_FALSE(w->PlDisplay->isVisible());
    EXPECT_FALSE(DM->AdoConnR.inTransaction());
}

TEST_F(FmCarAccTotTest, TheFirstReportListsTheRowsOfThePeriodByAgency) {
    seed();
    open();
    chooseReport(0);
    chooseAgencies(0);
    period(QStringLiteral("2024-03"), QStringLiteral("2024-04"));
    const Document *doc = preview();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(*doc, u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 2024-03 ~ 2024-04")});
    EXPECT_EQ(texts(*doc, u"QrLbCar"), QStringList{QStringLiteral("여행사 : 전체")});
    EXPECT_EQ(texts(*doc, u"WORKDAY"), (QStringList{QStringLiteral("2024-03-05"), QStringLiteral("2024-03-20"),
                                                    QStringLiteral("2024-03-28"), QStringLiteral("2024-04-02"),
                                                    QStringLiteral("2024-03-15")}));
    // A row without a settlement month shows its work day's month; no sales amount is 0.
    EXPECT_EQ(texts(*doc, u"BALMONTH"), (QStringList{QStringLiteral("2024-03"), QStringLiteral("2024-03"), QStringLiteral("2024-04"),
                                                     QStringLiteral("2024-04"), QStringLiteral("2024-03")}));
    EXPECT_EQ(texts(*doc, u"MAEKEUM"), (QStringList{QStringLiteral("300,000"), QStringLiteral("0"), QStringLiteral("120,000"),
                                                    QStringLiteral("80,000"), QStringLiteral("1,000,000")}));
    // Each agency's subtotal, with its last row's outstanding amount as the ledger holds it.
    EXPECT_EQ(texts(*doc, u"SubMAEKEUM"), (QStringList{QStringLiteral("500,000"), QStringLiteral("1,000,000")}));
    EXPECT_EQ(texts(*doc, u"SubSUKEUM"), (QStringList{QStringLiteral("300,000"), QStringLiteral("400,000")}));
    EXPECT_EQ(texts(*doc, u"SubMISUKEUM"), (QStringList{QStringLiteral("600,000"), QStringLiteral("600,000")}));
    EXPECT_EQ(texts(*doc, u"TotalMAEKEUM"), QStringList{QStringLiteral("1,500,000")});
    EXPECT_EQ(texts(*doc, u"TotalSUKEUM"), QStringList{QStringLiteral("700,000")});
    // Still owed: all sales less all collections up to the end of April (February's rows
    // count, May's do not).
    EXPECT_EQ(texts(*doc, u"QrLbMisu"), QStringList{QStringLiteral("1,200,000")});
    EXPECT_TRUE(texts(*doc, u"QrLbNote").first().contains(QStringLiteral("해당월이 비어 있는 자료는 처리일자의 월로 셉니다.")));
    EXPECT_EQ(texts(*doc, u"QrLbUser2"), QStringList{QStringLiteral("우리관광")});

    // One agency: its own rows and what it still owes.
    chooseAgencies(1);
    pickAgency(kDara);
    doc = preview();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(*doc, u"QrLbCar"), QStringList{QStringLiteral("여행사 : ") + kDara});
    EXPECT_EQ(texts(*doc, u"CARNO"), QStringList{kDara});
    EXPECT_EQ(texts(*doc, u"QrLbMisu"), QStringList{QStringLiteral("600,000")});
}

TEST_F(FmCarAccTotTest, TheSecondReportTotalsEveryAgencyOverAllTime) {
    seed();
    add({QStringLiteral("2024-03-01-00001"), QStringLiteral("대한건설"), QVariant(), 30000});
    open();
    chooseReport(1);
    const Document *doc = preview();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(*doc, u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 전체")});
    EXPECT_EQ(texts(*doc, u"QrLbCar"), QStringList{QStringLiteral("여행사 : 전체")});
    EXPECT_EQ(texts(*doc, u"CARNO"), (QStringList{kGana, kDara, QStringLiteral("대한건설")}));
    // Sales that were never entered count as 0.
    EXPECT_EQ(texts(*doc, u"MAEKEUM"), (QStringList{QStringLiteral("1,999,000"), QStringLiteral("1,000,000"), QStringLiteral("0")}));
    EXPECT_EQ(texts(*doc, u"SUKEUM"), (QStringList{QStringLiteral("400,000"), QStringLiteral("400,000"), QStringLiteral("30,000")}));
    EXPECT_EQ(texts(*doc, u"MISUKEUM"), (QStringList{QStringLiteral("1,599,000"), QStringLiteral("600,000"), QStringLiteral("-30,000")}));
    EXPECT_EQ(texts(*doc, u"TotalMISUKEUM"), QStringList{QStringLiteral("2,169,000")});
    EXPECT_EQ(texts(*doc, u"TotalMAEKEUM"), QStringList{QStringLiteral("2,999,000")});
    // Only what the query returns: no month and no mileage cells.
    EXPECT_TRUE(texts(*doc, u"BALMONTH").isEmpty());
    EXPECT_TRUE(texts(*doc, u"QrLbMisu").isEmpty());
}

TEST_F(FmCarAccTotTest, TheThirdReportGroupsBySettlementMonth) {
    seed();
    open();
    chooseReport(2);
    pickAgency(kGana);
    period(QStringLiteral("2024-03"), QStringLiteral("2024-04"));
    const Document *doc = preview();
    ASSERT_NE(doc, nullptr);
    // March by its settlement month, April's rows include the one entered in March and
    // the one without a month (its work day's).
    EXPECT_EQ(texts(*doc, u"RUN_ID"), (QStringList{QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-20-00001"),
                                                   QStringLiteral("2024-03-28-00001"), QStringLiteral("2024-04-02-00001")}));
    EXPECT_EQ(texts(*doc, u"SubMAEKEUM"), (QStringList{QStringLiteral("300,000"), QStringLiteral("200,000")}));
    EXPECT_EQ(texts(*doc, u"SubSUKEUM"), (QStringList{QStringLiteral("250,000"), QStringLiteral("50,000")}));
    EXPECT_EQ(texts(*doc, u"SubJanek"), (QStringList{QStringLiteral("50,000"), QStringLiteral("150,000")}));
    EXPECT_EQ(texts(*doc, u"SubMISUKEUM"), (QStringList{QStringLiteral("450,000"), QStringLiteral("600,000")}));
    // Owed by the end of April: February to April, by the month each row counts in.
    EXPECT_EQ(texts(*doc, u"QrLbMisu"), QStringList{QStringLiteral("600,000")});

    // Every agency over one month: one group per agency, and no amount still owed.
    chooseAgencies(0);
    period(QStringLiteral("2024-03"), QStringLiteral("2024-03"));
    doc = preview();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(*doc, u"SubMAEKEUM"), (QStringList{QStringLiteral("300,000"), QStringLiteral("1,000,000")}));
    EXPECT_EQ(texts(*doc, u"SubJanek"), (QStringList{QStringLiteral("50,000"), QStringLiteral("600,000")}));
    EXPECT_EQ(texts(*doc, u"QrLbMisu"), QStringList{QStringLiteral("-")});

    // Every agency over two months: a month's group never runs into the next agency.
    period(QStringLiteral("2024-03"), QStringLiteral("2024-04"));
    doc = preview();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(*doc, u"SubMAEKEUM"), (QStringList{QStringLiteral("300,000"), QStringLiteral("200,000"), QStringLiteral("1,000,000")}));
}

TEST_F(FmCarAccTotTest, PrintSendsTheReportToThePrinter) {
    seed();
    open();
    pickAgency(kGana);
    period(QStringLiteral("2024-03"), QStringLiteral("2024-03"));
    click(w->BtnPrint);
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    ASSERT_EQ(PreviewScript::printed().size(), 1);
    EXPECT_EQ(PreviewScript::printed().first().textsNamed(QStringLiteral("CARNO")).size(), 3);
    // The "엑셀 변환" button makes nothing for these reports.
    click(w->BtnExcel);
    EXPECT_TRUE(shown().isEmpty());
}

} // namespace
