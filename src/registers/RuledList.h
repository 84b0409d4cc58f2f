#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>

// The register lists print as a title over ruled column headings on every page and
// one ruled row per record (the vehicle list, the inspection list).

struct RuledColumn {
    const char16_t *title;
    const char16_t *field;   // null: the report fills the column itself (or leaves it empty)
    double width;            // mm
};

// The page header: the title centred in `titleHeight` (bold, `titlePoints`), then the
// headings in a ruled row of `headingHeight`. Returns the columns' edges from 0.
QList<double> AddRuledListHeader(qz::report::Report &report, const QString &title, double titlePoints,
                                 const QList<RuledColumn> &columns, double titleHeight, double headingHeight);

// The detail row: each column's field centred (named after the field), then the cell rules.
void AddRuledListRow(qz::report::Band &detail, const QList<double> &edges, const QList<RuledColumn> &columns, double rowHeight);

// The page footer: the page number centred ("QrPageNo") and, at the right, the text
// that takes the firm's name ("QrLbUser"), which is returned.
qz::report::Text &AddRuledListFooter(qz::report::Report &report, double footerHeight);

// The summary at the foot of the last page: its page number centred ("QrPageNo2") and,
// at the right, the text that takes the firm's name ("QrLbUser2"), which is returned.
qz::report::Text &AddRuledListSummary(qz::report::Report &report, double summaryHeight);

// At the start of a list's print: the report hook, then the firm's name (CarUser.SangHo)
// as stored now; the query is left closed for the next report.
QString StartRuledList();
