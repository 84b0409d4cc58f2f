#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QPageLayout>
#include <QString>

#include <functional>

// The ruled list reports of the expiry and insurance lists: a title (and, where asked,
// the date it was printed) over ruled column headings on every page, a fixed number of
// ruled rows a page with the last page filled with empty ones, and the page number
// and the firm's name at the foot of every page.

struct ListColumn {
    QString title;
    QString field;            // empty: the cell stays empty
    double width = 0;         // mm
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString mask;             // "#,0" for amounts
    QString cellName;         // the detail item's name; the field's when empty
    QString headingName;      // the heading item's name, when the window changes it
};

// A column without a changeable heading, as most lists have them.
ListColumn Column(const QString &title, const QString &field, double width,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QString &mask = {});

struct ListReportSetup {
    QString reportTitle;      // the document's
    QString title;            // printed at the top of each page
    QString titleName = QStringLiteral("QrLbTitle");
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF margins{10, 10, 10, 10};
    int rowsPerPage = 24;
    bool dateLabel = false;   // "QrLbDate" under the title, at the right
    bool summary = false;     // a band at the foot of the last page: its number ("QrPageNo2"), the firm's name ("QrLbUser2")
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

class QComboBox;
class QPushButton;
class QWidget;
namespace qz::db {
class Query;
}
namespace qz::ui {
class DataGrid;
class DateEdit;
}

// The period lists' window: "항목" and its box, "기간" from ∼ to, the buttons, and the
// list under them; Enter and Down move from one date to the other.
void LayOutPeriodList(QWidget *window, QComboBox *items, qz::ui::DateEdit *from, qz::ui::DateEdit *to,
                      const QList<QPushButton *> &buttons, qz::ui::DataGrid *list);

// The period of a list's search: both dates given ("날자를 바르게 입력하세요"), real
// dates ("...!"), and the first not after the second. False after the message.
bool CheckListPeriod(QWidget *parent, const qz::ui::DateEdit *from, const qz::ui::DateEdit *to);

// The print of a searched list: asks for a search first when the list was not searched
// (or no longer shows what was searched), says when there is nothing to print, else
// lays out and previews the report the caller makes, and leaves the list on its row.
void PreviewSearchedList(QWidget *parent, qz::db::Query &rows, bool searched,
                         const std::function<void(qz::db::Query &rows)> &makeAndPreview);
