/*
 * Tests the printed statement in two parts. The first part covers the pure rules: choosing a form,
 * splitting row amounts and spelling numbers in Korean words. The second lays out whole statements
 * from a temporary database. The Statements fixture points the application folder at a temporary
 * directory, so KELM.INI options come from there. It stores dispatch rows and issuer records and
 * opens the date-ordered query over March 2024 that feeds LayoutStatement or PreviewStatement.
 * Checks read the laid-out Document by item name, band kind and page, and a few render pages or
 * export a PDF to see what actually prints.
 */
#include "SealPicture.h"

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/FmPrKiMyeongSe.h"
#include "data/dispatch/Statement.h"

#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "support/ChildProcess.h"
#include "support/Committed.h"
#include "support/SamePicture.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace qz::report;
using qz::db::Query;
using qz::test::jpegSeal;
using qz::test::TempDb;
using qz::ui::MessageBox;

namespace {

// Returns the first band of the kind on the page, or null. Tests use it both to reach a band and
// to check that a band is absent.
const PlacedBand *bandOf(const Page &page, BandKind kind) {
    for (const PlacedBand &b : page.bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

// One dispatch row of a statement; texts default to short ones.
struct Dispatch {
    // Amounts default to zero, so a test sets only the amounts it checks.
    QString day = QStringLiteral("2024-03-05");
    qint64 req = 0, vat = 0, pay = 0;
    QString ton = QStringLiteral("25톤"), jobTime = QStringLiteral("1일"), jobSpot = QStringLiteral("판교 현장");
    QString jobDetail = QStringLiteral("철골 양중"), carNo = QStringLiteral("경기12가3456"), remark = QStringLiteral("야간");
    QString client = QStringLiteral("한빛토건");
};

class Statements : public ::testing::Test {
protected:
    // Korean font substitutes are installed once for the whole suite, before any layout measures
    // text.
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }

    // Each test gets its own application folder, so an INI written in one test is not read in
    // another. TearDown clears the folder setting again.
    void SetUp() override { TDM::SetAppFolder(folder.path()); }
    void TearDown() override { TDM::SetAppFolder(QString()); }

    // Copies the Dispatch into a CarMile row as user MASTER with empty pay dates and inserts it
    // through qz::test::committed. AddCarMile's result is returned, and later tests use it as the
    // row's ID.
    qint64 makeDispatch(const Dispatch &d) {
        CarMileRow r;
        r.StartDay = d.day;
        r.EnterName = d.client;
        r.Ton = d.ton;
        r.JobTime = d.jobTime;
        r.JobSpot = d.jobSpot;
        r.JobDetail = d.jobDetail;
        r.CarNo = d.carNo;
        r.ReqKeum = d.req;
        r.VatKeum = d.vat;
        r.PayKeum = d.pay;
        r.SmBigo = d.remark;
        r.UserNo = QStringLiteral("MASTER");
        r.SuDay = r.PayDay = EmptyPayDate();
        return qz::test::committed(db.conn(), [&] { return AddCarMile(db.conn(), r); });
    }
    // Row i is dated day i % 28 + 1 of March and carries 1,000 × (i + 1) and 100 × (i + 1). So n
    // rows sum to 1,000 × n(n + 1) / 2, which is 351,000 for 26 rows.
    void makeDispatches(int count) {
        for (int i = 0; i < count; ++i) {
            Dispatch d;
            d.day = QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            d.req = 1000 * (i + 1);
            d.vat = 100 * (i + 1);
            makeDispatch(d);
        }
    }
    // Only CarUserList gets the SEQNO column. Its value comes from a counter that grows per call,
    // so the first is 2024-01-01-00001. An empty stamp is bound as NULL, not as an empty blob.
    void makeIssuer(const QString &table, const QString &saupNo, const QString &sangHo, const QByteArray &stamp = {}) {
        const bool list = table == u"CarUserList";
        Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into %1 (SANGHO, SAUPNO, DAEPYO, JUSO1, JUSO2, UPTAE, JONGMOK%2, STAMP) "
                                          "values (:SANGHO, :SAUPNO, :DAEPYO, :JUSO1, :JUSO2, :UPTAE, :JONGMOK%3, :STAMP)")
                               .arg(table, list ? QStringLiteral(", SEQNO") : QString(), list ? QStringLiteral(", :SEQNO") : QString()));
        q.bind(QStringLiteral("SANGHO"), sangHo)
            .bind(QStringLiteral("SAUPNO"), saupNo)
            .bind(QStringLiteral("DAEPYO"), QStringLiteral("김대표"))
            .bind(QStringLiteral("JUSO1"), QStringLiteral("경기도 성남시 분당구 판교로 1"))
            .bind(QStringLiteral("JUSO2"), QStringLiteral("국민은행 123-45-6789 대한중기"))
            .bind(QStringLiteral("UPTAE"), QStringLiteral("건설업"))
            .bind(QStringLiteral("JONGMOK"), QStringLiteral("중기임대"));
        if (list) q.bind(QStringLiteral("SEQNO"), QStringLiteral("2024-01-01-%1").arg(++seq, 5, 10, QLatin1Char('0')));
        if (stamp.isEmpty()) q.bindNull(QStringLiteral("STAMP"));
        else q.bindBlob(QStringLiteral("STAMP"), stamp);
        q.exec();
    }

    // The statistics window's output query over March 2024.
    Query &outputQuery() {
        // The query is kept in a member so the returned reference outlives the call. Calling again
        // replaces, and so destroys, the previous query.
        output = std::make_unique<Query>(db.conn(), qz::db::kStatementKey, QStringLiteral("Select * From CarMile Where StartDay>=:D1 and "
                                                                   "StartDay<=:D2 Order by StartDay, ID"));
        output->bind(QStringLiteral("D1"), QStringLiteral("2024-03-01")).bind(QStringLiteral("D2"), QStringLiteral("2024-03-31"));
        output->open();
        return *output;
    }

    // The issuer number matches the CarUser record most tests create, so the supplier block is
    // filled unless a test changes it.
    StatementInputs inputs() const {
        StatementInputs in;
        in.business = QStringLiteral("한빛토건");
        in.jobSpot = QStringLiteral("판교 현장");
        in.issueDate = QDate(2024, 3, 5);
        in.issuerSaupNo = QStringLiteral("123-45-67890");
        return in;
    }

    Document statementOf(StatementOf of, const StatementInputs &in) {
        // The rows read from the output query opened just above, so each call sees the CarMile
        // rows as they stand at that moment.
        QueryRows rows(outputQuery());
        return LayoutStatement(db.conn(), of, in, rows);
    }

    void setIni(const QString &key, const QString &value) {
        // Writes into section VESK of KELM.INI inside the folder SetUp made the application
        // folder.
        qz::os::Profile::writeString(folder.filePath(QStringLiteral("KELM.INI")), QStringLiteral("VESK"), key, value);
    }

    QTemporaryDir folder;
    TempDb db;
    std::unique_ptr<Query> output;
    int seq = 0;
};

// In this table, the search result picks a form by party and layout: tonnage has its own A form,
// and both listed B-layout parties share the By form. Checked rows map to the _chk variants the
// same way. The job site takes KiMyeongSeJob for both pairs listed. Each form's name must match
// its string exactly.
TEST(StatementRules, FormFollowsRowsPartyAndLayout) {
    using F = StatementForm;
    using P = StatementParty;
    using L = StatementLayout;
    using O = StatementOf;
    const struct {
        O of;
        P party;
        L layout;
        F form;
        const char *name;
    } cases[] = {
        {O::SearchResult, P::Client, L::A, F::KiMyeongSe, "TFmPrKiMyeongSe"},
        {O::SearchResult, P::Partner, L::A, F::KiMyeongSe, "TFmPrKiMyeongSe"},
        {O::SearchResult, P::Tonnage, L::A, F::KiMyeongSeton, "TFmPrKiMyeongSeton"},
        {O::SearchResult, P::Client, L::B, F::KiMyeongSeBy, "TFmPrKiMyeongSeBy"},
        {O::SearchResult, P::Tonnage, L::B, F::KiMyeongSeBy, "TFmPrKiMyeongSeBy"},
        {O::CheckedRows, P::Client, L::A, F::KiMyeongSe_chk, "TFmPrKiMyeongSe_chk"},
        {O::CheckedRows, P::Partner, L::A, F::KiMyeongSe_chk, "TFmPrKiMyeongSe_chk"},
        {O::CheckedRows, P::Tonnage, L::A, F::KiMyeongSeton_chk, "TFmPrKiMyeongSeton_chk"},
        {O::CheckedRows, P::Partner, L::B, F::KiMyeongSeBy_chk, "TFmPrKiMyeongSeBy_chk"},
        {O::CheckedRows, P::Tonnage, L::B, F::KiMyeongSeBy_chk, "TFmPrKiMyeongSeBy_chk"},
        {O::JobSite, P::Client, L::A, F::KiMyeongSeJob, "TFmPrKiMyeongSeJob"},
        {O::JobSite, P::Tonnage, L::B, F::KiMyeongSeJob, "TFmPrKiMyeongSeJob"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ChooseStatementForm(c.of, c.party, c.layout), c.form) << c.name;
        EXPECT_EQ(StatementFormName(c.form), QLatin1String(c.name));
    }
}

// With VAT apart, a client prints ReqKeum and VatKeum as stored, while a partner reads only
// PayKeum and derives its tax. For example 15 × 0.1 + 0.5 = 2.0 gives 2, and -16 × 0.1 + 0.5 =
// -1.1 gives -1. Amounts with VAT included split so that supply plus tax equals the stored amount,
// as 15 into 14 + 1 and -11,000 into -9,999 and -1,001.
TEST(StatementRules, RowAmountsByPartyAndVatMode) {
    const struct {
        bool partner, vatSeparate;
        qint64 req, vat, pay, supply, tax;
    } cases[] = {
        // client, stored net: both stored amounts print as they are
        {false, true, 11000, 1100, 9000, 11000, 1100},
        {false, true, -5000, -500, 0, -5000, -500},
        // client, stored with VAT: split, supply + VAT = stored amount
        {false, false, 11000, 999, 0, 10000, 1000},
        {false, false, 15, 0, 0, 14, 1},
        {false, false, 1, 0, 0, 1, 0},
        {false, false, -11000, 0, 0, -9999, -1001},
        {false, false, 0, 0, 0, 0, 0},
        // partner, stored net: VAT x * 0.1 + 0.5 truncated toward zero
        {true, true, 99999, 9999, 15, 15, 2},
        {true, true, 0, 0, 14, 14, 1},
        {true, true, 0, 0, 5, 5, 1},
        {true, true, 0, 0, -5, -5, 0},
        {true, true, 0, 0, -15, -15, -1},
        {true, true, 0, 0, -16, -16, -1},
        // partner, stored with VAT
        {true, false, 50000, 5000, 11000, 10000, 1000},
        {true, false, 0, 0, -11000, -9999, -1001},
    };
    for (const auto &c : cases) {
        const StatementAmounts a = StatementRowAmounts(c.partner, c.vatSeparate, c.req, c.vat, c.pay);
        EXPECT_EQ(a.supply, c.supply) << c.partner << c.vatSeparate << " " << c.req << "/" << c.pay;
        EXPECT_EQ(a.vat, c.tax) << c.partner << c.vatSeparate << " " << c.req << "/" << c.pay;
    }
}

// Digits go in groups of four under 만, 억, 조 and 경, and inside a group each digit keeps its 일, so
// 10 reads 일십. Zero gives an empty string, which the amount lines show as a bare 원整. Negatives
// take the prefix 마이너스.
TEST(StatementRules, KoreanNumberWords) {
    const struct {
        qint64 value;
        const char16_t *words;
    } cases[] = {
        {0, u""},
        {1, u"일"},
        {10, u"일십"},
        {11, u"일십일"},
        {20, u"이십"},
        {101, u"일백일"},
        {1001, u"일천일"},
        {9999, u"구천구백구십구"},
        {10000, u"일만"},
        {10001, u"일만일"},
        {100000, u"일십만"},
        {110000, u"일십일만"},
        {1230000, u"일백이십삼만"},
        {10010000, u"일천일만"},
        {99999999, u"구천구백구십구만구천구백구십구"},
        {100000000, u"일억"},
        {100000001, u"일억일"},
        {100010000, u"일억일만"},
        {1000000000, u"일십억"},
        {123456789, u"일억이천삼백사십오만육천칠백팔십구"},
        {1200000000000, u"일조이천억"},
        {1000000000000, u"일조"},
        {999999999999999, u"구백구십구조구천구백구십구억구천구백구십구만구천구백구십구"},
        {10000000000000000, u"일경"},
        {-10000, u"마이너스일만"},
        {-1230, u"마이너스일천이백삼십"},
    };
    for (const auto &c : cases) EXPECT_EQ(IntToHanguel(c.value), QString::fromUtf16(c.words)) << c.value;
    // The smallest amount has no positive twin; it still reads.
    EXPECT_TRUE(IntToHanguel(std::numeric_limits<qint64>::min()).startsWith(QStringLiteral("마이너스구백이십이경")));
}

// Amounts of a whole statement, checked on what the form lays out: each row, the totals row
// and the grand total of the header.
TEST_F(Statements, AmountsOfRowsAndTotalsByPartyAndVatMode) {
    using P = StatementParty;
    // The column sums can differ from the grand total. A negative total prints ￦ 0 while the sums
    // stay negative. In 'zero total adds no VAT' the sums are 0 and 500, yet the total is ￦ 0.
    // Tonnage cases print ReqKeum amounts and ignore PayKeum 7.
    const struct {
        const char *name;
        P party;
        StatementLayout layout;
        bool vatSeparate;
        std::vector<std::array<qint64, 3>> rows;   // ReqKeum, VatKeum, PayKeum
        QStringList supply, vat;
        const char16_t *supplySum, *vatSum, *grand;
    } cases[] = {
        {"client net", P::Client, StatementLayout::A, true, {{11000, 1100, 9000}, {-5000, -500, 100}},
         {QStringLiteral("11,000"), QStringLiteral("-5,000")}, {QStringLiteral("1,100"), QStringLiteral("-500")},
         u"6,000", u"600", u"￦ 6,600"},
        {"client gross", P::Client, StatementLayout::A, false, {{11000, 0, 0}, {15, 0, 0}, {1, 0, 0}, {-11000, 0, 0}},
         {QStringLiteral("10,000"), QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("-9,999")},
         {QStringLiteral("1,000"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-1,001")},
         u"16", u"0", u"￦ 16"},
        {"partner net", P::Partner, StatementLayout::A, true, {{99000, 9900, 15}, {0, 0, 14}, {0, 0, 5}, {0, 0, -15}},
         {QStringLiteral("15"), QStringLiteral("14"), QStringLiteral("5"), QStringLiteral("-15")},
         {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("-1")},
         u"19", u"3", u"￦ 22"},
        {"partner gross, B form", P::Partner, StatementLayout::B, false, {{50000, 5000, 11000}, {0, 0, -11000}},
         {QStringLiteral("10,000"), QStringLiteral("-9,999")}, {QStringLiteral("1,000"), QStringLiteral("-1,001")},
         u"1", u"-1", u"￦ 0"},
        {"negative total", P::Client, StatementLayout::A, true, {{-10000, -1000, 0}},
         {QStringLiteral("-10,000")}, {QStringLiteral("-1,000")}, u"-10,000", u"-1,000", u"￦ 0"},
        {"zero total adds no VAT", P::Client, StatementLayout::A, true, {{5000, 500, 0}, {-5000, 0, 0}},
         {QStringLiteral("5,000"), QStringLiteral("-5,000")}, {QStringLiteral("500"), QStringLiteral("0")},
         u"0", u"500", u"￦ 0"},
        {"tonnage prints client amounts", P::Tonnage, StatementLayout::A, true, {{20000, 2000, 7}},
         {QStringLiteral("20,000")}, {QStringLiteral("2,000")}, u"20,000", u"2,000", u"￦ 22,000"},
        {"B form of a tonnage prints client amounts", P::Tonnage, StatementLayout::B, false, {{22000, 0, 7}},
         {QStringLiteral("20,000")}, {QStringLiteral("2,000")}, u"20,000", u"2,000", u"￦ 22,000"},
    };
    makeIssuer(QStringLiteral("CarUser"), QStringLiteral("123-45-67890"), QStringLiteral("대한중기(주)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Dispatch rows are cleared per case so they do not pile up, while the one issuer made
        // before the loop stays.
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarMile"));
        for (const auto &r : c.rows) {
            Dispatch d;
            d.req = r[0];
            d.vat = r[1];
            d.pay = r[2];
            makeDispatch(d);
        }
        StatementInputs in = inputs();
        in.party = c.party;
        in.layout = c.layout;
        in.vatSeparate = c.vatSeparate;
        const Document doc = statementOf(StatementOf::SearchResult, in);
        EXPECT_EQ(doc.textsNamed(u"QrLbMoney"), c.supply);
        EXPECT_EQ(doc.textsNamed(u"QrLBSeAek"), c.vat);
        EXPECT_EQ(doc.textsNamed(u"QrLBHapMoney"), QStringList{QString::fromUtf16(c.supplySum)});
        EXPECT_EQ(doc.textsNamed(u"QrLBHapSeAek"), QStringList{QString::fromUtf16(c.vatSum)});
        EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{QString::fromUtf16(c.grand)});
        // Every row dated 2024-03-05 prints its date as month and day, 03/05.
        EXPECT_EQ(doc.textsNamed(u"QrlbDate"), QStringList(qsizetype(c.rows.size()), QStringLiteral("03/05")));
    }
}

// As the cases show, a page takes 23 rows. A short statement is padded with empty fill rows up to
// 23. With more than 23 rows there is no fill, and the rows split so the last page carries the
// totals with at least one row, as 24 gives 23 + 1 and 47 gives 24 + 23.
TEST_F(Statements, PagesFillRowsAndTotalsByRowCount) {
    const struct {
        int rows;
        std::vector<int> detailsPerPage, fillsPerPage;
    } cases[] = {
        {0, {23}, {23}},
        {1, {23}, {22}},
        {23, {23}, {0}},          // the totals stay on the one page
        {24, {23, 1}, {0, 0}},    // more than 23: no fill; the last row goes with the totals
        {47, {24, 23}, {0, 0}},
    };
    makeIssuer(QStringLiteral("CarUser"), QStringLiteral("123-45-67890"), QStringLiteral("대한중기(주)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows");
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarMile"));
        makeDispatches(c.rows);
        const Document doc = statementOf(StatementOf::SearchResult, inputs());
        ASSERT_EQ(doc.pageCount(), int(c.detailsPerPage.size()));
        // Expected sums of the rows makeDispatches made, compared with the totals on the last
        // page.
        qint64 supply = 0, vat = 0;
        for (int i = 0; i < c.rows; ++i) {
            supply += 1000 * (i + 1);
            vat += 100 * (i + 1);
        }
        for (int p = 0; p < doc.pageCount(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const Page &page = doc.pages[size_t(p)];
            const bool last = p + 1 == doc.pageCount();
            EXPECT_EQ(page.detailCount(), c.detailsPerPage[size_t(p)]);
            EXPECT_EQ(page.detailCount(true), c.fillsPerPage[size_t(p)]);
            // Only the first page has the title. Every page but the last has a footer, and only
            // the last has the summary.
            EXPECT_EQ(bandOf(page, BandKind::Title) != nullptr, p == 0);
            EXPECT_EQ(bandOf(page, BandKind::PageFooter) != nullptr, !last);
            EXPECT_EQ(bandOf(page, BandKind::Summary) != nullptr, last);
            // One page number on every page: in the footer, or on the last page under the totals.
            EXPECT_EQ(page.textsNamed(u"PageNo"), QStringList{QStringLiteral("- %1 -").arg(p + 1)});
            // No band may end below 297 − 10 mm from the page top, within a tiny tolerance.
            for (const PlacedBand &b : page.bands) EXPECT_LE(b.top + b.height, 297.0 - 10.0 + 1e-6);
            // Rows print their dates and amounts; fill rows print only their rules.
            const int dataRows = page.detailCount() - page.detailCount(true);
            EXPECT_EQ(page.findAll(u"QrlbDate").size(), size_t(dataRows));
            EXPECT_EQ(page.findAll(u"QrLbMoney").size(), size_t(dataRows));
            EXPECT_EQ(page.findAll(u"JobSpot").size(), size_t(dataRows));
        }
        const Page &last = doc.pages.back();
        EXPECT_EQ(last.textsNamed(u"QrLBHapMoney"), QStringList{formatMask(supply, u"#,0")});
        EXPECT_EQ(last.textsNamed(u"QrLBHapSeAek"), QStringList{formatMask(vat, u"#,0")});
        EXPECT_EQ(doc.textsNamed(u"QrLbMoney").size(), c.rows);
    }
}

TEST_F(Statements, TwentyThreeRowsKeepTheFormsRowHeightAndTheirTotals) {
    makeDispatches(23);
    const Document doc = statementOf(StatementOf::SearchResult, inputs());
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    const PlacedBand *summary = bandOf(page, BandKind::Summary);
    ASSERT_TRUE(summary);
    // Rows of 27 px after a 304 px title: the 23rd ends 268.0 mm below the top, and the totals,
    // 50 px, stand right under it within the page.
    int rows = 0;
    for (const PlacedBand &b : page.bands)
        if (b.kind == BandKind::Detail) {
            // 27 px at 96 per inch is 27 × 25.4 / 96 mm, about 7.14 mm per row.
            EXPECT_NEAR(b.height, 27 * 25.4 / 96, 1e-9);
            ++rows;
        }
    EXPECT_EQ(rows, 23);
    EXPECT_NEAR(summary->top, 268.0, 0.05);
    EXPECT_NEAR(summary->height, 50 * 25.4 / 96, 1e-9);
    EXPECT_LE(summary->top + summary->height, 287.0);
}

// Limits count a Hangul syllable as two bytes and a Latin letter or digit as one, and a cut never
// splits a syllable. For example, seven syllables plus 'A' is 15 bytes, and a 14-byte limit drops
// the 'A'. 'A' plus seven syllables keeps only six syllables, since the seventh would reach 15. A
// stored CR LF prints as a single line feed.
TEST_F(Statements, LongTextsAreCutAtTheirByteLimits) {
    using F = StatementForm;
    const QString seven = QStringLiteral("가나다라마바사");
    const struct {
        const char *name;
        StatementParty party;
        StatementLayout layout;
        const char16_t *field;
        QString stored, printed;
    } cases[] = {
        {"15 bytes, syllables first", StatementParty::Client, StatementLayout::A, u"JobSpot", seven + u'A', seven},
        {"15 bytes, letter first", StatementParty::Client, StatementLayout::A, u"JobSpot", u'A' + seven, u'A' + seven.left(6)},
        {"14 bytes with a line break", StatementParty::Client, StatementLayout::A, u"JobSpot",
         QStringLiteral("가나다\r\n라마바"), QStringLiteral("가나다\n라마바")},
        {"20 bytes with CR LF after byte 4", StatementParty::Client, StatementLayout::A, u"JobSpot",
         QStringLiteral("가나\r\n다라마바사아"), seven},
        {"exactly 14 bytes", StatementParty::Client, StatementLayout::A, u"JobDetail", seven, seven},
        {"tonnage at 12", StatementParty::Client, StatementLayout::A, u"Ton", QStringLiteral("25톤크레인작업"),
         QStringLiteral("25톤크레인작")},
        {"working time at 13", StatementParty::Client, StatementLayout::A, u"JobTime", QStringLiteral("A가나다라마바사"),
         QStringLiteral("A가나다라마바")},
        {"remark at 10", StatementParty::Client, StatementLayout::A, u"SmBigo", QStringLiteral("야간할증포함입니다"),
         QStringLiteral("야간할증포")},
        {"vehicle number is never cut", StatementParty::Client, StatementLayout::A, u"CarNo",
         QStringLiteral("경기서울부산12가3456"), QStringLiteral("경기서울부산12가3456")},
        {"B form job site at 20", StatementParty::Client, StatementLayout::B, u"JobSpot",
         QStringLiteral("A가나다라마바사아자차카"), QStringLiteral("A가나다라마바사아자")},
        {"B form equipment at 20", StatementParty::Client, StatementLayout::B, u"Ton",
         QStringLiteral("가나다라마바사아자차카"), QStringLiteral("가나다라마바사아자차")},
        {"B form working time at 16", StatementParty::Client, StatementLayout::B, u"JobTime",
         QStringLiteral("가나다라마바사아자"), QStringLiteral("가나다라마바사아")},
        {"tonnage form client at 14", StatementParty::Tonnage, StatementLayout::A, u"EnterName",
         QStringLiteral("(주)가나다라마바사"), QStringLiteral("(주)가나다라마")},
        {"tonnage form working time at 10", StatementParty::Tonnage, StatementLayout::A, u"JobTime",
         QStringLiteral("가나다라마바"), QStringLiteral("가나다라마")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarMile"));
        Dispatch d;
        const QString field = QString::fromUtf16(c.field);
        // Only the named field takes the long text; the others keep the short defaults.
        if (field == u"JobSpot") d.jobSpot = c.stored;
        if (field == u"JobDetail") d.jobDetail = c.stored;
        if (field == u"Ton") d.ton = c.stored;
        if (field == u"JobTime") d.jobTime = c.stored;
        if (field == u"SmBigo") d.remark = c.stored;
        if (field == u"CarNo") d.carNo = c.stored;
        if (field == u"EnterName") d.client = c.stored;
        makeDispatch(d);
        StatementInputs in = inputs();
        in.party = c.party;
        in.layout = c.layout;
        const Document doc = statementOf(StatementOf::SearchResult, in);
        EXPECT_EQ(doc.textsNamed(field), QStringList{c.printed});
    }
    // The tonnage A-form cases run on the KiMyeongSeton form, whose limits differ from the client
    // form's.
    EXPECT_EQ(ChooseStatementForm(StatementOf::SearchResult, StatementParty::Tonnage, StatementLayout::A), F::KiMyeongSeton);
}

// The vehicle number and the amounts are never cut. When they do not fit, their font shrinks below
// the form's 9 points, and if that is not enough, the letters narrow. Short values keep 9 points.
TEST_F(Statements, NumbersThatAreNeverCutPrintWholeInASmallerSizeWhenTheirCellIsNarrow) {
    Dispatch wide;
    wide.carNo = QStringLiteral("경기서울12가3456");
    wide.req = 1234567890;
    wide.vat = 123456789;
    makeDispatch(wide);
    Dispatch narrow;
    narrow.carNo = QStringLiteral("12가3456");   // a short number and a small amount keep the form's size
    makeDispatch(narrow);
    Dispatch longest;
    longest.day = QStringLiteral("2024-03-06");
    longest.carNo = QStringLiteral("서울12가3456-특수장비-덤프");   // too long even at the smallest size
    makeDispatch(longest);
    const Document doc = statementOf(StatementOf::SearchResult, inputs());
    const Page &page = doc.pages[0];
    const auto carNos = page.findAll(u"CarNo");
    const auto amounts = page.findAll(u"QrLbMoney");
    ASSERT_EQ(carNos.size(), 3u);
    ASSERT_EQ(amounts.size(), 3u);
    EXPECT_EQ(carNos[0]->text, QStringLiteral("경기서울12가3456"));
    EXPECT_EQ(amounts[0]->text, QStringLiteral("1,234,567,890"));
    // The longest stands whole on one line, in narrower letters.
    EXPECT_EQ(carNos[2]->text, QStringLiteral("서울12가3456-특수장비-덤프"));
    EXPECT_EQ(carNos[2]->lineHeight, 0.0);
    EXPECT_LT(carNos[2]->font.stretch(), 100);
    EXPECT_GT(carNos[2]->font.stretch(), 50);
    // Text width is measured on a 1200-dpi image and divided by 1200 / 25.4 dots per mm. The
    // result must fit the item's width in mm.
    for (const PageItem *item : {carNos[0], carNos[2], amounts[0], page.find(u"QrLBHapMoney")}) {
        EXPECT_LT(item->font.pointSizeF(), 9.0) << item->text.toStdString();
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(1200 / 0.0254));
        device.setDotsPerMeterY(qRound(1200 / 0.0254));
        EXPECT_LE(QFontMetricsF(item->font, &device).horizontalAdvance(item->text) / (1200 / 25.4), item->rect.width())
            << item->text.toStdString();
    }
    EXPECT_EQ(carNos[1]->font.pointSizeF(), 9.0);
    EXPECT_EQ(amounts[1]->font.pointSizeF(), 9.0);
}

// Only the exact value YES hides remark values. Lower-case yes, NO and a missing key all print
// them, and the job site prints in every case.
TEST_F(Statements, RemarksOptionHidesOnlyOnExactYes) {
    makeDispatch(Dispatch{});
    const struct {
        const char *value;
        bool printed;
    } cases[] = {{"YES", false}, {"yes", true}, {"NO", true}, {nullptr, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        // The INI is removed each time, so the missing case really has no key and no value carries
        // over.
        QFile::remove(folder.filePath(QStringLiteral("KELM.INI")));
        if (c.value) setIni(QStringLiteral("BIGOSHOW"), QString::fromLatin1(c.value));
        const Document doc = statementOf(StatementOf::SearchResult, inputs());
        EXPECT_EQ(doc.textsNamed(u"SmBigo"), c.printed ? QStringList{QStringLiteral("야간")} : QStringList{});
        EXPECT_EQ(doc.textsNamed(u"JobSpot"), QStringList{QStringLiteral("판교 현장")});
    }
}

// The supplier block comes from the CarUser record when its number matches the issuer number, even
// if a CarUserList record has the same number. Otherwise it comes from the matching CarUserList
// record. A number nobody has, or an empty one, leaves every supplier field empty and adds no
// seal, but the statement is still laid out.
TEST_F(Statements, SupplierBlockComesFromOwnFirmOrFurtherName) {
    makeDispatch(Dispatch{});
    makeIssuer(QStringLiteral("CarUser"), QStringLiteral("111-11-11111"), QStringLiteral("대한중기(주)"));
    makeIssuer(QStringLiteral("CarUserList"), QStringLiteral("111-11-11111"), QStringLiteral("대한중기 별칭"));
    makeIssuer(QStringLiteral("CarUserList"), QStringLiteral("222-22-22222"), QStringLiteral("한강크레인"));
    makeIssuer(QStringLiteral("CarUserList"), QStringLiteral("2208162517"), QStringLiteral("무지개중기"));
    const struct {
        const char *saupNo;
        const char16_t *sangHo;
        const char *shown = nullptr;          // the number as printed, when not as stored
    } cases[] = {
        {"111-11-11111", u"대한중기(주)"},   // the own firm wins over a further name with its number
        {"222-22-22222", u"한강크레인"},
        {"2208162517", u"무지개중기", "220-81-62517"},   // registered without hyphens: printed as the invoice has it
        {"999-99-99999", nullptr},            // nobody has it: an empty block, still a statement
        {"", nullptr},                        // empty issuer list
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saupNo);
        StatementInputs in = inputs();
        in.issuerSaupNo = QString::fromLatin1(c.saupNo);
        in.business = QStringLiteral("  한빛토건 ");
        const Document doc = statementOf(StatementOf::SearchResult, in);
        ASSERT_EQ(doc.pageCount(), 1);
        const Page &page = doc.pages[0];
        if (c.sangHo) {
            EXPECT_EQ(page.textsNamed(u"QrLBSangHo"), QStringList{QString::fromUtf16(c.sangHo)});
            // Ten digits stored without hyphens print grouped 3-2-5, as 220-81-62517.
            EXPECT_EQ(page.textsNamed(u"QrLbNo"), QStringList{QString::fromLatin1(c.shown ? c.shown : c.saupNo)});
            EXPECT_EQ(page.textsNamed(u"QrLbName"), QStringList{QStringLiteral("김대표")});
            EXPECT_EQ(page.textsNamed(u"QrLBJuSo"), QStringList{QStringLiteral("경기도 성남시 분당구 판교로 1")});
            EXPECT_EQ(page.textsNamed(u"QrLbBank"), QStringList{QStringLiteral("국민은행 123-45-6789 대한중기")});
            EXPECT_EQ(page.textsNamed(u"QrLBUpTae"), QStringList{QStringLiteral("건설업")});
            EXPECT_EQ(page.textsNamed(u"QrLBJongMok"), QStringList{QStringLiteral("중기임대")});
        } else {
            for (const char16_t *name : {u"QrLbNo", u"QrLBSangHo", u"QrLbName", u"QrLBJuSo", u"QrLbBank", u"QrLBUpTae", u"QrLBJongMok"})
                EXPECT_TRUE(page.textsNamed(QStringView(name)).isEmpty()) << QString::fromUtf16(name).toStdString();
        }
        EXPECT_EQ(page.find(u"QRIJikIn"), nullptr);
        EXPECT_EQ(page.textsNamed(u"DateQrLB"), QStringList{QStringLiteral("2024년 03월 05일")});
        // The recipient line keeps the name as typed.
        EXPECT_EQ(page.textsNamed(u"QrLbComPany"), QStringList{QStringLiteral("  한빛토건     귀하")});
    }
}

// The stamp is scaled, never clipped, into a square of 12 to 20 mm, centred on the '(인)' mark. It
// stays inside the supplier block, clear of the block's right border. Multiply blending keeps the
// ink under it visible.
TEST_F(Statements, SealStandsOverTheRepresentativesMarkInsideTheSupplierBlock) {
    makeDispatch(Dispatch{});
    // 40 mm across at its own 300 dpi: larger than the room by "(인)".
    makeIssuer(QStringLiteral("CarUserList"), QStringLiteral("123-45-67890"), QStringLiteral("한강크레인"), jpegSeal(472, 300));
    makeIssuer(QStringLiteral("CarUserList"), QStringLiteral("999-99-99999"), QStringLiteral("한강크레인"));
    StatementInputs in = inputs();
    const Document doc = statementOf(StatementOf::SearchResult, in);
    const Page &page = doc.pages[0];
    const PageItem *seal = page.find(u"QRIJikIn");
    ASSERT_TRUE(seal);
    EXPECT_EQ(seal->kind, PageItem::Kind::Image);
    EXPECT_EQ(seal->blend, ImageBlend::Multiply);
    EXPECT_FALSE(seal->clip.isValid()) << "scaled, never cut";
    EXPECT_NEAR(seal->rect.width(), seal->rect.height(), 1e-6);
    EXPECT_LT(seal->rect.width(), 20.0);
    EXPECT_GT(seal->rect.width(), 12.0);
    const PageItem *mark = nullptr;
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text == u"(인)") mark = &item;
    ASSERT_TRUE(mark);
    EXPECT_NEAR(seal->rect.center().x(), mark->rect.center().x(), 1e-6);
    EXPECT_NEAR(seal->rect.center().y(), mark->rect.center().y(), 1e-6);
    // Inside the supplier block, clear of its right border, in the right half of the page.
    const PageItem *block = page.find(u"SupplierBlock");
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->rect.adjusted(0, 0, -block->penWidth, 0).contains(seal->rect));
    EXPECT_GT(seal->rect.left(), 105.0);

    // On the printed page everything dark under the seal stays dark: the block's border, the
    // row rules, "(인)" and the representative's name. The same page without a seal tells what
    // is under it.
    in.issuerSaupNo = QStringLiteral("999-99-99999");
    const Document bare = statementOf(StatementOf::SearchResult, in);
    ASSERT_FALSE(bare.pages[0].find(u"QRIJikIn"));
    // Both pages are rendered at 200 dpi, and k converts mm to dots.
    const double dpi = 200, k = dpi / 25.4;
    const QImage withSeal = renderPage(page, dpi), without = renderPage(bare.pages[0], dpi);
    const QRect under = QRectF(seal->rect.topLeft() * k, seal->rect.bottomRight() * k).toAlignedRect();
    int marks = 0, hidden = 0, inked = 0;
    // Within the seal's rectangle, a pixel darker than grey 96 on the bare page is a mark. It must
    // stay darker than 96 with the seal. Pixels that are light on the bare page but darker than
    // 200 with the seal count as the seal's own ink.
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x) {
            if (qGray(withSeal.pixel(x, y)) < 200 && qGray(without.pixel(x, y)) >= 200) ++inked;
            if (qGray(without.pixel(x, y)) >= 96) continue;
            ++marks;
            if (qGray(withSeal.pixel(x, y)) >= 96) ++hidden;
        }
    EXPECT_GT(marks, 300) << "rules and letters lie under the seal";
    EXPECT_EQ(hidden, 0);
    EXPECT_GT(inked, 500) << "the seal itself shows";
    // The scan's paper leaves no tint: the corners of its box, outside the ring, stay white.
    for (const QPoint corner : {under.topLeft() + QPoint(3, 3), under.bottomLeft() + QPoint(3, -3)}) {
        ASSERT_TRUE(qz::test::sameColour(without.pixelColor(corner), QColor(Qt::white)));
        EXPECT_TRUE(qz::test::sameColour(withSeal.pixelColor(corner), QColor(Qt::white)));
    }
    // Outside the block the seal changes nothing.
    const QRect blockDots = QRectF(block->rect.topLeft() * k, block->rect.bottomRight() * k).toAlignedRect().adjusted(-2, -2, 2, 2);
    int changed = 0;
    for (int y = 0; y < withSeal.height(); ++y)
        for (int x = 0; x < withSeal.width(); ++x)
            if (!blockDots.contains(x, y) && !qz::test::sameRgb(withSeal.pixel(x, y), without.pixel(x, y))) ++changed;
    EXPECT_EQ(changed, 0);
}

// A stamp blob that is not an image makes PreviewStatement return false. Nothing is previewed, and
// exactly one error message names the firm.
TEST_F(Statements, UnreadableSealStopsTheStatementWithAMessage) {
    makeDispatch(Dispatch{});
    makeIssuer(QStringLiteral("CarUser"), QStringLiteral("123-45-67890"), QStringLiteral("대한중기(주)"), QByteArray("not a picture"));
    MessageBox::Script script;
    PreviewScript previews;
    QueryRows rows(outputQuery());
    EXPECT_FALSE(PreviewStatement(nullptr, db.conn(), StatementOf::SearchResult, inputs(), rows));
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_TRUE(MessageBox::Script::shownTexts()[0].contains(QStringLiteral("대한중기(주)")));
}

// Five rows dated the 10th down to the 6th carry 1,000 to 5,000 in supply. The ticked IDs 0, 3 and
// 4 are dated the 10th, 7th and 6th. Their supplies 1,000, 4,000 and 5,000 print in list order,
// and with VAT 100 + 400 + 500 the total is ￦ 11,000.
TEST_F(Statements, PreviewShowsTheChosenFormOfCheckedRows) {
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) {
        Dispatch d;
        d.day = QStringLiteral("2024-03-%1").arg(10 - i, 2, 10, QLatin1Char('0'));
        d.req = 1000 * (i + 1);
        d.vat = 100 * (i + 1);
        d.client = i % 2 ? QStringLiteral("한빛토건") : QStringLiteral("동해중장비");
        ids << makeDispatch(d);
    }
    makeIssuer(QStringLiteral("CarUser"), QStringLiteral("123-45-67890"), QStringLiteral("대한중기(주)"), jpegSeal(40));
    Query &list = outputQuery();   // the grid's rows, oldest first
    // The list's current record is set beforehand and checked afterwards, so collecting checked
    // rows must leave the cursor where it was.
    list.setRecNo(2);
    // Ticked in another order than the list's: the statement keeps the list's order.
    TableRows checked = StatementCheckedRows(list, {ids[0], ids[3], ids[4]});
    EXPECT_EQ(list.recNo(), 2);
    ASSERT_EQ(checked.count(), 3);

    MessageBox::Script script;
    PreviewScript previews;
    StatementInputs in = inputs();
    in.business = QStringLiteral("여러 거래처");
    ASSERT_TRUE(PreviewStatement(nullptr, db.conn(), StatementOf::CheckedRows, in, checked));
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const Document &doc = PreviewScript::previewed()[0];
    EXPECT_EQ(doc.title, QStringLiteral("기간별 거래명세서"));
    EXPECT_EQ(doc.textsNamed(u"QrlbDate"), (QStringList{QStringLiteral("03/06"), QStringLiteral("03/07"), QStringLiteral("03/10")}));
    EXPECT_EQ(doc.textsNamed(u"QrLbMoney"), (QStringList{QStringLiteral("5,000"), QStringLiteral("4,000"), QStringLiteral("1,000")}));
    EXPECT_EQ(doc.textsNamed(u"QrLBHapMoney"), QStringList{QStringLiteral("10,000")});
    EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{QStringLiteral("￦ 11,000")});
    EXPECT_EQ(doc.textsNamed(u"QrLbComPany"), QStringList{QStringLiteral("여러 거래처    귀하")});
    EXPECT_TRUE(doc.pages[0].find(u"QRIJikIn"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

// A job site statement addresses the stored job site instead of the business name. It prints
// ReqKeum 30,000 and VatKeum 3,000 for a total of ￦ 33,000, not PayKeum 7, and uses the A form's
// columns even with layout B.
TEST_F(Statements, JobSiteStatementNamesTheSiteAndPrintsClientAmounts) {
    Dispatch d;
    d.req = 30000;
    d.vat = 3000;
    d.pay = 7;
    d.ton = QStringLiteral("50톤");
    makeDispatch(d);
    StatementInputs in = inputs();
    in.party = StatementParty::Tonnage;
    in.layout = StatementLayout::B;   // has no effect on a job site
    in.business.clear();
    const Document doc = statementOf(StatementOf::JobSite, in);
    EXPECT_EQ(doc.textsNamed(u"QrLbComPany"), QStringList{QStringLiteral("판교 현장    귀하")});
    EXPECT_EQ(doc.textsNamed(u"QrLbMoney"), QStringList{QStringLiteral("30,000")});
    EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{QStringLiteral("￦ 33,000")});
    // The A form's columns, the tonnage centred.
    const PageItem *ton = doc.pages[0].find(u"Ton");
    ASSERT_TRUE(ton);
    EXPECT_EQ(ton->alignment, Qt::AlignCenter);
    EXPECT_TRUE(doc.pages[0].find(u"JobDetail"));
}

// Two forms laid out together continue one page count. Each keeps its own totals: 26 rows give
// 1,000 × 351 = 351,000 over two pages, and the three checked rows give 6,000. The second form
// alone fills its page to 23 rows again.
TEST_F(Statements, JoinedStatementsNumberPagesOnAndSumEachOnItsOwn) {
    makeDispatches(26);
    Query &q = outputQuery();
    QList<qint64> firstThree;
    for (int r = 0; r < 3; ++r) firstThree << q.at(r, QStringLiteral("ID")).asInt();
    TableRows second = StatementCheckedRows(q, firstThree);
    QueryRows first(q);
    TFmPrKiMyeongSe a(StatementForm::KiMyeongSe, inputs(), first);
    TFmPrKiMyeongSe b(StatementForm::KiMyeongSe_chk, inputs(), second);
    FillStatementHeader(a, std::nullopt, 1, QDate(2024, 3, 5));
    FillStatementHeader(b, std::nullopt, 2, QDate(2024, 3, 5));
    // Each header is filled separately before the joint layout. The second argument differs per
    // form, 1 and 2.
    const Document doc = layout({&a.QuickRep1(), &b.QuickRep1()});
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.textsNamed(u"PageNo"), (QStringList{QStringLiteral("- 1 -"), QStringLiteral("- 2 -"), QStringLiteral("- 3 -")}));
    EXPECT_EQ(doc.textsNamed(u"QrLBHapMoney"), (QStringList{QStringLiteral("351,000"), QStringLiteral("6,000")}));
    EXPECT_EQ(doc.pages[2].detailCount(true), 20);   // the second statement fills to 23 rows again
}

// Exports a statement to PDF and extracts its text with the pdftotext tool. Korean names, labels,
// amounts and the date must come out as text.
TEST_F(Statements, PdfHoldsTheKoreanNames) {
    Dispatch d;
    d.req = 450000;
    d.vat = 45000;
    d.jobSpot = QStringLiteral("세종시 행복");
    makeDispatch(d);
    makeIssuer(QStringLiteral("CarUser"), QStringLiteral("123-45-67890"), QStringLiteral("대한중기(주)"), jpegSeal(60));
    const Document doc = statementOf(StatementOf::SearchResult, inputs());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("거래명세서.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(doc, path, &error)) << error.toStdString();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The child process must end before its standard output is read.
    ASSERT_TRUE(qz::test::childEnded(pdftotext));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char16_t *word : {u"한빛토건", u"귀하", u"대한중기(주)", u"세종시 행복", u"공급가액", u"450,000", u"￦ 495,000",
                                 u"2024년 03월 05일", u"아래와 같이 계산합니다."})
        EXPECT_TRUE(text.contains(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString() << "\n" << text.toStdString();
}

} // namespace
