// The window sets its list's table itself, but takes the ledger it writes to from
// CollectionsLedger.
struct LedgerSetup {
    QString caption;
    QString table;   // what the list reads
    LedgerTable ledger;
};
class TFmLedger : public QWidget {
    void save();
    LedgerSetup m_setup;
};
void TFmLedger::save() {
    m_setup.table = QStringLiteral("CarAcc");
    m_setup.ledger = CollectionsLedger();
    AddLedgerEntry(conn, m_setup.ledger, entry);
}
