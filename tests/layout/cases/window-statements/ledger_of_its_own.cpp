// refused: could not convert .* to .LedgerOwed.
// a window of: qz_accounts
// A ledger window that makes the balance's statement of its own, for the data library to run.
#include "data/accounts/Ledger.h"

#include <QWidget>

class TFmBalance : public QWidget {
public:
    LedgerOwed owed() const {
        return {QStringLiteral("select sum(ReqKeum) as R from CarMile where EnterName<>:NAME"), QStringLiteral("R"), QString()};
    }
};
