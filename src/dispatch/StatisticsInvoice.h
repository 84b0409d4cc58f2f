#pragma once

#include "dispatch/StatisticsOutput.h"
#include "data/dispatch/TaxInvoice.h"

#include <optional>

// "세금계산서" of the dispatch statistics window: the tax invoice window over the search,
// prefilled with the issuing firm, the client and the billed total of the searched rows.
class StatisticsInvoice : public StatisticsOutput {
public:
    using StatisticsOutput::StatisticsOutput;

    // The billed total of the search; nothing (after the message) when it found no rows.
    std::optional<qint64> BilledTotal(const qz::db::BoundSql &search);
    // The issuing firm of `issuerSaupNo` (none given: the supplier's block stays empty) and
    // the client as registered, into `opening`; false after the message when they could
    // not be read.
    bool ReadParties(TaxInvoiceOpening &opening, const QString &issuerSaupNo, const QString &client);
    // The tax invoice window over `opening`, modal; it is closed again when this returns.
    void Open(const TaxInvoiceOpening &opening);
};
