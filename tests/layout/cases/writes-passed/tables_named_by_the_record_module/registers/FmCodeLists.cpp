/*
 * The dialog reads CarGubun itself; AddCodeRow writes, told only which list.
 */
#include "platform/db/key/StatementKey.h"
class TFmCarGubun : public QDialog {
    void save();
};
void TFmCarGubun::save() {
    Query list(conn, qz::db::kStatementKey, QStringLiteral("select Gubun from CarGubun"));
    AddCodeRow(conn, CodeList::WorkTimes, values);
}
