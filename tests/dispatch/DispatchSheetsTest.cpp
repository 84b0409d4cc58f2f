/*
 * Lays out three dispatch report forms over rows built in memory and checks the laid-out document
 * by the names of its text items. The fixture stores one own firm in CarUser, whose name the
 * titles and firm labels are expected to show. add() appends one row in kFields order and derives
 * the other amounts from the billed sum. Each test builds a form from its TableRows, may hide or
 * set a label, passes the form's QuickRep1 to qz::report::layout and reads the texts page by page.
 */
#include "dispatch/DispatchSheets.h"

#include "platform/db/Query.h"
#include "platform/report/Layout.h"
#include "platform/ui/Fonts.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qz::report::Document;
using qz::report::TableRows;

namespace {

// Column names in the exact order add() fills its values; the TableRows of each test is built with
// them.
const QStringList kFields = {u"StartDay"_s, u"EnterName"_s, u"Ton"_s,     u"WorkMan"_s, u"JobTime"_s,  u"JobSpot"_s,
                             u"JobDetail"_s, u"CarNo"_s,    u"ReqKeum"_s, u"VatKeum"_s, u"PayKeum"_s,  u"ReqFee"_s,
                             u"Baljuch"_s,   u"SmBigo"_s,   u"SuKeum"_s,  u"MisuKeum"_s};

// Dispatch rows as the output query gives them, over a program folder whose own firm is
// "대한중기(주)".
class DispatchSheets : public ::testing::Test {
protected:
    // Runs once for the suite, before any layout measures Korean text.
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }

    DispatchSheets() : rows(kFields) {
        // The expected firm name in TitleLB, QrLbUser and ChulGeum comes from this row.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, u"insert into CarUser (SangHo, SaupNo) values ('대한중기(주)', '123-45-67890')"_s);
        q.exec();
    }

    void add(const QString &day, const QString &spot, qint64 billed, const QString &detail = u"운반"_s,
             qint64 collected = 0) {
        // VatKeum is billed / 10, PayKeum is billed - 20000, ReqFee is always 20000, and MisuKeum
        // is billed + VAT - collected. For billed 100000 and nothing collected: 10000, 80000,
        // 20000 and 110000.
        rows.append({day, u"대한건설"_s, u"25톤"_s, u"홍길동"_s, u"1일"_s, spot, detail, u"경기12가3456"_s, billed,
                     billed / 10, billed - 20000, 20000, u"협력중기"_s, u"비고"_s, collected, billed + billed / 10 - collected});
    }

    qz::test::AppFixture app;
    TableRows rows;
};

TEST_F(DispatchSheets, PeriodSheetCutsItsTextsAndCountsEveryRow) {
    // 30 bytes whose 13th byte begins a syllable: 12 bytes print. A longer text loses its
    // line break before it is cut; a short one keeps it.
    add(u"2024-03-01"_s, u"ABCD가나다라마바사아자차가나다"_s, 100000, u"가나\r\n다라마바사"_s);
    // The detail of this row is short enough to keep its line break, which prints as a single
    // "\n".
    add(u"2024-03-02"_s, u"판교"_s, 200000, u"짧은\r\n줄"_s);
    // 58 more rows with days cycling from 03 to 30 bring the count to 60, enough for more than one
    // page.
    for (int i = 0; i < 58; ++i) add(u"2024-03-%1"_s.arg(3 + i % 28, 2, 10, QChar(u'0')), u"수원"_s, 1000);
    TFmPrCarPrev form(rows);
    form.QrLbGiGan->setVisible(false);
    form.QrLbCar->setVisible(false);
    const Document doc = qz::report::layout(form.QuickRep1);

    ASSERT_GT(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, u"배차 현황"_s);
    EXPECT_EQ(doc.textsNamed(u"TitleLB"), QStringList(doc.pageCount(), u"대한중기(주) 배차 현황"_s));
    EXPECT_EQ(doc.pages[0].textsNamed(u"QRLabel13"), QStringList{u"배차일자"_s});
    EXPECT_TRUE(doc.textsNamed(u"QrLbGiGan").isEmpty());
    EXPECT_TRUE(doc.textsNamed(u"QrLbCar").isEmpty());
    const QStringList spots = doc.textsNamed(u"JobSpot");
    ASSERT_EQ(spots.size(), 60);
    // The first 12 bytes: four ASCII letters and four two-byte syllables.
    EXPECT_EQ(spots[0], u"ABCD가나다라"_s);
    // The long detail loses its line break and keeps six syllables, which is 12 bytes.
    EXPECT_EQ(doc.textsNamed(u"JobDetail").mid(0, 2), (QStringList{u"가나다라마바"_s, u"짧은\n줄"_s}));
    EXPECT_EQ(doc.textsNamed(u"ReqKeum").first(), u"100,000"_s);
    EXPECT_EQ(doc.textsNamed(u"ReqFee").first(), u"20,000"_s);

    // The totals and the count of every printed row, once, on the last page; its number and
    // the firm's name stand under them, not a second time in a footer.
    const auto &last = doc.pages.back();
    EXPECT_EQ(doc.textsNamed(u"RowCount"), QStringList{u"60건"_s});
    // 100000 + 200000 + 58 × 1000 = 358,000. VAT is a tenth of that. Pay is 80000 + 180000 + 58 ×
    // (-19000) = -842,000. The fee is 60 × 20000.
    EXPECT_EQ(last.textsNamed(u"SumReqKeum"), QStringList{u"358,000"_s});
    EXPECT_EQ(last.textsNamed(u"SumVatKeum"), QStringList{u"35,800"_s});
    EXPECT_EQ(last.textsNamed(u"SumPayKeum"), QStringList{u"-842,000"_s});
    EXPECT_EQ(last.textsNamed(u"SumReqFee"), QStringList{u"1,200,000"_s});
    EXPECT_EQ(last.textsNamed(u"PageNo"), QStringList{u"- %1 -"_s.arg(doc.pageCount())});
    EXPECT_EQ(last.textsNamed(u"QrLbUser"), QStringList{u"대한중기(주)"_s});
    // On every page before the last, the page number and firm still appear once each.
    for (int p = 0; p + 1 < doc.pageCount(); ++p) {
        EXPECT_EQ(doc.pages[size_t(p)].textsNamed(u"PageNo"), QStringList{u"- %1 -"_s.arg(p + 1)});
        EXPECT_EQ(doc.pages[size_t(p)].textsNamed(u"QrLbUser"), QStringList{u"대한중기(주)"_s});
    }
    for (const auto &page : doc.pages) EXPECT_EQ(page.orientation, QPageLayout::Landscape);

    // A billing list heads its date column otherwise and says so in its title.
    TFmPrCarPrev billing(rows);
    // Renames the date column's heading and binds it to ReqDay; the title must change with it.
    billing.setDateColumn(u"청구일자"_s, u"ReqDay"_s);
    EXPECT_EQ(qz::report::layout(billing.QuickRep1).textsNamed(u"TitleLB").first(), u"대한중기(주) 청구 현황"_s);
}

// The job-site form groups rows by site. It prints a subtotal after each group and one grand
// total.
TEST_F(DispatchSheets, JobSiteSheetClosesEverySiteWithItsSubtotal) {
    // In the query's order: by site, then day. A site typed once with a trailing blank is the
    // same site.
    add(u"2024-03-02"_s, u"수원 현장"_s, 100000, u"a"_s, 110000);
    add(u"2024-03-05"_s, u"수원 현장"_s, 200000, u"b"_s);
    add(u"2024-03-01"_s, u"판교 현장"_s, 50000, u"c"_s);
    add(u"2024-03-03"_s, u"판교 현장 "_s, 30000, u"d"_s, 10000);
    add(u"2024-03-04"_s, u"판교 현장"_s, 20000, u"e"_s);
    TFmPrCarJobSpot form(rows);
    // A label given text stays visible and prints exactly that text.
    form.QrLbGiGan->setText(u"대한건설 현장"_s);
    const Document doc = qz::report::layout(form.QuickRep1);

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, u"거래처 현장별 출력"_s);
    // The printed title differs from the document's own title.
    EXPECT_EQ(doc.textsNamed(u"TitleLB"), QStringList{u"배차 현장별 출력"_s});
    EXPECT_EQ(doc.textsNamed(u"QrLbGiGan"), QStringList{u"대한건설 현장"_s});
    EXPECT_TRUE(doc.textsNamed(u"QrLbCar").isEmpty());
    EXPECT_EQ(doc.textsNamed(u"SubLabel"), (QStringList{u"소  계"_s, u"소  계"_s}));
    // Su-won: 100000 + 200000. Pangyo: 50000 + 30000 + 20000, so the trailing-blank row joins its
    // neighbours.
    EXPECT_EQ(doc.textsNamed(u"SubReqKeum"), (QStringList{u"300,000"_s, u"100,000"_s}));
    EXPECT_EQ(doc.textsNamed(u"SubSuKeum"), (QStringList{u"110,000"_s, u"10,000"_s}));
    // Su-won: (110000 - 110000) + 220000. Pangyo: 55000 + (33000 - 10000) + 22000.
    EXPECT_EQ(doc.textsNamed(u"SubMisuKeum"), (QStringList{u"220,000"_s, u"100,000"_s}));
    EXPECT_EQ(doc.textsNamed(u"TotalReqKeum"), QStringList{u"400,000"_s});
    EXPECT_EQ(doc.textsNamed(u"TotalSuKeum"), QStringList{u"120,000"_s});
    EXPECT_EQ(doc.textsNamed(u"TotalMisuKeum"), QStringList{u"320,000"_s});
    EXPECT_EQ(doc.textsNamed(u"TotalLabel"), QStringList{u"계"_s});
    // Each subtotal follows the last row of its site.
    const QStringList order = [&] {
        QStringList out;
        for (const auto &item : doc.pages[0].items)
            if (item.name == u"StartDay" || item.name == u"SubLabel") out << item.text;
        return out;
    }();
    EXPECT_EQ(order, (QStringList{u"2024-03-02"_s, u"2024-03-05"_s, u"소  계"_s, u"2024-03-01"_s, u"2024-03-03"_s,
                                  u"2024-03-04"_s, u"소  계"_s}));
    EXPECT_EQ(doc.pages[0].orientation, QPageLayout::Portrait);
}

TEST_F(DispatchSheets, RemittanceSheetListsPaymentsWithThePayingFirm) {
    // Remittance rows with their own columns; the second row leaves bank, account and name null.
    TableRows pay({u"PayDay"_s, u"CarNo"_s, u"Bank"_s, u"ACCNO"_s, u"Name"_s, u"PayKeum"_s});
    pay.append({u"2024-03-05"_s, u"경기12가3456"_s, u"국민은행"_s, u"123-45"_s, u"김차주"_s, qint64(80000)});
    pay.append({u"2024-03-05"_s, u"서울34나5678"_s, QVariant(), QVariant(), QVariant(), qint64(150000)});
    TFmPrCarSongKeum form(pay);
    const Document doc = qz::report::layout(form.QuickRep1);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.pages[0].texts();
    // Each fixed or data text must appear somewhere on the page; the trace names any one that is
    // missing.
    for (const char16_t *t : {u"일일 송금 내역서", u"담당", u"사장", u"출금계좌", u"국민은행", u"김차주", u"80,000"})
        EXPECT_TRUE(texts.contains(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();
    // The paying firm is printed once per payment row, even on the row with null bank fields.
    EXPECT_EQ(doc.textsNamed(u"ChulGeum"), (QStringList{u"대한중기(주)"_s, u"대한중기(주)"_s}));
    // 80000 + 150000.
    EXPECT_EQ(doc.textsNamed(u"SumPayKeum"), QStringList{u"230,000"_s});
}

} // namespace
