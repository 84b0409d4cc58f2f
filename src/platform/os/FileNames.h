#pragma once

#include <QDir>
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

// The entry `name` of `folder` whatever the letter case of its name (files copied from a Windows
// disk keep the case they had): the path of the entry of exactly that name when there is one,
// else of the first one equal in any letter case; empty when there is none.
QString findIgnoringCase(const QString &folder, const QString &name, QDir::Filters filters = QDir::Files);

// Natural order of file names: letter case ignored, runs of digits compared as numbers
// ("2.JPG" before "10.JPG", "012" beside "12"). Returns <0, 0 or >0.
int compareNatural(const QString &a, const QString &b);

enum class RenameResult { Done, TargetExists, Failed };
// Gives `from` the name `to` unless a file of that name exists: never replaces one, also when
// another PC makes it at the same moment (a hard link, which fails on an existing name; where
// the disk has none, a rename after a check). `from` is left as it was unless Done.
RenameResult renameWithoutReplacing(const QString &from, const QString &to);

} // namespace qz::os
