#pragma once

#include <QFont>

namespace qz::ui {

// The windows are drawn in the Korean Windows fonts 굴림, 굴림체 and 돋움. Where
// those are not installed, the Nanum fonts of the same build stand in for them.
class Fonts {
public:
    // Safe to call more than once; the font constructors below call it themselves.
    static void installKoreanSubstitutes();

    static QFont gulim(int pixelSize, bool bold = false);
    // Fixed pitch: columns of figures line up.
    static QFont gulimChe(int pixelSize, bool bold = false);
    static QFont dotum(int pixelSize, bool bold = false);
};

} // namespace qz::ui
