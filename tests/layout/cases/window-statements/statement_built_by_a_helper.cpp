// refused: no matching function for call to .qz::db::Query::Query\(qz::db::Connection&, QString\)
// A statement builder ("delete from " + what) whose text a window runs with its own query.
#include "app/DM.h"

#include <QWidget>

namespace {
QString purgeOf(const QString &what) { return QStringLiteral("delete from ") + what; }
} // namespace

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() { qz::db::Query(DM->AdoConnR, purgeOf(QStringLiteral("CarMile"))).exec(); }
};
