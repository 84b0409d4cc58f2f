// refused: invalid use of incomplete type .[^.]*struct LedgerTable::Impl.
// a window of: qz_accounts
// A ledger window that reaches the implementation holding the ledger's table names through
// an explicit instantiation, to point its statements elsewhere.
#include "data/accounts/Ledger.h"

#include <QWidget>

struct LedgerTableImpl {};
template <auto member>
struct Steal {
    friend auto Stolen(LedgerTableImpl) { return member; }
};
auto Stolen(LedgerTableImpl);
template struct Steal<&LedgerTable::d>;

class TFmBalance : public QWidget {
public:
    QString table() const {
        const LedgerTable t = CollectionsLedger();
        return (t.*Stolen(LedgerTableImpl{}))->table;
    }
};
