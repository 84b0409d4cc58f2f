/*
 * Gives every output the same opening step: the search is opened on the caller's query, and the
 * window is told its rows have been read so it can hide its loading panel.
 */
#include "dispatch/StatisticsOutput.h"

#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"

StatisticsOutput::StatisticsOutput(StatisticsHost host) : m_host(std::move(host)) {}

void StatisticsOutput::RowsRead() const {
    if (m_host.rowsRead) m_host.rowsRead();
}

bool StatisticsOutput::OpenSearch(const qz::db::BoundSql &search, qz::db::Query &rows) const {
    const bool opened = qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] {
        search.applyTo(rows);
        rows.open();
    });
    // The guard has already reported a failed open; the window is still told, so its panel does
    // not stay up.
    if (!opened) {
        RowsRead();
        rows.close();
        return false;
    }
    if (rows.isEmpty()) {
        RowsRead();
        qz::ui::MessageBox::information(m_host.window, QStringLiteral("등록된 자료가 없습니다."));
        rows.close();
        return false;
    }
    rows.first();
    return true;
}
