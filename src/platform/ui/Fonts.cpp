/*
 * Maps the Korean Windows font families, under their Korean and Latin names, onto Nanum families
 * where the machine lacks them, and builds QFonts of those families at a pixel size. Each builder
 * goes through make(), which installs the substitutions first. A static flag limits the install to
 * once per process, so a font asked for before any explicit install still resolves.
 */
#include "platform/ui/Fonts.h"

#include <QFontDatabase>

namespace qz::ui {

namespace {

struct Substitute {
    const char16_t *family;
    const char16_t *alias;  // the Latin name Windows also answers to
    const char16_t *nanum;
    bool fixedPitch;
};

// gulim(), gulimChe() and dotum() pick their entry by position 0, 1 and 2, so the order of these
// entries matters.
constexpr Substitute kSubstitutes[] = {
    {u"굴림", u"Gulim", u"NanumGothic", false},
    {u"굴림체", u"GulimChe", u"NanumGothicCoding", true},
    {u"돋움", u"Dotum", u"NanumBarunGothic", false},
};

QFont make(const Substitute &s, int pixelSize, bool bold) {
    Fonts::installKoreanSubstitutes();
    QFont font(QString::fromUtf16(s.family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setFixedPitch(s.fixedPitch);
    // The TypeWriter hint lets font matching prefer a fixed-pitch face if the substitute is
    // missing too.
    if (s.fixedPitch) font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

void Fonts::installKoreanSubstitutes() {
    // Only the first call inserts anything; later calls return at once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const Substitute &s : kSubstitutes) {
        const QString nanum = QString::fromUtf16(s.nanum);
        for (const char16_t *name : {s.family, s.alias}) {
            const QString family = QString::fromUtf16(name);
            // An installed original wins; substitutes only fill the gap.
            if (!QFontDatabase::hasFamily(family)) QFont::insertSubstitution(family, nanum);
        }
    }
}

QFont Fonts::gulim(int pixelSize, bool bold) { return make(kSubstitutes[0], pixelSize, bold); }
QFont Fonts::gulimChe(int pixelSize, bool bold) { return make(kSubstitutes[1], pixelSize, bold); }
QFont Fonts::dotum(int pixelSize, bool bold) { return make(kSubstitutes[2], pixelSize, bold); }

} // namespace qz::ui
