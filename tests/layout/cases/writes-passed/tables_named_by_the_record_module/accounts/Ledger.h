// A struct that carries the ledger's table, made by the record module alone.
struct LedgerTable {
    QString table;
    QString amountColumn;
};
LedgerTable CollectionsLedger();
QString AddLedgerEntry(Connection &conn, const LedgerTable &ledger, const LedgerEntry &entry);
