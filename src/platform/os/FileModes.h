#pragma once

#include <QString>

namespace qz::os {

// The permission bits a plain new file of this process gets: 0666 less the umask.
unsigned plainFileMode();

// Gives a file written under a temporary name (made 0600, private to the user) the
// mode a plain new file would have, before it takes its real name: photos, exports
// and page pictures are written for the office's other users to open. False when
// the mode could not be set.
bool givePlainFileMode(const QString &path);

} // namespace qz::os
