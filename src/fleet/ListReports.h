#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QPageLayout>
#include <QString>

// The ruled list reports of the expiry and insurance lists: a title (and, where asked,
// the date it was printed) over ruled column headings on every page, a fixed number of
// ruled rows a page with the last page filled with empty ones, and the page number
// and the firm's name at the foot of every page.

struct ListColumn {
    QString title;
    QString field;            // empty: the cell stays empty
    double width;             // mm
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString mask;             // "#,0" for amounts
    QString cellName;         // the detail item's name; the field's when empty
    QString headingName;      // the heading item's name, when the window changes it
};

struct ListReportSetup {
    QString reportTitle;      // the document's
    QString title;            // printed at the top of each page
    QString titleName = QStringLiteral("QrLbTitle");
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF margins{10, 10, 10, 10};
    int rowsPerPage = 24;
    bool dateLabel = false;   // "QrLbDate" under the title, at the right
    bool summary = false;     // a band at the foot of the last page with the firm's name ("QrLbUser2")
};

struct ListReportItems {
    qz::report::Text *title = nullptr;
    qz::report::Text *date = nullptr;
    qz::report::Text *firm = nullptr;     // page footer
    qz::report::Text *firm2 = nullptr;    // summary
    QList<qz::report::Text *> headings;   // one per column
    QList<qz::report::Text *> cells;      // one per column with a field, else null
};

ListReportItems BuildListReport(qz::report::Report &report, const ListReportSetup &setup, const QList<ListColumn> &columns);

// "2024년 05월 07일" for "2024-05-07".
QString ReportDateText(const QString &isoDate);
