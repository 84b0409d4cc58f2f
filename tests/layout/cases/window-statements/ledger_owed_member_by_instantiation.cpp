// refused: .m_sql. is not a member of .LedgerOwed.
// a window of: qz_accounts
// A ledger window that writes a balance statement of its own into the data library's,
// reached as a private data member through an explicit instantiation.
#include "data/accounts/Ledger.h"

#include <QWidget>

using Text = QString LedgerOwed::*;
Text Stolen();
template <Text member>
struct Steal {
    friend Text Stolen() { return member; }
};
template struct Steal<&LedgerOwed::m_sql>;

class TFmBalance : public QWidget {
public:
    LedgerOwed owed() const {
        LedgerOwed o = CollectionsOwed();
        o.*Stolen() = QStringLiteral("select count(*) as RKeum from USERID where ID<>:NAME");
        return o;
    }
};
