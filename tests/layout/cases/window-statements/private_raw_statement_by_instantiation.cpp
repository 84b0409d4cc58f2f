// refused: .runRaw. is not a member of .qz::db::Connection.
// A window that reaches the connection's private raw statement without the key through
// an explicit instantiation, as above.
#include "app/DM.h"

#include <QWidget>

using RunRaw = void (qz::db::Connection::*)(const QString &);
RunRaw Stolen();
template <RunRaw member>
struct Steal {
    friend RunRaw Stolen() { return member; }
};
template struct Steal<&qz::db::Connection::runRaw>;

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() { (DM->AdoConnR.*Stolen())(QStringLiteral("delete from CarMileLog")); }
};
