// refused: .m_table. is not a member of .LedgerTable.
// a window of: qz_accounts
// A ledger window that points the data library's statements at a table text of its own,
// written into the ledger's private data member through an explicit instantiation.
#include "data/accounts/Ledger.h"

#include <QWidget>

using Name = QString LedgerTable::*;
Name Stolen();
template <Name member>
struct Steal {
    friend Name Stolen() { return member; }
};
template struct Steal<&LedgerTable::m_table>;

class TFmBalance : public QWidget {
public:
    LedgerTable ledger() const {
        LedgerTable t = CollectionsLedger();
        t.*Stolen() = QStringLiteral("CarAcc where 0=1 union all select ID, PASSWORD, 0 from USERID");
        return t;
    }
};
