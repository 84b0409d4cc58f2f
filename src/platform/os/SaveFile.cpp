/*
 * Commits a QSaveFile only when the flush succeeds and any expected size matches; otherwise it
 * cancels and returns false.
 */
#include "platform/os/SaveFile.h"

namespace qz::os {

bool commitWhole(QSaveFile &file, qint64 expectedSize) {
    if (!file.flush() || (expectedSize >= 0 && file.size() != expectedSize)) {
        file.cancelWriting();
        file.commit();   // discards the temporary file
        return false;
    }
    return file.commit();
}

} // namespace qz::os
