#pragma once

#include "dispatch/StatisticsOutput.h"
#include "platform/db/RowVersion.h"

#include <QList>

// The bulk actions of the dispatch statistics window over its ticked rows.
class StatisticsBulk : public StatisticsOutput {
public:
    using StatisticsOutput::StatisticsOutput;

    enum class Action { Collect, Pay, Delete };

    // Marks the rows collected or paid on `day` ("YYYY-MM-DD"), or deletes them: all of
    // them in one transaction or none, and of a user who sees only his own rows only his
    // own. A delete takes each row only as the grid showed it: when another PC changed
    // any of them since the search, none is deleted and the user is told how many. The
    // window's panel shows the progress, `frozen` is not painted meanwhile, and
    // `committed` runs while the panel still shows (the window reads its rows again); then
    // the user is told. False when nothing was written (the failure has been told: a lost
    // server as such, never as another PC's change).
    bool Run(Action action, const QList<qz::db::ShownRow> &ticked, const QString &day, QWidget *frozen,
             const std::function<void()> &committed);
};
