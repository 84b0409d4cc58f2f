#include "platform/db/TableChanges.h"

namespace qz::db {

TableChanges &TableChanges::instance() {
    // Lives as long as the process; listeners are disconnected by Qt when they go.
    static TableChanges *changes = new TableChanges;
    return *changes;
}

bool TableChanges::touches(const QSet<QString> &changed, const QSet<QString> &tables) {
    return changed.contains(anyTable()) || changed.intersects(tables);
}

void TableChanges::tell(const QSet<QString> &tables) {
    if (tables.isEmpty()) return;
    emit tablesChanged(tables, ++m_lastCommit);
}

void TableChanges::tellReopened() { emit reopened(++m_lastCommit); }

} // namespace qz::db
