// refused: lvalue required as left operand of assignment|assignment of read-only location|passing .const QString. as .this. argument
// a window of: qz_accounts
// A ledger window that points the data library's statements at another table.
#include "data/accounts/Ledger.h"

#include <QWidget>

class TFmBalance : public QWidget {
public:
    LedgerTable ledger() const {
        LedgerTable t = CollectionsLedger();
        t.table() = QStringLiteral("CarMile where 1=1 or CarNo");
        return t;
    }
};
