/*
 * Tests the part-number helpers and the checks on part values, then checks that a part number as
 * long as its column shows whole in the windows. NextDigits and PartNumberSeriesOf are checked as
 * plain functions over tables of cases. ReadNextPartNumber is checked against a database from
 * PartsFixture, where each next() call reads the series afresh and part() adds numbers between
 * calls. NumberOf and LineAmount are checked against the limits kMaxPartQuantity and kMaxPartWon.
 * LongPartNumbersTest opens each window through a lambda, measures its grid or field, then deletes
 * every window so the next case starts with none open.
 */
#include "PartsFixture.h"

#include "parts/FMBupumInOutSt.h"
#include "parts/FMBupumState.h"
#include "parts/FMJubsu.h"
#include "parts/FMKeoRaeNaeYeok.h"
#include "parts/FmJaeKo.h"
#include "parts/FmPumMok.h"
#include "parts/PartLine.h"
#include "parts/PartListKit.h"
#include "data/parts/PartNumbers.h"
#include "data/parts/PartValues.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "support/Fits.h"

#include <QRadioButton>


namespace {

using qz::test::PartsFixture;

// NextDigits counts on the text itself, so the width and leading zeros stay, e.g. "0999" becomes
// "1000". The cases give an empty result when every place is already 9, for empty input and for
// any non-digit. They also show that 15 and 19 places count up without being cut to an integer
// type.
TEST(PartNumbers, DigitsCountUpAsTextOfTheirOwnLength) {
    const struct {
        const char *digits, *next;
    } cases[] = {
        {"0000", "0001"}, {"0009", "0010"}, {"0999", "1000"}, {"9998", "9999"}, {"9999", ""}, {"", ""},
        {"000000000000005", "000000000000006"},                    // 15 places: past 32 bits
        {"0099999999999999999", "0100000000000000000"},            // 19 places: past 64 bits' 18
        {"12A4", ""},                                              // not all digits
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextDigits(QString::fromLatin1(c.digits)), QString::fromLatin1(c.next)) << c.digits;
}

// A null first marks settings that make no series, and then s.error is printed to explain the
// failure. Example " ab " with length 6: the prefix becomes "AB", which leaves 4 places, so the
// series runs from AB0000 to AB9999. Lengths up to 20 work, while 21, text that is not a number
// and negative lengths are refused.
TEST(PartNumbers, TheSettingsMakeASeriesOrSayWhyNot) {
    const struct {
        const char *prefix, *length;
        const char *first, *last;   // null: no usable series
    } cases[] = {
        {"9", "5", "90000", "99999"},
        {" ab ", "6", "AB0000", "AB9999"},   // trimmed, upper case as part numbers are
        {"9", "16", "9000000000000000", "9999999999999999"},
        {"9", "20", "90000000000000000000", "99999999999999999999"},
        {"AB", "2", "AB", "AB"},             // no place after the prefix
        {"AB", "1", "AB", "AB"},
        {"9", "21", nullptr, nullptr},       // past the column
        {"9", "abc", nullptr, nullptr},
        {"9", "-3", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        // One EXPECT serves every case in the loop, so the trace names the prefix and length of a
        // failing case.
        SCOPED_TRACE(std::string(c.prefix) + "/" + c.length);
        const PartNumberSeries s = PartNumberSeriesOf(QString::fromLatin1(c.prefix), QString::fromLatin1(c.length));
        EXPECT_EQ(s.usable(), c.first != nullptr) << s.error.toStdString();
        // Settings that make no series have no first or last number to compare.
        if (!c.first) continue;
        EXPECT_EQ(s.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(s.last(), QString::fromLatin1(c.last));
    }
}

class NextPartNumberTest : public PartsFixture {
protected:
    // When the caller passes no refusal pointer, any refusal fails the test, so calls that expect
    // a number need no check of their own.
    QString next(const QString &prefix, const QString &length, QString *refusal = nullptr) {
        QString r;
        const QString n = ReadNextPartNumber(conn(), PartNumberSeriesOf(prefix, length), &r);
        if (refusal) *refusal = r;
        else EXPECT_TRUE(r.isEmpty()) << r.toStdString();
        return n;
    }
    // Only the code matters to numbering, so every part goes into one class and its name is made
    // from its code.
    void part(const QString &code) { makePart(code, QStringLiteral("엔진"), QStringLiteral("부품 ") + code); }
};

// Only codes that have the prefix, the full length and digits in every place after the prefix
// count, and the next number is the highest one plus 1.
TEST_F(NextPartNumberTest, OnlyNumbersOfTheSeriesCount) {
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("5")), QStringLiteral("90000")) << "none yet: the first";
    part(QStringLiteral("90000"));
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("5")), QStringLiteral("90001"));
    // Typed numbers of other forms never disturb the series.
    for (const char *typed : {"9001", "9A001", "A100", "990000", "9999A", "8999"}) part(QString::fromLatin1(typed));
    // None of the typed codes fits the series: "9001" is too short, "990000" too long, "9A001" and
    // "9999A" hold a letter, and "A100" and "8999" lack the prefix.
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("5")), QStringLiteral("90001"));
    part(QStringLiteral("90417"));
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("5")), QStringLiteral("90418")) << "gaps below the highest stay";

    EXPECT_EQ(next(QStringLiteral("AB"), QStringLiteral("6")), QStringLiteral("AB0000"));
    part(QStringLiteral("AB0099"));
    // The prefix "ab" still finds AB0099, so the prefix is compared after it is put in upper case.
    EXPECT_EQ(next(QStringLiteral("ab"), QStringLiteral("6")), QStringLiteral("AB0100"));
}

// The digits after the prefix go past 32 and 64 bits, yet the carry runs through all of them. For
// example, 98999999999999999999 becomes 99000000000000000000.
TEST_F(NextPartNumberTest, LongSeriesAreCountedWithoutCuttingTheirDigits) {
    part(QStringLiteral("9000000000000005"));
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("16")), QStringLiteral("9000000000000006"));
    part(QStringLiteral("94294967295"));   // past 32 bits once the prefix is taken off
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("11")), QStringLiteral("94294967296"));
    part(QStringLiteral("98999999999999999999"));
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("20")), QStringLiteral("99000000000000000000"));
}

// The last number of the series is handed out while it is free. Once it is taken, the call returns
// empty and gives the limit message, which must match exactly, including its "\r\r" break.
TEST_F(NextPartNumberTest, TheLastNumberIsGivenOnceThenTheLimitIsSaid) {
    const QString limit = QStringLiteral("부품번호 자동부여값은 99999까지입니다.\r\r"
                                         "부품번호자동부여 체크란을 해제하셔서 저장하시거나 공급업체에 문의해 주세요.");
    part(QStringLiteral("99998"));
    EXPECT_EQ(next(QStringLiteral("9"), QStringLiteral("5")), QStringLiteral("99999"));
    part(QStringLiteral("99999"));
    QString refusal;
    EXPECT_TRUE(next(QStringLiteral("9"), QStringLiteral("5"), &refusal).isEmpty());
    EXPECT_EQ(refusal, limit);

    // A length that leaves no place after the prefix: the prefix once, then the limit.
    EXPECT_EQ(next(QStringLiteral("XY"), QStringLiteral("2")), QStringLiteral("XY"));
    // With prefix XY a length of 1 or 2 leaves no place after it, so the series holds only XY.
    // Once XY is taken, the length-1 settings already meet their limit.
    part(QStringLiteral("XY"));
    EXPECT_TRUE(next(QStringLiteral("XY"), QStringLiteral("1"), &refusal).isEmpty());
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("부품번호 자동부여값은 XY까지입니다."))) << refusal.toStdString();

    // Settings that make no series say so instead of numbering.
    EXPECT_TRUE(next(QStringLiteral("9"), QStringLiteral("25"), &refusal).isEmpty());
    // A length of 25 is refused with a message that names the 20 places the column allows.
    EXPECT_TRUE(refusal.contains(QStringLiteral("20자리"))) << refusal.toStdString();
}

// NumberOf takes a label, the text, a limit and whether negatives are allowed, and builds any
// refusal from the label and the limit written with separators. Blank text gives 0, and blanks and
// thousands separators are accepted (" 1,234 " gives 1234). The limit itself is allowed, and with
// negatives the lowest value is minus the limit. A lone "-" is not a number.
TEST(PartValues, NumbersAreCheckedAgainstTheirColumns) {
    const struct {
        const char16_t *label;
        const char *text;
        qint64 max;
        bool negative;
        qint64 value;           // when accepted
        const char16_t *refusal;   // null: accepted
    } cases[] = {
        {u"수량", "", kMaxPartQuantity, false, 0, nullptr},
        {u"수량", " 1,234 ", kMaxPartQuantity, false, 1234, nullptr},
        {u"수량", "2147483647", kMaxPartQuantity, false, 2147483647, nullptr},
        {u"수량", "2147483648", kMaxPartQuantity, false, 0, u"수량이 너무 큽니다. 2,147,483,647 이하로 입력하세요."},
        {u"수량", "-3", kMaxPartQuantity, false, 0, u"수량은 0 이상으로 입력하세요."},
        {u"수량", "-3", kMaxPartQuantity, true, -3, nullptr},
        {u"수량", "3개", kMaxPartQuantity, false, 0, u"수량을 숫자로 입력하세요."},
        {u"단가", "-", kMaxPartWon, true, 0, u"단가를 숫자로 입력하세요."},
        {u"매입금액", "9999999999999", kMaxPartWon, false, 9999999999999, nullptr},
        {u"매입금액", "10000000000000", kMaxPartWon, false, 0, u"매입금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요."},
        {u"금액", "-10000000000000", kMaxPartWon, true, 0, u"금액이 너무 작습니다. -9,999,999,999,999 이상으로 입력하세요."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString refusal;
        // The fields go in this order: label, text, limit, negatives allowed.
        const auto v = NumberOf({QString::fromUtf16(c.label), QString::fromLatin1(c.text), c.max, c.negative}, &refusal);
        if (c.refusal) {
            EXPECT_FALSE(v.has_value());
            EXPECT_EQ(refusal, QString::fromUtf16(c.refusal));
        } else {
            ASSERT_TRUE(v.has_value()) << refusal.toStdString();
            EXPECT_EQ(*v, c.value);
        }
    }
}

// LineAmount gives quantity times price, or nothing when the result passes kMaxPartWon in either
// sign. For example, 10 x 1000000000000 = 10^13, which is past 9,999,999,999,999. The last two
// cases would go past 64 bits (about 2.1 x 10^22), and they must still come back as nothing.
TEST(PartValues, LineAmountsStayInsideTheirColumnEitherWay) {
    const struct {
        qint64 quantity, price;
        std::optional<qint64> amount;   // nothing: past the column
    } cases[] = {
        {3, 1200, 3600},
        {-2, 1500, -3000},
        {1, kMaxPartWon, kMaxPartWon},
        {-1, kMaxPartWon, -kMaxPartWon},
        {1, -kMaxPartWon, -kMaxPartWon},
        {10, 1000000000000, std::nullopt},
        {-10, 1000000000000, std::nullopt},
        {-2, kMaxPartWon, std::nullopt},
        {2, -kMaxPartWon, std::nullopt},
        {-2, -kMaxPartWon, std::nullopt},
        {2147483647, 9999999999999, std::nullopt},    // past 64 bits
        {-2147483647, 9999999999999, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + " x " + std::to_string(c.price));
        EXPECT_EQ(LineAmount(c.quantity, c.price), c.amount);
    }
}

// A part number as long as the column holds shows whole in every list that shows part
// numbers, and in the field that shows the picked one.
class LongPartNumbersTest : public PartsFixture {
protected:
    // kLong is registered, bought and issued on a repair, so it appears in the register, stock,
    // movement, purchase and issue lists. A-1 adds a second row.
    void SetUp() override {
        PartsFixture::SetUp();
        makeClass(QStringLiteral("엔진"));
        makePart(kLong, QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 1200);
        makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("에어필터"));
        makePurchase(QStringLiteral("2024-01-05"), kLong, 5);
        makeRepair(QStringLiteral("2024-01-10"), qz::test::kCar, QStringLiteral("2024-01-10-00001"));
        makeIssue(QStringLiteral("2024-01-10"), QStringLiteral("2024-01-10-00001"), kLong, 2);
    }
    // A list of a period, searched over all dates.
    template <class W>
    qz::ui::DataGrid *searchedOverAllDates(W *w) {
        // Choosing all dates makes the 2024 rows fall inside the period whatever period the window
        // starts with.
        w->Period->AllRB->click();
        click(w->SearchBtn);
        return w->MaeIbGrid;
    }
    // The movements window with the parts of the typed name looked up.
    TFMBupumInOutSt *movementsLookingUp(const QString &name) {
        // Pressing Return in the name field runs the lookup that fills Parts->JePumGrid.
        auto *w = showWindow(new TFMBupumInOutSt);
        type(w->JePumEdit, name);
        QTest::keyClick(w->JePumEdit, Qt::Key_Return);
        return w;
    }
    void closeWindows() {
        // The windows are held by QPointer, so one already destroyed gives null, and deleting null
        // does nothing.
        for (const QPointer<QWidget> &w : windows) delete w.data();
        windows.clear();
    }

    // It has 20 characters, the widest series PartNumberSeriesOf accepts.
    const QString kLong = QStringLiteral("12345678901234567890");
};

// For each list the column must exist and a row must hold kLong once trimmed. The grid must be
// visible, both the cell and the column title must show whole, and no message may have been
// recorded.
TEST_F(LongPartNumbersTest, ShowWholeInEveryListOfParts) {
    struct Case {
        const char *window;
        std::function<qz::ui::DataGrid *()> open;   // the window opened and the rows brought in
        const char16_t *field;
    };
    const Case cases[] = {
        {"part register", [this] { return showWindow(new TFmPumMok)->SangPumGrid; }, u"SCODE"},
        {"stock list",
         [this] {
             auto *w = showWindow(new TFmJaeKo);
             click(w->SearchBtn);
             return w->GridJaeKo;
         },
         u"상품코드"},
        {"part lookup of the movements", [this] { return movementsLookingUp(QStringLiteral("오일"))->Parts->JePumGrid; }, u"SCODE"},
        {"movements",
         [this] {
             auto *w = movementsLookingUp(QStringLiteral("오일"));
             // Return on the lookup grid takes the current part into the movements window before
             // the search.
             QTest::keyClick(w->Parts->JePumGrid->view(), Qt::Key_Return);
             return searchedOverAllDates(w);
         },
         u"부품코드"},
        {"part lookup of the purchases",
         [this] {
             auto *w = showWindow(new TFMJubsu);
             type(w->EdBupum, QStringLiteral("필터"));
             QTest::keyClick(w->EdBupum, Qt::Key_Return);
             return w->Line()->partList()->grid();
         },
         u"SCODE"},
        {"purchases of a day",
         [this] {
             auto *w = showWindow(new TFMJubsu);
             qz::test::typeDate(w->DeWorkDay, QStringLiteral("2024-01-05"));
             click(w->BtnSearch);
             return w->GridJubsu;
         },
         u"SCODE"},
        {"issues", [this] { return searchedOverAllDates(showWindow(new TFMBupumState)); }, u"SCODE"},
        {"purchases", [this] { return searchedOverAllDates(showWindow(new TFMKeoRaeNaeYeok)); }, u"SCODE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        qz::ui::DataGrid *grid = c.open();
        // Pending events run first so that layout and column widths are settled before they are
        // measured.
        QCoreApplication::processEvents();
        const QString field = QString::fromUtf16(c.field);
        const int column = grid->model()->columnOf(field);
        ASSERT_GE(column, 0);
        EXPECT_GE(grid->model()->findRow([&](int r) { return grid->model()->field(r, field).asText().trimmed() == kLong; }), 0)
            << "the long number is listed";
        EXPECT_TRUE(grid->isVisible());
        EXPECT_TRUE(qz::test::cellShowsWhole(grid->view(), column, kLong)) << grid->view()->columnWidth(column);
        EXPECT_TRUE(qz::test::titleShowsWhole(grid->view()->horizontalHeader(), column));
        // Anything that shown() recorded fails the case, and its texts are printed joined by '|'.
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        closeWindows();
    }

    // The fields that show a part's number once it is chosen.
    const struct {
        const char *window;
        std::function<QLineEdit *()> open;
    } fields[] = {
        {"part register",
         [this] {
             auto *w = showWindow(new TFmPumMok);
             // Locating kLong makes it the register's current row, which fills CodeEdit.
             EXPECT_TRUE(w->SangPumGrid->locateKey(kLong));
             return w->CodeEdit;
         }},
        {"purchases",
         [this] {
             auto *w = showWindow(new TFMJubsu);
             pick(w->Line()->partList(), QStringLiteral("오일"));
             return w->EdBupumNo;
         }},
        {"movements",
         [this] {
             auto *w = movementsLookingUp(QStringLiteral("오일"));
             QTest::keyClick(w->Parts->JePumGrid->view(), Qt::Key_Return);
             return w->JePumCodeEdit;
         }},
    };
    // Each field must hold exactly kLong and be wide enough to show all of it.
    for (const auto &f : fields) {
        SCOPED_TRACE(f.window);
        QLineEdit *edit = f.open();
        EXPECT_EQ(edit->text(), kLong);
        EXPECT_TRUE(qz::test::editShowsWhole(edit, kLong)) << edit->width();
        closeWindows();
    }
}

} // namespace
