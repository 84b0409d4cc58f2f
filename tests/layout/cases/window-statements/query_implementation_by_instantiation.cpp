// refused: invalid use of incomplete type .[^.]*struct qz::db::Query::Impl.
// A window that reaches the query's implementation, where the text it prepares is kept, as
// a private member named by an explicit instantiation: what it finds points to a type only
// the query's own source defines.
#include "app/DM.h"

#include <QWidget>

struct QueryImpl {};
template <auto member>
struct Steal {
    friend auto Stolen(QueryImpl) { return member; }
};
auto Stolen(QueryImpl);
template struct Steal<&qz::db::Query::d>;

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        qz::db::Query q(DM->AdoConnR);
        (q.*Stolen(QueryImpl{}))->sqlBytes = QByteArrayLiteral("delete from USERID");
        q.exec();
    }
};
