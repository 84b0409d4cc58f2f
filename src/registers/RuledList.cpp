/*
 * Builds the parts of a ruled list report. The page header holds a title and ruled column
 * headings, each record gets a ruled detail row, and the footer and summary each hold a page
 * number and the firm's name. The edges that AddRuledListHeader returns are what AddRuledListRow
 * needs to line the rows up under the headings.
 */
#include "registers/RuledList.h"

#include "app/DM.h"

using namespace qz::report;

QList<double> AddRuledListHeader(Report &report, const QString &title, double titlePoints, const QList<RuledColumn> &columns,
                                 double titleHeight, double headingHeight) {
    // Edges start at 0 and add each width: widths 20, 30, 50 give 0, 20, 50, 100, which is one
    // more edge than there are columns.
    QList<double> xs{0};
    for (const RuledColumn &c : columns) xs.append(xs.last() + c.width);
    Band &header = report.pageHeader().setHeight(titleHeight + headingHeight);
    // The title is 2 shorter than its band, so it stays clear of the rule at titleHeight.
    header.addText(QRectF(0, 0, report.page().bodyWidth(), titleHeight - 2), title)
        .setName(QStringLiteral("QrLbTitle"))
        .setFont(gulimFont(titlePoints, true))
        .setAlignment(Qt::AlignCenter);
    header.addGrid(xs, {titleHeight, titleHeight + headingHeight});
    for (int i = 0; i < columns.size(); ++i)
        header.addText(QRectF(xs[i], titleHeight, columns[i].width, headingHeight), QString::fromUtf16(columns[i].title))
            .setBold(true)
            .setAlignment(Qt::AlignCenter);
    return xs;
}

void AddRuledListRow(Band &detail, const QList<double> &edges, const QList<RuledColumn> &columns, double rowHeight) {
    for (int i = 0; i < columns.size(); ++i) {
        // A column without a field gets only its rules.
        if (!columns[i].field) continue;
        const QString field = QString::fromUtf16(columns[i].field);
        detail.addField(QRectF(edges[i], 0, columns[i].width, rowHeight), field).setName(field).setAlignment(Qt::AlignCenter);
    }
    // A row's top line lies on the line under the row before.
    detail.addGrid(edges, {0, rowHeight});
}

namespace {

// The page number centred and, at the right, the text for the firm's name.
Text &addPageNumberAndFirm(Band &band, double width, double height, const QString &pageName, const QString &firmName) {
    band.addPageNumber(QRectF(0, 1, width, height - 1), QStringLiteral("%1")).setName(pageName).setAlignment(Qt::AlignCenter);
    // The firm text is left empty and 80 wide at the right edge; the caller fills it through the
    // returned reference.
    return band.addText(QRectF(width - 80, 1, 80, height - 1)).setName(firmName).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

Text &AddRuledListFooter(Report &report, double footerHeight) {
    return addPageNumberAndFirm(report.pageFooter().setHeight(footerHeight), report.page().bodyWidth(), footerHeight,
                                QStringLiteral("QrPageNo"), QStringLiteral("QrLbUser"));
}

Text &AddRuledListSummary(Report &report, double summaryHeight) {
    return addPageNumberAndFirm(report.summary().setHeight(summaryHeight), report.page().bodyWidth(), summaryHeight,
                                QStringLiteral("QrPageNo2"), QStringLiteral("QrLbUser2"));
}

QString StartRuledList() {
    return DM->FirmName();
}
