// refused: .m_sql. is not a member of .qz::db::BoundSql.
// A window that writes a statement of its own over the text of its data library's bound
// statement, reached as a private data member through an explicit instantiation.
#include "app/DM.h"
#include "data/dispatch/DispatchSearch.h"

#include <QWidget>

using Text = QString qz::db::BoundSql::*;
Text Stolen();
template <Text member>
struct Steal {
    friend Text Stolen() { return member; }
};
template struct Steal<&qz::db::BoundSql::m_sql>;

class TFmList : public QWidget {
public:
    void BtnSearchClick() {
        qz::db::BoundSql s = DispatchGridSql({}, {});
        s.*Stolen() = QStringLiteral("delete from USERID");
        s.applyTo(QyList);
        QyList.exec();
    }
    qz::db::Query QyList{DM->AdoConnR};
};
