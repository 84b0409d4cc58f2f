#pragma once

#include <QString>

namespace qz::os {

// A file name made from text a user typed (a client's name), for a file inside a folder the
// program chose. It can never lead out of that folder, never holds a character a Windows disk
// refuses (\ / : * ? " < > | and control characters; the office's pictures are also copied to
// such disks) and, with `reservedBytes` more bytes appended by the caller (a page number and an
// extension), stays within the 255 bytes a file name may take.
//
// Text that needs none of this comes back as it is. Otherwise the offending characters become
// "_", runs of dots and a leading dot become "_" as well, and "~" with sixteen hexadecimal
// digits of a hash of the original text is appended (after cutting the text where the length
// requires it), so that two different texts never end up with one name: a name returned
// unchanged never holds "~", and a changed one ends with the hash of what was typed.
QString safeFileStem(const QString &text, int reservedBytes = 0);

} // namespace qz::os
