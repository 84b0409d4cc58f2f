/*
 * Maps each listed Korean print face, under both its Korean name and its Latin alias, to a Nanum
 * face through Qt's font substitution table, only where the system lacks that family.
 */
#include "platform/report/PrintFonts.h"

#include <QFont>
#include <QFontDatabase>

namespace qz::report {

namespace {

struct Substitute {
    const char16_t *family;
    const char16_t *alias;   // the Latin name Windows also answers to
    const char16_t *nanum;
};

constexpr Substitute kPrintFaces[] = {
    {u"돋움체", u"DotumChe", u"NanumGothicCoding"},
    {u"바탕", u"Batang", u"NanumMyeongjo"},
    {u"바탕체", u"BatangChe", u"NanumMyeongjo"},
    {u"궁서", u"Gungsuh", u"NanumMyeongjo"},
    {u"궁서체", u"GungsuhChe", u"NanumMyeongjo"},
};

} // namespace

void installPrintFontSubstitutes() {
    // The static's initializer runs once per process, even across threads, so later calls add no
    // repeated substitutions.
    static const bool installed = [] {
        for (const Substitute &s : kPrintFaces)
            for (const char16_t *name : {s.family, s.alias}) {
                const QString family = QString::fromUtf16(name);
                if (!QFontDatabase::hasFamily(family)) QFont::insertSubstitution(family, QString::fromUtf16(s.nanum));
            }
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace qz::report
