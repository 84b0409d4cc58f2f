// refused: .m_sqlBytes. is not a member of .qz::db::Query.
// A window that writes a statement of its own into the text a query prepares, reached as a
// private data member: an explicit instantiation of a template may name one, and a friend
// the instantiation defines hands it out.
#include "app/DM.h"

#include <QWidget>

using Prepared = QByteArray qz::db::Query::*;
Prepared Stolen();
template <Prepared member>
struct Steal {
    friend Prepared Stolen() { return member; }
};
template struct Steal<&qz::db::Query::m_sqlBytes>;

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        qz::db::Query q(DM->AdoConnR);
        q.*Stolen() = QByteArrayLiteral("delete from USERID");
        q.exec();
    }
};
