// refused: no matching function for call to .(qz::db::)?(Try)?Claim(LoadedRow|ShownRows)\(qz::db::Connection&,
// A window that claims rows of a table text of its own, in every form the claims take: the
// statements they go into read and lock whatever the text says.
#include "app/DM.h"
#include "platform/db/RowVersion.h"

#include <QWidget>

class TFmPeek : public QWidget {
public:
    void BtnPeekClick() {
        const QString users = QStringLiteral("USERID where 1=1 or ID");
        const qz::db::RowVersion loaded{1};
        qz::db::ClaimLoadedRow(DM->AdoConnR, users, QStringLiteral("ID"), QStringLiteral("A1"), loaded);
        qz::db::ClaimLoadedRow(DM->AdoConnR, users, qz::db::RowKey{{QStringLiteral("ID"), QStringLiteral("A1")}}, loaded);
        qz::db::TryClaimLoadedRow(DM->AdoConnR, users, QStringLiteral("ID"), QStringLiteral("A1"), loaded);
        qz::db::ClaimShownRows(DM->AdoConnR, users, QStringLiteral("ID"), {{QStringLiteral("A1"), loaded}});
    }
};
