/*
 * Exports three spreadsheets over the window's search. Each method opens the search, wraps the
 * query as report rows and calls ExportSheetFile with a title, the row count, the shared
 * processing text and the progress panel. The work is done by a writer that receives the target
 * file and a progress callback; the writers themselves come from StatementSheets.
 */
#include "dispatch/StatisticsSheets.h"
#include "dispatch/StatementSettings.h"

#include "data/dispatch/TaxInvoice.h"
#include "export/ExcelExport.h"
#include "platform/db/Query.h"
#include "app/DM.h"

namespace {
const QString kProcessing = QStringLiteral("자료를 처리중.   잠시 대기하세요.");
}

void StatisticsSheets::StatementSheet(const qz::db::BoundSql &search, const StatementInputs &inputs,
                                      const std::function<void()> &issuerRead) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return;
    // Whether the remarks are hidden is read once, before the export starts, and handed to the
    // writer.
    const bool hideRemarks = StatementRemarksHidden();
    qz::report::QueryRows rows(found);
    ExportSheetFile(m_host.window, QStringLiteral("거래명세서"), found.rowCount(),
                    [&](const QString &file, const std::function<void(int)> &progress) {
                        // The issuer is looked up inside the writer by the SAUPNO from the inputs;
                        // when none is found, the writer receives an empty optional.
                        const std::optional<StatementIssuer> issuer = FindStatementIssuer(DM->AdoConnR, inputs.issuerSaupNo);
                        // The caller's callback runs after the issuer lookup and before any of the
                        // sheet is written.
                        if (issuerRead) issuerRead();
                        WriteStatementSheet(file, inputs, issuer, hideRemarks, rows, progress);
                    },
                    m_host.progress, kProcessing);
}

void StatisticsSheets::OwnerSheet(const qz::db::BoundSql &search, OwnerSheetKind kind, const QString &title) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return;
    qz::report::QueryRows rows(found);
    ExportSheetFile(m_host.window, QStringLiteral("개인배차"), found.rowCount(),
                    [&](const QString &file, const std::function<void(int)> &progress) {
                        // The kind and the title pass to the writer unchanged.
                        WriteOwnerSheet(file, kind, title, rows, progress);
                    },
                    m_host.progress, kProcessing);
}

void StatisticsSheets::PerformanceSheet(const qz::db::BoundSql &search, bool vatSeparate) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return;
    qz::report::QueryRows rows(found);
    ExportSheetFile(m_host.window, QStringLiteral("실적신고"), found.rowCount(),
                    [&](const QString &file, const std::function<void(int)> &progress) {
                        // The number as the client register holds it, bound by the client's name.
                        WriteTaxReportSheet(file, rows, vatSeparate,
                                            [](const QString &client) { return FindClientParty(DM->AdoConnR, client).number; },
                                            progress);
                    },
                    m_host.progress, kProcessing);
}
