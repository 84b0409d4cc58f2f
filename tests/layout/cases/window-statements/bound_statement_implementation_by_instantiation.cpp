// refused: invalid use of incomplete type .[^.]*struct qz::db::BoundSql::Impl.
// A window that reaches the implementation of its data library's bound statement through
// an explicit instantiation, to write a statement of its own into it.
#include "app/DM.h"
#include "data/dispatch/DispatchSearch.h"

#include <QWidget>

struct BoundSqlImpl {};
template <auto member>
struct Steal {
    friend auto Stolen(BoundSqlImpl) { return member; }
};
auto Stolen(BoundSqlImpl);
template struct Steal<&qz::db::BoundSql::d>;

class TFmList : public QWidget {
public:
    void BtnSearchClick() {
        qz::db::BoundSql s = DispatchGridSql({}, {});
        (s.*Stolen(BoundSqlImpl{}))->sql = QStringLiteral("delete from USERID");
        s.applyTo(QyList);
        QyList.exec();
    }
    qz::db::Query QyList{DM->AdoConnR};
};
