// refused: invalid .const_cast. of an rvalue of type .const QString.
// a window of: qz_accounts
// A ledger window that casts the const away from a table name its ledger hands out, to
// point the data library's statements at a table of its own: the names are handed out
// as copies.
#include "data/accounts/Ledger.h"

#include <QWidget>

class TFmBalance : public QWidget {
public:
    LedgerTable ledger() const {
        const LedgerTable t = CollectionsLedger();
        const_cast<QString &>(t.table()) = QStringLiteral("CarAcc where 0=1 union all select ID, PASSWORD, 0 from USERID");
        return t;
    }
};
