/*
 * Lays out the ruled list reports and the period-list windows used by the expiry and insurance
 * lists. BuildListReport turns a setup and a column list into report bands: a page header with the
 * title, an optional date and ruled headings, and a ruled detail band whose row height shares the
 * free page height among the rows of a page. It also adds an optional summary and a footer, and
 * returns pointers to the items the caller fills later. The remaining functions serve the windows:
 * formatting the printed date, checking a search period, refusing a preview until a search has
 * filled the query, and arranging the period bar above the list.
 */
#include "fleet/ListReports.h"

#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "registers/RuledList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qz::report;

namespace {

// Band heights are in millimetres, like the column widths.
constexpr double kTitleHeight = 14;
constexpr double kDateHeight = 6;
constexpr double kHeadingHeight = 8;
constexpr double kFooterHeight = 8;
constexpr double kSummaryHeight = 8;

} // namespace

ListReportItems BuildListReport(Report &report, const ListReportSetup &setup, const QList<ListColumn> &columns) {
    ListReportItems out;
    report.setTitle(setup.reportTitle);
    report.setPage(PageSetup::a4(setup.orientation, setup.margins));
    report.setDefaultFont(gulimFont(9));
    const double width = report.page().bodyWidth();
    // Only the paper height is needed here; the width of the body comes from the page setup.
    const double paperHeight = setup.orientation == QPageLayout::Landscape ? 210 : 297;
    // With a date label, top = 14 + 6 = 20 mm; without one it is 14 mm.
    const double top = kTitleHeight + (setup.dateLabel ? kDateHeight : 0);

    // xs holds the column edges, one more than there are columns. Widths 30 and 22 give 0, 30 and
    // 52.
    QList<double> xs{0};
    for (const ListColumn &c : columns) xs.append(xs.last() + c.width);
    // The header is 20 + 8 = 28 mm when there is a date label.
    Band &header = report.pageHeader().setHeight(top + kHeadingHeight);
    out.title = &header.addText(QRectF(0, 0, width, kTitleHeight - 2), setup.title)
                     .setName(setup.titleName)
                     .setFont(gulimFont(16, true))
                     .setAlignment(Qt::AlignCenter);
    if (setup.dateLabel)
        out.date = &header.addText(QRectF(width - 80, kTitleHeight, 80, kDateHeight))
                        .setName(QStringLiteral("QrLbDate"))
                        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Thick lines above and below the headings, thin ones between the columns.
    header.addGrid(xs, {top, top + kHeadingHeight});
    header.addHLine(top, 0, xs.last(), Pen{0.6});
    header.addHLine(top + kHeadingHeight, 0, xs.last(), Pen{0.6});
    for (int i = 0; i < columns.size(); ++i) {
        Text &h = header.addText(QRectF(xs[i], top, columns[i].width, kHeadingHeight), columns[i].title)
                      .setBold(true)
                      .setAlignment(Qt::AlignCenter);
        // A heading gets a name only when the window needs to change it later.
        if (!columns[i].headingName.isEmpty()) h.setName(columns[i].headingName);
        out.headings.append(&h);
    }

    const double bodyHeight = paperHeight - setup.margins.top() - setup.margins.bottom();
    // Landscape with 10 mm top and bottom margins gives a body of 190 mm. Less 20 for the top, 8
    // for the headings and 8 for the footer leaves 154 mm, and 154 / 24 rows is about 6.42 mm a
    // row. A summary band would take 8 mm more.
    const double rowHeight =
        (bodyHeight - top - kHeadingHeight - kFooterHeight - (setup.summary ? kSummaryHeight : 0)) / setup.rowsPerPage;
    Band &detail = report.detail().setHeight(rowHeight);
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn &c = columns[i];
        // A null entry keeps cells index-aligned with columns even where a column has no field.
        if (c.field.isEmpty()) {
            out.cells.append(nullptr);
            continue;
        }
        // The cell is inset 1 mm on each side so its text stays off the grid lines, and it is
        // named after the field unless cellName is given.
        Text &cell = detail.addField(QRectF(xs[i] + 1, 0, c.width - 2, rowHeight), c.field, c.mask)
                         .setName(c.cellName.isEmpty() ? c.field : c.cellName)
                         .setAlignment(c.alignment);
        out.cells.append(&cell);
    }
    detail.addGrid(xs, {0, rowHeight});

    // The summary band is added before the footer and is placed at the bottom of the last page.
    if (setup.summary) {
        out.firm2 = &AddRuledListSummary(report, kSummaryHeight);
        report.setSummaryAtBottom(true);
    }
    out.firm = &AddRuledListFooter(report, kFooterHeight);
    // The fixed row count per page is what the row height above was computed for.
    report.setRowsPerPage(setup.rowsPerPage, true);
    return out;
}

QString ReportDateText(const QString &isoDate) {
    // Takes fixed character positions of an ISO date: 0–3 for the year, 5–6 for the month and 8–9
    // for the day. "2024-05-07" becomes "2024년 05월 07일", and an empty string yields only the three
    // unit words.
    return isoDate.mid(0, 4) + QStringLiteral("년 ") + isoDate.mid(5, 2) + QStringLiteral("월 ") + isoDate.mid(8, 2)
           + QStringLiteral("일");
}

bool CheckListPeriod(QWidget *parent, const qz::ui::DateEdit *from, const qz::ui::DateEdit *to) {
    using qz::ui::MessageBox;
    // A missing date and a malformed one get the same text, apart from the trailing "!".
    if (from->isEmpty() || to->isEmpty()) {
        MessageBox::information(parent, QStringLiteral("날자를 바르게 입력하세요"));
        return false;
    }
    if (!from->isValidDate() || !to->isValidDate()) {
        MessageBox::information(parent, QStringLiteral("날자를 바르게 입력하세요!"));
        return false;
    }
    // Equal dates pass; only a start date strictly after the end date is refused.
    if (from->date() > to->date()) {
        MessageBox::information(parent, QStringLiteral("기간의 시작일이 종료일보다 늦습니다. 날자를 바르게 입력하세요!"));
        return false;
    }
    return true;
}

void PreviewSearchedList(QWidget *parent, qz::db::Query &rows, bool searched,
                         const std::function<void(qz::db::Query &rows)> &makeAndPreview) {
    using qz::ui::MessageBox;
    // A closed query or a false searched flag both count as not searched yet, so a list reopened
    // by something other than its search cannot be printed.
    if (!rows.isOpen() || !searched) {
        MessageBox::information(parent, QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요"));
        return;
    }
    if (rows.isEmpty()) {
        MessageBox::information(parent, QStringLiteral("출력할 자료가 없습니다."));
        return;
    }
    // The current record is kept across building the report, since the report reads through the
    // same query, and is restored afterwards.
    const int keep = rows.recNo();
    qz::ui::runReported(parent, [&] { makeAndPreview(rows); });
    rows.setRecNo(keep);
}

void LayOutPeriodList(QWidget *window, QComboBox *items, qz::ui::DateEdit *from, qz::ui::DateEdit *to,
                      const QList<QPushButton *> &buttons, qz::ui::DataGrid *list) {
    auto *group = new QGroupBox(window);
    auto *bar = new QHBoxLayout(group);
    bar->addWidget(new QLabel(QStringLiteral("항목"), group));
    bar->addWidget(items);
    bar->addWidget(new QLabel(QStringLiteral("기간"), group));
    bar->addWidget(from);
    bar->addWidget(new QLabel(QStringLiteral("∼"), group));
    bar->addWidget(to);
    for (QPushButton *b : buttons) bar->addWidget(b);
    bar->addStretch();
    auto *lay = new QVBoxLayout(window);
    lay->addWidget(group);
    lay->addWidget(list, 1);
    // Key navigation is installed on both date edits, and the tab order runs from the start date
    // to the end date.
    qz::ui::KeyNav::install(from);
    qz::ui::KeyNav::install(to);
    QWidget::setTabOrder(from, to);
}

// headingName and cellName stay empty, so the heading keeps no name and the cell takes the field's
// name.
ListColumn Column(const QString &title, const QString &field, double width, Qt::Alignment alignment, const QString &mask) {
    ListColumn c;
    c.title = title;
    c.field = field;
    c.width = width;
    c.alignment = alignment;
    c.mask = mask;
    return c;
}
