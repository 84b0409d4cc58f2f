/*
 * Checks the font helpers in two ways. The first test checks that, once installKoreanSubstitutes
 * has run, the Hangul and Latin names of three Korean families resolve to the expected Nanum
 * fonts. The second checks that each constructor sets the pixel size, weight and family it is
 * given. QFontInfo reports what the font database resolves at the moment it is asked, so the
 * substitutes must be installed before any lookup.
 */
#include "platform/ui/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using qz::ui::Fonts;

namespace {

TEST(FontsTest, WindowsKoreanFontsResolveToNanumWhenAbsent) {
    // Where the real family is present, QFontInfo reports that family rather than a substitute, so
    // none of the expectations below could hold.
    if (QFontDatabase::hasFamily(QStringLiteral("굴림")))
        GTEST_SKIP() << "the original Korean fonts are installed here";
    Fonts::installKoreanSubstitutes();

    // Each case pairs a font, made by a helper or by a bare family name, with the family it must
    // resolve to.
    const struct {
        QFont font;
        const char16_t *family;
    } cases[] = {
        {Fonts::gulim(12), u"NanumGothic"},
        {Fonts::gulimChe(13, true), u"NanumGothicCoding"},
        {Fonts::dotum(12), u"NanumBarunGothic"},
        {QFont(QStringLiteral("Gulim")), u"NanumGothic"},
        {QFont(QStringLiteral("GulimChe")), u"NanumGothicCoding"},
        {QFont(QStringLiteral("Dotum")), u"NanumBarunGothic"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QFontInfo(c.font).family(), QString::fromUtf16(c.family)) << qPrintable(c.font.family());
}

TEST(FontsTest, ConstructorsSetPixelSizeAndWeight) {
    const QFont che = Fonts::gulimChe(13, true);
    EXPECT_EQ(che.pixelSize(), 13);
    EXPECT_TRUE(che.bold());
    EXPECT_EQ(che.family(), QStringLiteral("굴림체"));
    // Figures and Latin letters line up in columns (fontconfig does not flag the font as monospaced).
    const QFontMetrics metrics(che);
    EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    EXPECT_EQ(metrics.horizontalAdvance(u'1'), metrics.horizontalAdvance(u'8'));
    // QFontInfo checks the size of the font actually resolved, not only the 13 pixels the QFont
    // asks for.
    EXPECT_EQ(QFontInfo(che).pixelSize(), 13);

    const QFont gulim = Fonts::gulim(17, true);
    EXPECT_EQ(gulim.pixelSize(), 17);
    EXPECT_EQ(gulim.family(), QStringLiteral("굴림"));
    // dotum is called without a weight argument, so the default must not be bold.
    EXPECT_FALSE(Fonts::dotum(12).bold());
}

} // namespace
