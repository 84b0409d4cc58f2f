#pragma once

#include <QSaveFile>

namespace qz::os {

// Completes a file written through QSaveFile, taking it only when every byte is on
// the disk. QSaveFile keeps the last bytes in its buffer and writes them when it
// commits, but (Qt 6.4) takes the file all the same when that write fails: a disk
// that is full at the very end would put a cut file in the place of a good one.
// `expectedSize` (when not -1) is the size the file must have. False, and the
// earlier file of the name left as it was, on any failure.
bool commitWhole(QSaveFile &file, qint64 expectedSize = -1);

} // namespace qz::os
