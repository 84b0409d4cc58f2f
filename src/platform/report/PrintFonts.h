#pragma once

namespace qz::report {

// Forms name the Korean Windows faces. The faces the windows also use (굴림, 굴림체, 돋움) are
// mapped by the window kit (platform/ui/Fonts), which the program installs at start; the faces
// only printed forms name are mapped here to the installed Nanum faces: 돋움체 to the fixed-pitch
// NanumGothicCoding, 바탕, 바탕체, 궁서 and 궁서체 to NanumMyeongjo (the serif face; Nanum has no
// brush face among its standard fonts). An installed original wins. Safe to call more than
// once; every Report calls it.
void installPrintFontSubstitutes();

} // namespace qz::report
