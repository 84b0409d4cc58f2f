// refused: invalid use of incomplete type .[^.]*struct LedgerOwed::Impl.
// a window of: qz_accounts
// A ledger window that reaches the implementation holding the balance statement through an
// explicit instantiation, to write one of its own into it.
#include "data/accounts/Ledger.h"

#include <QWidget>

struct LedgerOwedImpl {};
template <auto member>
struct Steal {
    friend auto Stolen(LedgerOwedImpl) { return member; }
};
auto Stolen(LedgerOwedImpl);
template struct Steal<&LedgerOwed::d>;

class TFmBalance : public QWidget {
public:
    QString statement() const {
        const LedgerOwed o = CollectionsOwed();
        return (o.*Stolen(LedgerOwedImpl{}))->sql;
    }
};
