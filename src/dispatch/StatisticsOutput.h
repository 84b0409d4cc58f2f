#pragma once

#include "data/dispatch/DispatchSearch.h"

#include <functional>

class QWidget;

namespace qz::db {
class Query;
}
namespace qz::ui {
class ProgressPanel;
}

// What an output of the dispatch statistics window shares with the window: where its
// messages, previews and dialogs go, the window's progress panel, and what the window
// does once the output has read its rows (it hides its "loading" panel). An output never
// reads the window's inputs: the window checks them and hands over the search (the
// statement with its bound values) or the ticked rows.
struct StatisticsHost {
    QWidget *window = nullptr;
    qz::ui::ProgressPanel *progress = nullptr;
    std::function<void()> rowsRead;
};

// The outputs' common step: the search opened on a query of their own.
class StatisticsOutput {
public:
    explicit StatisticsOutput(StatisticsHost host);

protected:
    // Opens `search` on `rows`; true with it on its first row when it found rows. A failure
    // (a database error, no rows) has been told when it returns false, and `rows` is closed.
    bool OpenSearch(const qz::db::BoundSql &search, qz::db::Query &rows) const;
    void RowsRead() const;

    StatisticsHost m_host;
};
