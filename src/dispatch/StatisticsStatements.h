#pragma once

#include "data/dispatch/Statement.h"
#include "dispatch/StatisticsOutput.h"

#include <optional>

namespace qz::report {
class RowSource;
}

// Transaction statements of the dispatch statistics window: of its search, of one job site
// (both from the search) or of the ticked rows; shown in the print preview (print and PDF
// from there) or written as page pictures.
class StatisticsStatements : public StatisticsOutput {
public:
    using StatisticsOutput::StatisticsOutput;

    // Previews the statement; true when it was shown.
    bool Preview(StatementOf of, const StatementInputs &inputs, const qz::db::BoundSql &search);
    bool Preview(StatementOf of, const StatementInputs &inputs, qz::report::RowSource &ticked);

    // Where the pictures went, for the window's notice.
    struct Pictures {
        QString folder;
        int pages = 0;
    };
    // Writes the statement's pages as pictures into PictureFolder(), named after the party
    // as typed. `rowsFound` runs once there are rows to write (the statement has taken its
    // inputs). Nothing (after the message) when nothing was written.
    std::optional<Pictures> WritePictures(StatementOf of, const StatementInputs &inputs, const qz::db::BoundSql &search,
                                          const std::function<void()> &rowsFound);
    std::optional<Pictures> WritePictures(StatementOf of, const StatementInputs &inputs, qz::report::RowSource &ticked);

    // The folder the pictures go to: "pdf" in the program folder.
    static QString PictureFolder();

private:
    std::optional<Pictures> Write(StatementOf of, const StatementInputs &inputs, qz::report::RowSource &rows);
};
