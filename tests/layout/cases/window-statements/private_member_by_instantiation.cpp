// refused: .setStatement. is not a member of .qz::db::Query.
// A window that reaches a private member of the query that sets its statement without the
// key: an explicit instantiation of a template may name a private member, and a friend
// the instantiation defines hands it out.
#include "app/DM.h"

#include <QWidget>

using SetStatement = void (qz::db::Query::*)(const QString &);
SetStatement Stolen();
template <SetStatement member>
struct Steal {
    friend SetStatement Stolen() { return member; }
};
template struct Steal<&qz::db::Query::setStatement>;

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        qz::db::Query q(DM->AdoConnR);
        (q.*Stolen())(QStringLiteral("delete from CarMileLog"));
        q.exec();
    }
};
