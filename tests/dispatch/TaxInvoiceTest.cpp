/*
 * Tests the tax-invoice rules and their storage. The first tests call the pure rule functions
 * through case tables: the prefill split, line amounts, digit boxes, registration numbers, and the
 * print and save checks, each case changing goodInvoice one way. StoredInvoices stores the way a
 * window does, with AddTaxInvoice or ChangeTaxInvoice inside a committed transaction and the row
 * version read just before. It checks keys, round trips, conflicting changes from a second
 * Connection, history search, products and register lookups. OlderDatabase rebuilds the tables in
 * their older layout and checks what the upgrade does to amounts, repeated keys and the primary
 * key.
 */
#include "data/dispatch/TaxInvoice.h"
#include "records/DateSerialKey.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using qz::db::Connection;
using qz::db::Query;
using qz::db::Transaction;

namespace {

// Registration numbers whose check digit agrees (weights 1 3 7 1 3 7 1 3 5).
const QString kSupplierNo = u"123-45-67891"_s;
// Worked check for the supplier number: 1,2,3,4,5,6,7,8,9 times the weights give
// 1+6+21+4+15+42+7+24+45 = 165. The ninth digit's 9×5 = 45 adds its tens 4, making 169, and 10 − 9
// = 1 is the last digit.
const QString kRecipientNo = u"606-86-12346"_s;

// An invoice that passes every check: one line of 1,000,000 and its tax.
TaxInvoice goodInvoice() {
    TaxInvoice inv;
    inv.supplier = {kSupplierNo, u"대한중기(주)"_s, u"김대표"_s, u"경기도 성남시"_s, u"서비스"_s, u"중기대여"_s};
    inv.recipient = {kRecipientNo, u"동해토건"_s, u"이사장"_s, u"강원도 동해시"_s, u"건설"_s, u"토목"_s};
    inv.date = u"2009-03-05"_s;
    // Quantity 1 at 1,000,000 gives supply 1,000,000 and tax 100,000, and money, tax and total
    // repeat them: 1,000,000 + 100,000 = 1,100,000.
    inv.lines[0] = {u"03-05"_s, u"거래내역"_s, QString(), 1, 1000000, 1000000, 100000};
    inv.money = 1000000;
    inv.tax = 100000;
    inv.total = 1100000;
    inv.kind = 1;
    return inv;
}

// A change to the good invoice and what a check then says.
struct ProblemCase {
    const char *what;
    std::function<void(TaxInvoice &)> change;
    // An empty column string goes with a nullptr message, since no problem is expected then.
    const char16_t *message;   // its beginning; nullptr: no problem
    // The column the problem points at, compared as Latin-1 text with InvoiceProblem::column.
    const char *column;
};

// Each case starts from a fresh good invoice, so changes never add up. Only the start of the
// message is compared, leaving the rest of a long explanation free. A case that finds no problem
// ends the loop through ASSERT_TRUE.
template <std::size_t N>
void expectProblems(const ProblemCase (&cases)[N], std::optional<InvoiceProblem> (*check)(const TaxInvoice &)) {
    for (const ProblemCase &c : cases) {
        SCOPED_TRACE(c.what);
        TaxInvoice inv = goodInvoice();
        c.change(inv);
        const std::optional<InvoiceProblem> p = check(inv);
        if (!c.message) {
            EXPECT_FALSE(p.has_value()) << (p ? p->message.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(p->message.startsWith(QString::fromUtf16(c.message))) << p->message.toStdString();
        EXPECT_EQ(p->column, QString::fromLatin1(c.column));
    }
}

// The billed total is split by 1.1 with half-up rounding and the rest is tax: 1050 gives net 955
// and tax 1050 − 955 = 95. With the tax kept separate, the whole total is net. Zero and negative
// totals give zero for both.
TEST(TaxInvoiceRules, PrefillSplitsTheBilledTotal) {
    const struct {
        qint64 billed;
        bool vatSeparate;
        qint64 net, tax;
    } cases[] = {
        {1050, false, 955, 95},           // 1050 / 1.1 = 954.5..., half up
        {1100000, false, 1000000, 100000},
        {1100000, true, 1100000, 0},      // the tax is the line's own rule then
        {0, false, 0, 0},
        {-5000, false, 0, 0},
        {-5000, true, 0, 0},
    };
    for (const auto &c : cases) {
        const InvoicePrefillAmounts a = TaxInvoicePrefillAmounts(c.billed, c.vatSeparate);
        EXPECT_EQ(a.net, c.net) << c.billed;
        EXPECT_EQ(a.tax, c.tax) << c.billed;
    }
}

// Supply is quantity × price and tax is a tenth of it rounded half up: 955 gives 95.5, so 96. A
// supply past eleven digits gives no value, as does a product that would overflow 64 bits.
TEST(TaxInvoiceRules, LineAmountsStopAtTheFormsElevenDigits) {
    const struct {
        qint64 quantity, price;
        std::optional<qint64> supply, tax;
    } cases[] = {
        {1, 955, 955, 96},
        {3, 1000, 3000, 300},
        {1, 0, 0, 0},
        {10, 9999999999, 99999999990, 9999999999},
        {1, 99999999999, 99999999999, 10000000000},   // the tax itself is then one digit too long: the print check says so
        {2, 50000000000, std::nullopt, std::nullopt},
        {999999999999999, 999999999999999, std::nullopt, std::nullopt},   // past 64 bits
    };
    for (const auto &c : cases) {
        const auto a = TaxInvoiceLineAmounts(c.quantity, c.price);
        ASSERT_EQ(a.has_value(), c.supply.has_value()) << c.quantity << " x " << c.price;
        if (a) {
            EXPECT_EQ(a->supply, *c.supply);
            EXPECT_EQ(a->tax, *c.tax);
        }
    }
}

// Digits sit right-aligned and blanks fill the front: 1234000 has 7 digits, so 11 boxes leave 4
// blanks. Zero shows one 0 in the last box. Too many digits or a negative amount gives no boxes at
// all.
TEST(TaxInvoiceRules, DigitBoxesAndBlankCount) {
    const auto boxes = [](const char *s) { return QString::fromLatin1(s).split(u'|'); };
    const struct {
        qint64 amount;
        int boxCount;
        std::optional<int> blanks;
        QStringList shown;
    } cases[] = {
        {0, 11, 10, boxes(" | | | | | | | | | |0")},
        {1, 11, 10, boxes(" | | | | | | | | | |1")},
        {1234000, 11, 4, boxes(" | | | |1|2|3|4|0|0|0")},
        {99999999999, 11, 0, boxes("9|9|9|9|9|9|9|9|9|9|9")},
        {100000000000, 11, std::nullopt, {}},   // one digit too many: refused, never cut
        {123400, 10, 4, boxes(" | | | |1|2|3|4|0|0")},
        {9999999999, 10, 0, boxes("9|9|9|9|9|9|9|9|9|9")},
        {10000000000, 10, std::nullopt, {}},
        {-1, 10, std::nullopt, {}},
    };
    for (const auto &c : cases) {
        const auto d = AmountDigitBoxes(c.amount, c.boxCount);
        ASSERT_EQ(d.has_value(), c.blanks.has_value()) << c.amount;
        if (!d) continue;
        EXPECT_EQ(d->blanks, *c.blanks) << c.amount;
        EXPECT_EQ(d->boxes, c.shown) << c.amount;
    }
}

// A number is normalised to 3-2-5 digits with hyphens when ten digits remain after removing
// hyphens or blanks and the check digit agrees. RegistrationNumberShown hyphenates any ten digits,
// even with a wrong check digit, and returns other text as typed.
TEST(TaxInvoiceRules, RegistrationNumbersByTheirCheckDigit) {
    const struct {
        const char16_t *typed;
        const char16_t *normalised;   // nullptr: refused
        const char16_t *shown;
    } cases[] = {
        {u"123-45-67891", u"123-45-67891", u"123-45-67891"},
        {u"1234567891", u"123-45-67891", u"123-45-67891"},        // without hyphens
        {u" 606 86 12346 ", u"606-86-12346", u"606-86-12346"},    // blanks where the hyphens go
        {u"314-15-92650", u"314-15-92650", u"314-15-92650"},
        {u"211-87-00014", u"211-87-00014", u"211-87-00014"},      // the ninth digit's tens count
        {u"000-00-00000", u"000-00-00000", u"000-00-00000"},
        {u"123-45-67890", nullptr, u"123-45-67890"},              // wrong check digit
        {u"1234567890", nullptr, u"123-45-67890"},
        {u"123-45-6789", nullptr, u"123-45-6789"},                // nine digits
        {u"123-45-678912", nullptr, u"123-45-678912"},            // eleven
        {u"123-4a-67891", nullptr, u"123-4a-67891"},
        {u"", nullptr, u""},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        const std::optional<QString> n = NormaliseRegistrationNumber(typed);
        if (c.normalised) EXPECT_EQ(n, std::optional<QString>(QString::fromUtf16(c.normalised)));
        else EXPECT_FALSE(n.has_value());
        EXPECT_EQ(RegistrationNumberShown(typed), QString::fromUtf16(c.shown));
    }
}

TEST(TaxInvoiceRules, PrintRefusesWhatThePaperInvoiceMustCarry) {
    // The print check wants both parties' numbers, the supplier's name, a valid date, and money
    // and tax set. Each line with amounts needs an item. Every amount must fit its boxes: eleven
    // for the supply value, ten for tax.
    const ProblemCase cases[] = {
        {"complete", [](TaxInvoice &) {}, nullptr, ""},
        {"no supplier number", [](TaxInvoice &i) { i.supplier.number.clear(); }, u"[공급자:등록번호]가 입력되어야 출력", "T1_NUMBER"},
        {"no supplier name", [](TaxInvoice &i) { i.supplier.company = u"  "_s; }, u"[공급자:상호]가 입력되어야 출력", "T1_COMPANY"},
        {"no recipient number", [](TaxInvoice &i) { i.recipient.number.clear(); }, u"[공급받는자:등록번호]가 입력되어야 출력", "T_NUMBER"},
        {"no supply value", [](TaxInvoice &i) { i.money.reset(); }, u"[공급가액]이 입력되어야 출력", "T_MONEY"},
        {"no tax", [](TaxInvoice &i) { i.tax.reset(); }, u"[세액]이 입력되어야 출력", "T_TAX"},
        {"no date", [](TaxInvoice &i) { i.date.clear(); }, u"[작성일자]가 입력되어야 출력", "T_DATE"},
        {"a date that is not one", [](TaxInvoice &i) { i.date = u"2009-13-45"_s; }, u"[작성일자]를 바르게", "T_DATE"},
        {"a wrong check digit", [](TaxInvoice &i) { i.recipient.number = u"606-86-12345"_s; },
         u"[공급받는자:등록번호] 606-86-12345 은(는) 올바른 사업자등록번호가 아닙니다.\r\r"
         u"마지막 자리(검증번호)가 앞의 아홉 자리와 맞지 않습니다. 잘못 입력한 숫자가 없는지 확인하세요.", "T_NUMBER"},
        {"nine digits", [](TaxInvoice &i) { i.recipient.number = u"606-86-1234"_s; },
         u"[공급받는자:등록번호] 606-86-1234 은(는) 올바른 사업자등록번호가 아닙니다.\r\r숫자 10자리(000-00-00000)를 확인하세요.",
         "T_NUMBER"},
        {"a line with amounts and no item", [](TaxInvoice &i) { i.lines[2].supply = 500; },
         u"[3번째 줄] 금액이 있는 줄에는 품목을 입력하세요.", "T_32"},
        {"a line with amounts, no item but a month and day", [](TaxInvoice &i) {
             i.lines[1].monthDay = u"03-05"_s;
             i.lines[1].quantity = 2;
         }, u"[2번째 줄]", "T_22"},
        {"unit price x quantity past 11 digits", [](TaxInvoice &i) {
             // 2 × 50,000,000,000 = 100,000,000,000, which has twelve digits, one more than a
             // line's supply boxes hold.
             i.lines[0].quantity = 2;
             i.lines[0].unitPrice = 50000000000;
         }, u"[1번째 줄] 수량 × 단가가 공급가액 칸(11자리)", "T_15"},
        {"supply value past its boxes", [](TaxInvoice &i) { i.money = 100000000000; },
         u"[공급가액] 100,000,000,000 은(는) 계산서의 공급가액 칸(11자리)", "T_MONEY"},
        {"tax past its boxes", [](TaxInvoice &i) { i.tax = 10000000000; }, u"[세액] 10,000,000,000", "T_TAX"},
        {"zero amounts print", [](TaxInvoice &i) {
             // Zero is an amount, unlike an unset optional, so zero money and tax print. An item
             // with no amounts is no problem either.
             i.money = 0;
             i.tax = 0;
         }, nullptr, ""},
        {"a line with an item and no amounts", [](TaxInvoice &i) { i.lines[3].item = u"운반비"_s; }, nullptr, ""},
    };
    expectProblems(cases, CheckTaxInvoiceForPrint);
}

TEST(TaxInvoiceRules, SaveChecksInTheirOrderAndTheColumnsWidths) {
    // The save check reports in its own order: a blank invoice names the recipient's number before
    // the supplier's. It also measures texts in CP949 bytes against the column widths. Unlike the
    // print check, it lets a missing supplier name through.
    const ProblemCase cases[] = {
        {"complete", [](TaxInvoice &) {}, nullptr, ""},
        {"nothing at all", [](TaxInvoice &i) { i = TaxInvoice(); },
         u"[공급받는자:등록번호]가 입력되어야 저장할 수 있습니다.", "T_NUMBER"},
        {"no supplier number", [](TaxInvoice &i) { i.supplier.number.clear(); },
         u"[공급자:등록번호]가 입력되어야 저장할 수 있습니다.", "T1_NUMBER"},
        {"no date", [](TaxInvoice &i) { i.date.clear(); }, u"[작성일자]가 입력되어야 저장할 수 있습니다.", "T_DATE"},
        {"no item on line 1, one on line 2", [](TaxInvoice &i) {
             i.lines[1] = i.lines[0];
             i.lines[0] = InvoiceLine();
         }, u"[품목이 최소 한개 이상] 입력되어야 저장할 수 있습니다.", "T_12"},
        {"no supplier name: stored all the same", [](TaxInvoice &i) { i.supplier.company.clear(); }, nullptr, ""},
        {"a wrong check digit", [](TaxInvoice &i) { i.supplier.number = u"1234567890"_s; }, u"[공급자:등록번호] 1234567890", "T1_NUMBER"},
        {"an address from the register longer than the column", [](TaxInvoice &i) {
             // 41 Hangul syllables take 82 bytes in CP949, two more than the 80 the address column
             // holds.
             i.recipient.address = QString(41, u'가');
         }, u"[공급받는자:사업장주소]은(는) 80바이트(한글 40자)까지", "T_ADDRESS"},
        {"a text CP949 cannot hold", [](TaxInvoice &i) { i.remark = u"비고 😀"_s; }, u"[비고]에 저장할 수 없는 글자 '😀'", "T_REMARK"},
        {"an amount past the form", [](TaxInvoice &i) { i.money = 123456789012; }, u"[공급가액] 123,456,789,012", "T_MONEY"},
    };
    expectProblems(cases, CheckTaxInvoiceForSave);
}

// ---- storage ----

class StoredInvoices : public ::testing::Test {
protected:
    // store overloads: a blank key adds a new row and returns its new key. Otherwise the row is
    // changed against the version given, returning the same key or an empty one when
    // ChangeTaxInvoice reports false. The transaction is committed either way.
    QString store(const TaxInvoice &inv) { return store(db.conn(), inv); }
    // Stored as a window stores the invoice it shows, loaded just before.
    static QString store(Connection &conn, const TaxInvoice &inv) { return store(conn, inv, version(conn, inv.key)); }
    static QString store(Connection &conn, const TaxInvoice &inv, qz::db::RowVersion loaded) {
        Transaction tx(conn);
        const QString key =
            inv.key.isEmpty() ? AddTaxInvoice(conn, inv) : ChangeTaxInvoice(conn, inv, loaded) ? inv.key : QString();
        tx.commit();
        return key;
    }
    // A blank key has no row yet, so it gets a default RowVersion.
    static qz::db::RowVersion version(Connection &conn, const QString &key) {
        return key.isEmpty() ? qz::db::RowVersion{} : qz::db::CurrentRowVersion(qz::db::kStatementKey, conn, u"TAXMAIN"_s, u"T_KEY"_s, key);
    }
    // Keys are read in text order, as the database sorts t_key.
    QStringList keys() {
        Query q(db.conn(), qz::db::kStatementKey, u"select t_key from taxmain order by t_key"_s);
        q.open();
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText();
        return out;
    }
    // An empty result yields a default invoice, so a missing row fails the comparison instead of
    // reading past the rows.
    TaxInvoice load(const QString &key) {
        Query q(db.conn(), qz::db::kStatementKey, u"select * from taxmain where t_key = :K"_s);
        q.bind(u"K"_s, key);
        q.open();
        EXPECT_EQ(q.rowCount(), 1);
        return q.isEmpty() ? TaxInvoice() : TaxInvoiceAt(q, 0);
    }

    qz::test::TempDb db;
};

TEST_F(StoredInvoices, EveryColumnGoesAndComesBackAsStored) {
    TaxInvoice inv = goodInvoice();
    inv.remark = u"3월분"_s;
    inv.cash = 0;                 // 0 and blank stay apart
    inv.credit = 1100000;
    inv.kind = 0;
    // 2 × 49,999,999,999 = 99,999,999,998, the widest supply eleven boxes take, with a tax of
    // 9,999,999,999 filling ten.
    inv.lines[1] = {u"03-06"_s, u"운반비"_s, u"25톤"_s, 2, 49999999999, 99999999998, 9999999999};
    // An item with every amount blank, to show that blanks come back blank rather than as zero.
    inv.lines[2] = {QString(), u"품목만"_s, QString(), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    inv.book1 = u"12"_s;
    inv.book2 = u"3"_s;
    // The trailing blanks must survive the round trip, since the loaded invoice is compared whole.
    inv.book3 = u"12-345  "_s;
    const QString key = store(inv);
    // A new key is the date text followed by the day's count, which starts at 0.
    EXPECT_EQ(key, u"2009-03-050"_s);
    inv.key = key;
    EXPECT_EQ(load(key), inv);
    EXPECT_EQ(db.scalar(u"select t_kind from taxmain"_s), u"0"_s);
    // The column left blank in the invoice reads back as NULL, which coalesce turns into -1 here.
    EXPECT_EQ(db.scalar(u"select coalesce(t_check, -1) from taxmain"_s), u"-1"_s) << "a blank amount is NULL";
    EXPECT_EQ(TaxMainColumns().size(), 54);
}

// The next key takes the largest count after that date's text, read as a number, plus one, or 0
// when there is none. With 059 and 0510 stored, text order would pick 9 and repeat 10; as numbers,
// 10 is largest, so 11. Gaps left by deletes are not reused.
TEST_F(StoredInvoices, NewKeysFollowTheDatesCountAsANumber) {
    const struct {
        const char *what;
        QStringList stored;
        QString day, expected;
    } cases[] = {
        {"first of the date", {}, u"2009-03-05"_s, u"2009-03-050"_s},
        {"second", {u"2009-03-050"_s}, u"2009-03-05"_s, u"2009-03-051"_s},
        {"after a delete the count never repeats a key", {u"2009-03-050"_s, u"2009-03-052"_s}, u"2009-03-05"_s,
         u"2009-03-053"_s},
        {"ten and on: as a number, not as text", {u"2009-03-059"_s, u"2009-03-0510"_s}, u"2009-03-05"_s, u"2009-03-0511"_s},
        {"other dates do not count", {u"2009-03-0412"_s, u"2009-03-069"_s}, u"2009-03-05"_s, u"2009-03-050"_s},
        {"keys that are not a count do not count", {u"2009-03-05x"_s, u"2009-03-05-0001"_s}, u"2009-03-05"_s,
         u"2009-03-050"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table so earlier keys don't count.
        db.conn().executeRaw(qz::db::kStatementKey, u"delete from taxmain"_s);
        for (const QString &k : c.stored) {
            Query q(db.conn(), qz::db::kStatementKey, u"insert into taxmain (t_key, t_date) values (:K, :D)"_s);
            // t_date is the key's first ten characters, the date part.
            q.bind(u"K"_s, k).bind(u"D"_s, k.left(10)).exec();
        }
        EXPECT_EQ(NextDateCountKey(db.conn(), u"TAXMAIN"_s, u"T_KEY"_s, c.day), c.expected);
        TaxInvoice inv = goodInvoice();
        inv.date = c.day;
        // Storing a new invoice must give the same key NextDateCountKey predicts.
        EXPECT_EQ(store(inv), c.expected);
    }
}

TEST_F(StoredInvoices, UpdateWritesTheSameRowAndReportsOneThatIsGone) {
    TaxInvoice inv = goodInvoice();
    inv.key = store(inv);
    inv.recipient.company = u"동해토건(주)"_s;
    inv.date = u"2009-03-07"_s;   // the key stays what it was
    // A change keeps the key it was stored under, even though the date moved on.
    EXPECT_EQ(store(inv), u"2009-03-050"_s);
    EXPECT_EQ(keys(), QStringList{u"2009-03-050"_s});
    EXPECT_EQ(load(inv.key).recipient.company, u"동해토건(주)"_s);

    {
        const qz::db::RowVersion loaded = version(db.conn(), inv.key);
        Transaction tx(db.conn());
        // The first delete against the loaded version removes the row. The second finds no row and
        // reports false.
        EXPECT_TRUE(DeleteTaxInvoice(db.conn(), inv.key, loaded));
        EXPECT_FALSE(DeleteTaxInvoice(db.conn(), inv.key, loaded));
        tx.commit();
    }
    // Stored from a window that still shows it: nothing written, and said so.
    EXPECT_EQ(store(inv), QString());
    EXPECT_EQ(db.count(u"taxmain"_s), 0);
}

// Another PC changes a stored invoice after this one loaded it: storing or deleting the
// invoice as loaded is refused and writes nothing; loaded again, both go.
TEST_F(StoredInvoices, AnInvoiceAnotherPcChangedSinceItWasLoadedIsNeitherStoredNorDeletedOverIt) {
    TaxInvoice inv = goodInvoice();
    inv.key = store(inv);
    const qz::db::RowVersion loaded = version(db.conn(), inv.key);
    // A second connection with the same parameters stands in for another PC working on the same
    // database.
    Connection other;
    other.setParams(db.params());
    other.connect();
    // This change moves the row past the version this connection loaded.
    Query(other, qz::db::kStatementKey, u"update taxmain set t_remark = '다른 PC' where t_key = '%1'"_s.arg(inv.key)).exec();

    inv.remark = u"이 PC"_s;
    // Change and Delete each throw a DbError that reports a changed row, with the message for that
    // purpose. Either way the other PC's remark stays.
    for (const qz::db::RowPurpose purpose : {qz::db::RowPurpose::Change, qz::db::RowPurpose::Delete}) {
        try {
            Transaction tx(db.conn());
            if (purpose == qz::db::RowPurpose::Change) ChangeTaxInvoice(db.conn(), inv, loaded);
            else DeleteTaxInvoice(db.conn(), inv.key, loaded);
            ADD_FAILURE() << "written over the other PC's change";
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged());
            EXPECT_EQ(e.message(), qz::db::RowChangedText(purpose));
        }
        EXPECT_EQ(load(inv.key).remark, u"다른 PC"_s);
    }
    // store reads the current version again, so the same change now goes through.
    EXPECT_EQ(store(inv), inv.key);
    EXPECT_EQ(load(inv.key).remark, u"이 PC"_s);
    other.disconnect();
}

TEST_F(StoredInvoices, TwoConnectionsSavingOnOneDateGetTwoKeys) {
    Connection other;
    other.setParams(db.params());
    other.connect();
    // The first transaction stays open while the second connection adds on the same date.
    Transaction first(db.conn());
    EXPECT_EQ(AddTaxInvoice(db.conn(), goodInvoice()), u"2009-03-050"_s);
    {
        // The other PC cannot see the first row yet; its first try clashes with it.
        Transaction second(other);
        TaxInvoice mine = goodInvoice();
        mine.recipient.company = u"다른 거래처"_s;
        // AddTaxInvoice on the second connection returns count 1 rather than failing on the clash.
        EXPECT_EQ(AddTaxInvoice(other, mine), u"2009-03-051"_s);
        second.commit();
    }
    first.commit();
    EXPECT_EQ(keys(), (QStringList{u"2009-03-050"_s, u"2009-03-051"_s}));
    EXPECT_EQ(load(u"2009-03-051"_s).recipient.company, u"다른 거래처"_s);
    other.disconnect();
}

// Search matches part of the company name, and the date bounds are inclusive, with a blank bound
// left open. Results come back in date order.
TEST_F(StoredInvoices, HistoryByNameAndDatesWithOpenBounds) {
    const struct {
        const char16_t *company;
        const char16_t *date;
    } rows[] = {{u"동해토건", u"2009-03-01"}, {u"대한건설", u"2009-03-05"}, {u"동해건설", u"2009-03-09"},
                {u"100%건설", u"2009-03-12"}};
    for (const auto &r : rows) {
        TaxInvoice inv = goodInvoice();
        inv.recipient.company = QString::fromUtf16(r.company);
        inv.date = QString::fromUtf16(r.date);
        store(inv);
    }
    const struct {
        const char *what;
        TaxInvoiceSearch search;
        QStringList dates;
    } cases[] = {
        {"everything", {}, {u"2009-03-01"_s, u"2009-03-05"_s, u"2009-03-09"_s, u"2009-03-12"_s}},
        {"by part of the name", {u"동해"_s, {}, {}}, {u"2009-03-01"_s, u"2009-03-09"_s}},
        {"by name and period", {u"건설"_s, u"2009-03-05"_s, u"2009-03-10"_s}, {u"2009-03-05"_s, u"2009-03-09"_s}},
        {"by period", {{}, u"2009-03-02"_s, u"2009-03-09"_s}, {u"2009-03-05"_s, u"2009-03-09"_s}},
        {"from a date on", {{}, u"2009-03-06"_s, {}}, {u"2009-03-09"_s, u"2009-03-12"_s}},
        {"up to a date", {{}, {}, u"2009-03-05"_s}, {u"2009-03-01"_s, u"2009-03-05"_s}},
        {"a % typed is a %", {u"0%"_s, {}, {}}, {u"2009-03-12"_s}},
    };
    // One Query is reused; ReadTaxInvoiceHistory runs each search on it again.
    Query q(db.conn());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReadTaxInvoiceHistory(q, c.search);
        QStringList dates;
        for (int r = 0; r < q.rowCount(); ++r) dates << q.at(r, u"T_DATE"_s).asText();
        EXPECT_EQ(dates, c.dates);
    }
}

TEST_F(StoredInvoices, ProductsSavedAgainUpdateTheirRow) {
    // Products are keyed by name: the third call replaces the first one's spec and price. Its
    // price, 12,345,678,901,234, is past 32 bits.
    SetProduct(db.conn(), {u"크레인 25톤"_s, u"1일"_s, 650000});
    SetProduct(db.conn(), {u"덤프"_s, u"1대"_s, 300000});
    SetProduct(db.conn(), {u"크레인 25톤"_s, u"반일"_s, 12345678901234});
    EXPECT_EQ(db.count(u"product"_s), 2);
    EXPECT_EQ(db.scalar(u"select p_spec || ' ' || p_price from product where p_name = '크레인 25톤'"_s), u"반일 12345678901234"_s);
    EXPECT_TRUE(DeleteProduct(db.conn(), u"덤프"_s));
    EXPECT_EQ(db.count(u"product"_s), 1);

    // CheckProduct wants a name and a spec; its third argument says whether a price was entered.
    EXPECT_EQ(CheckProduct(u""_s, u"1일"_s, true)->message, u"[상품명]이 입력되어야 저장할 수 있습니다."_s);
    EXPECT_EQ(CheckProduct(u"덤프"_s, u""_s, true)->message, u"[규격]이 입력되어야 저장할 수 있습니다."_s);
    EXPECT_EQ(CheckProduct(u"덤프"_s, u"1대"_s, false)->message, u"[단가]가 입력되어야 저장할 수 있습니다."_s);
    // A name of 26 Hangul syllables is refused, pointing at P_NAME.
    EXPECT_EQ(CheckProduct(QString(26, u'가'), u"1대"_s, true)->column, u"P_NAME"_s);
    EXPECT_FALSE(CheckProduct(u"덤프"_s, u"1대"_s, true).has_value());
}

TEST_F(StoredInvoices, SealAndPartiesComeFromTheRegisters) {
    const QByteArray ownSeal("own-seal"), listedSeal("listed-seal");
    // The own firm's number is stored without hyphens and the listed one with them, to test
    // lookups by digits alone.
    Query own(db.conn(), qz::db::kStatementKey, u"insert into CarUser (SangHo, SaupNo, DaePyo, Juso1, UpTae, JongMok, Stamp) "
                         "values ('대한중기(주)', '1234567891', '김대표', '성남시', '서비스', '중기', :S)"_s);
    own.bindBlob(u"S"_s, ownSeal).exec();
    Query listed(db.conn(), qz::db::kStatementKey, u"insert into CarUserList (SangHo, SaupNo, DaePyo, SeqNo, Stamp) "
                            "values ('한빛상사', '606-86-12346', '박대표', '2024-01-01-00001', :S)"_s);
    listed.bindBlob(u"S"_s, listedSeal).exec();
    db.conn().executeRaw(qz::db::kStatementKey, u"insert into CarUserList (SangHo, SaupNo, SeqNo) values ('도장없음', '314-15-92650', '2024-01-01-00002')"_s);

    // Compared by the digits, whichever way the number was typed.
    EXPECT_EQ(FindTaxInvoiceSeal(db.conn(), u"123-45-67891"_s), ownSeal);
    EXPECT_EQ(FindTaxInvoiceSeal(db.conn(), u"6068612346"_s), listedSeal);
    // A register row without a seal, an unknown number and a blank number all give an empty seal.
    EXPECT_EQ(FindTaxInvoiceSeal(db.conn(), u"314-15-92650"_s), QByteArray());
    EXPECT_EQ(FindTaxInvoiceSeal(db.conn(), u"211-87-00014"_s), QByteArray());
    EXPECT_EQ(FindTaxInvoiceSeal(db.conn(), QString()), QByteArray());

    // The issuing firm's party comes back with its number as stored in CarUser.
    const InvoiceParty supplier = FindIssuingFirmParty(db.conn(), u"1234567891"_s);
    EXPECT_EQ(supplier, (InvoiceParty{u"1234567891"_s, u"대한중기(주)"_s, u"김대표"_s, u"성남시"_s, u"서비스"_s, u"중기"_s}));
    EXPECT_EQ(FindIssuingFirmParty(db.conn(), u"000"_s), InvoiceParty());

    db.conn().executeRaw(qz::db::kStatementKey, u"insert into Business (CarNo, CustNo, SaupJaNo, Name, Addr, UpTe, JongMok) "
                         "values ('O''Neil 건설', 'C1', '211-87-00014', '오대표', '서울', '건설', '토목')"_s);
    // The client name is trimmed, and an apostrophe in it still finds the row.
    EXPECT_EQ(FindClientParty(db.conn(), u" O'Neil 건설 "_s).company, u"O'Neil 건설"_s);
    EXPECT_EQ(FindClientParty(db.conn(), u"O'Neil 건설"_s).number, u"211-87-00014"_s);
    EXPECT_EQ(FindClientParty(db.conn(), u"없는 거래처"_s), InvoiceParty());
}

// ---- an older database ----

class OlderDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables as older databases have them: 32-bit amounts, no key.
        db.conn().executeRaw(qz::db::kStatementKey, u"drop table taxmain"_s);
        db.conn().executeRaw(qz::db::kStatementKey, u"drop table product"_s);
        QString columns = u"T_KEY VARCHAR(15), T_NUMBER VARCHAR(12), T_COMPANY VARCHAR(50), T_DATE VARCHAR(10), "
                          "T_MONEY INTEGER, T_TAX INTEGER"_s;
        db.conn().executeRaw(qz::db::kStatementKey, u"create table TAXMAIN (%1)"_s.arg(columns));
        db.conn().executeRaw(qz::db::kStatementKey, u"create table PRODUCT (P_NAME VARCHAR(50), P_SPEC VARCHAR(50), P_PRICE INTEGER)"_s);
    }
    void addRow(const QString &key, const QString &date, const QString &company) {
        Query q(db.conn(), qz::db::kStatementKey, u"insert into taxmain (t_key, t_date, t_company, t_money) values (:K, :D, :C, 1)"_s);
        // A null QString is bound as NULL, so a missing key stays apart from an empty one.
        if (key.isNull()) q.bindNull(u"K"_s);
        else q.bind(u"K"_s, key);
        q.bind(u"D"_s, date).bind(u"C"_s, company).exec();
    }
    QString typeOf(const QString &table, const QString &column) {
        // Reads a column's type code from the Firebird system tables; the test expects 16 for each
        // widened amount column.
        return db.scalar(u"select f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                         "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = '%1' "
                         "and rf.RDB$FIELD_NAME = '%2'"_s.arg(table, column));
    }

    qz::test::TempDb db;
    qz::ui::MessageBox::Script script;
};

TEST_F(OlderDatabase, AmountsWidenAndSharedKeysAreRekeyedBeforeTheKey) {
    // The row with an unreadable date gets a key that starts with this fixed day.
    const qz::os::FixedToday day(QDate(2026, 4, 30));   // a row without a readable date is keyed by today
    addRow(u"2009-03-050"_s, u"2009-03-05"_s, u"가"_s);
    // Two rows share key …050, and one row each has a null key or an empty key.
    addRow(u"2009-03-050"_s, u"2009-03-05"_s, u"나"_s);   // the count repeated after a delete
    addRow(u"2009-03-051"_s, u"2009-03-05"_s, u"다"_s);
    addRow(QString(), u"2009-03-07"_s, u"라"_s);
    addRow(u""_s, u"엉터리"_s, u"마"_s);

    const UpgradeResult r = qz::test::upgradeFromScratch(db.conn());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.notices.isEmpty());
    for (const char16_t *c : {u"T_MONEY", u"T_TAX"}) EXPECT_EQ(typeOf(u"TAXMAIN"_s, QString::fromUtf16(c)), u"16"_s);
    EXPECT_EQ(typeOf(u"PRODUCT"_s, u"P_PRICE"_s), u"16"_s);
    EXPECT_EQ(db.count(u"taxmain"_s), 5);
    EXPECT_EQ(db.scalar(u"select count(distinct t_key) from taxmain"_s), u"5"_s);
    // One of the two rows sharing …050 keeps it and the other moves to …052, after the day's
    // largest count 1. The null-keyed row gets the first count of its own date, …070.
    EXPECT_EQ(db.scalar(u"select t_key from taxmain where t_company = '다'"_s), u"2009-03-051"_s) << "keys of their own stay";
    EXPECT_EQ(db.scalar(u"select t_key from taxmain where t_company = '라'"_s), u"2009-03-070"_s);
    const QString moved = db.scalar(u"select max(t_key) from taxmain where t_company in ('가', '나')"_s);
    EXPECT_EQ(moved, u"2009-03-052"_s);
    EXPECT_TRUE(db.scalar(u"select t_key from taxmain where t_company = '마'"_s).startsWith(u"2026-04-30"_s));
    // With the keys made unique, the upgrade adds the primary key.
    EXPECT_EQ(db.scalar(u"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = 'TAXMAIN' "
                        "and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"_s),
              u"1"_s);

    // Amounts past 32 bits fit now; a second run has nothing to do.
    db.conn().executeRaw(qz::db::kStatementKey, u"update taxmain set t_money = 99999999999"_s);
    ASSERT_TRUE(qz::test::upgradeFromScratch(db.conn()).ok);
    // A repeated key is now refused by the primary key.
    EXPECT_THROW(db.conn().executeRaw(qz::db::kStatementKey, u"insert into taxmain (t_key) values ('2009-03-051')"_s), qz::db::DbError);
}

TEST_F(OlderDatabase, MissingTablesAreMade) {
    db.conn().executeRaw(qz::db::kStatementKey, u"drop table taxmain"_s);
    db.conn().executeRaw(qz::db::kStatementKey, u"drop table product"_s);
    // The upgrade creates missing tables, and the first invoice then gets the first count of its
    // date.
    ASSERT_TRUE(qz::test::upgradeFromScratch(db.conn()).ok);
    TaxInvoice inv = goodInvoice();
    Transaction tx(db.conn());
    EXPECT_EQ(AddTaxInvoice(db.conn(), inv), u"2009-03-050"_s);
    tx.commit();
}

} // namespace
