/*
 * Prefills the tax invoice window. BilledTotal adds up the billed amounts of the searched rows,
 * and ReadParties fills in the supplier and the recipient of the opening. Open then passes the
 * opening to the window opener over the host window.
 */
#include "dispatch/StatisticsInvoice.h"

#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "app/DM.h"
#include "app/WindowOpen.h"

std::optional<qint64> StatisticsInvoice::BilledTotal(const qz::db::BoundSql &search) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return std::nullopt;
    qint64 total = 0;
    const int billed = found.fieldIndex(QStringLiteral("REQKEUM"));
    // Two rows with REQKEUM 100000 and 50000 give a total of 150000.
    for (int r = 0; r < found.rowCount(); ++r) total += found.at(r, billed).asMoney();
    return total;
}

bool StatisticsInvoice::ReadParties(TaxInvoiceOpening &opening, const QString &issuerSaupNo, const QString &client) {
    return qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] {
        // An empty SAUPNO skips the supplier lookup, so that part of the opening stays as it came.
        if (!issuerSaupNo.isEmpty()) opening.supplier = FindIssuingFirmParty(DM->AdoConnR, issuerSaupNo);
        opening.recipient = FindClientParty(DM->AdoConnR, client);
    });
}

void StatisticsInvoice::Open(const TaxInvoiceOpening &opening) {
    qz::app::OpenWindow(QStringLiteral("TMainForm"),
                        qz::app::Over(m_host.window, {{QStringLiteral("opening"), QVariant::fromValue(opening)}}));
}
