#include "platform/report/TextCuts.h"
#include "platform/report/Values.h"

#include <gtest/gtest.h>

using namespace qz::report;

namespace {

TEST(NumberMask, FormatsAsTheFormsWriteAmounts) {
    const struct {
        QVariant value;
        const char16_t *mask;
        const char16_t *expected;
    } cases[] = {
        {qint64(0), u"#,0", u"0"},
        {qint64(1234567), u"#,0", u"1,234,567"},
        {qint64(-1234567), u"#,0", u"-1,234,567"},
        {qint64(999), u"#,0", u"999"},
        {qint64(-1000), u"#,0", u"-1,000"},
        {qint64(1234), u"#,##0", u"1,234"},
        {qint64(0), u"#,", u""},
        {qint64(52000), u"#,", u"52,000"},
        {qint64(1234000), u"#,0.##", u"1,234,000"},
        {1234.5, u"#,0.##", u"1,234.5"},
        {1234.567, u"#,0.##", u"1,234.57"},
        {0.15, u"#,0.#", u"0.2"},
        {-0.04, u"#,0.#", u"0"},
        {-2.5, u"#,0", u"-3"},
        {2.5, u"#,0", u"3"},
        {1.5, u"0.00", u"1.50"},
        {11000.0, u"#,0", u"11,000"},                 // a NUMERIC(15,2) amount read as a double
        {qint64(12345), u"￦ #,0.##", u"￦ 12,345"},
        {qint64(-5), u"￦ #,0", u"-￦ 5"},
        {QStringLiteral("7000"), u"#,0", u"7,000"},
        {QStringLiteral("abc"), u"#,0", u"abc"},
        {QVariant(), u"#,0", u""},
        {std::numeric_limits<qint64>::min(), u"#,0", u"-9,223,372,036,854,775,808"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatMask(c.value, QStringView(c.mask)), QString::fromUtf16(c.expected))
            << qPrintable(c.value.toString()) << " " << qPrintable(QString::fromUtf16(c.mask));
}

TEST(RunningSum, StaysExactForWonAndTakesFractions) {
    RunningSum won;
    for (int i = 0; i < 100000; ++i) won.add(QVariant(99999999.0));   // NUMERIC amounts come as doubles
    won.add(QVariant(qint64(-1)));
    EXPECT_FALSE(won.hasFraction());
    EXPECT_EQ(won.value(), QVariant(qint64(9999999899999)));

    RunningSum litres;
    litres.add(QVariant(12.5));
    litres.add(QVariant(qint64(3)));
    litres.add(QVariant(QStringLiteral("0.25")));
    EXPECT_TRUE(litres.hasFraction());
    EXPECT_DOUBLE_EQ(litres.toDouble(), 15.75);
    EXPECT_EQ(litres.toInt(), 16);
    EXPECT_EQ(formatMask(litres.value(), u"#,0.#"), QStringLiteral("15.8"));
}

TEST(ByteCut, CutsKoreanTextAtTheExactLimitWithoutSplittingASyllable) {
    const struct {
        const char16_t *text;
        int limit;
        const char16_t *expected;
    } cases[] = {
        {u"가나다라마바사A", 14, u"가나다라마바사"},          // 15 bytes: the Latin letter goes
        {u"A가나다라마바사", 14, u"A가나다라마바"},           // byte 14 opens a syllable: 13 bytes
        {u"가나다라마바사", 14, u"가나다라마바사"},           // exactly 14 bytes: unchanged
        {u"가나\r\n다라마", 14, u"가나\r\n다라마"},           // 14 bytes with its line break: unchanged
        {u"abcd\r\nefghijklmnopqr", 14, u"abcdefghijklmn"},   // 20 bytes: the CR LF goes, then 14 bytes
        {u"가나\r\n다라마바사아", 14, u"가나다라마바사"},
        {u"서울시 강남구 역삼동 공사현장", 13, u"서울시 강남구"},
        {u"", 10, u""},
        {u"긴 텍스트", -1, u"긴 텍스트"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutBytes(QString::fromUtf16(c.text), c.limit), QString::fromUtf16(c.expected))
            << qPrintable(QString::fromUtf16(c.text)) << " / " << c.limit;
}

TEST(ByteWrap, FitsTextIntoThreeLinesOfBytes) {
    const QString latin120(120, u'x');
    EXPECT_EQ(wrapBytes(latin120, 52, 3), QString(52, u'x') + QStringLiteral("\r\n") + QString(52, u'x') + QStringLiteral("\r\n") + QString(16, u'x'));

    // Byte 52 opens a syllable: it begins the second line instead.
    const QString mixed = QString(51, u'a') + QStringLiteral("가나다");
    EXPECT_EQ(wrapBytes(mixed, 52, 3), QString(51, u'a') + QStringLiteral("\r\n가나다\r\n"));

    // Exactly the width, its line break counted: printed as stored.
    const QString exact = QString(50, u'b') + QStringLiteral("\r\n");
    EXPECT_EQ(wrapBytes(exact, 52, 3), exact);
    // One byte more loses the line break and is cut into lines.
    const QString over = QString(51, u'b') + QStringLiteral("\r\n");
    EXPECT_EQ(wrapBytes(over, 52, 3), QString(51, u'b') + QStringLiteral("\r\n\r\n"));

    // A long remark shows only its first three lines of 18 bytes (17 where a syllable would split).
    const QString remark = QStringLiteral("a가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노");
    EXPECT_EQ(wrapBytes(remark, 18, 3),
              QStringLiteral("a가나다라마바사아\r\n자차카타파하거너더\r\n러머버서어저처커터"));
}

} // namespace
