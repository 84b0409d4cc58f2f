// refused: no matching function for call to .qz::db::Query::Query\(qz::db::Connection&, const QString&\)
// A statement kept in a constant of its own, run by a window's query.
#include "app/DM.h"

#include <QWidget>

inline const QString kPurgeLog = QString::fromLatin1("delete from CarMileLog");

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() { qz::db::Query(DM->AdoConnR, kPurgeLog).exec(); }
};
