/*
 * Builds a portrait A4 sheet that gives each row of a query two detail lines: the member's day
 * figures, then the all-time figures. Column edges come from kWidths through edges(), and the cell
 * lambda turns a pair of edges into an inset rectangle, so the header, detail and summary share
 * one grid. The caller sets the date line through setDay, which fills four header labels. The
 * start hook puts the firm name in the summary and in the page footer. The summary sums the day's
 * categories on one line and the two totals on the next.
 */
#include "dispatch/FmPrDayBaecha.h"

#include "platform/db/Query.h"
#include "app/DM.h"

#include <QDate>

using namespace qz::report;

namespace {

// Margins and line heights are in mm. Two detail lines of 6.5 mm make a 13 mm band; the summary
// adds kFooter for the page number and the firm name.
constexpr double kDayTop = 30, kDayBottom = 10, kDaySide = 8;
constexpr double kLine = 6.5, kHeading = 8, kFooter = 7;


// 성명, then the figures in the order of their headings.
const double kWidths[] = {30, 27, 27, 27, 27, 27, 29};
// One heading per kWidths entry, in column order: the name, four categories, the day's total, the
// all-time total.
const char16_t *const kHeadings[] = {u"성  명", u"현  금", u"차미수", u"구내미수", u"계  약", u"합  계", u"총누계"};
// Day fields print on a member's first line in columns 1 to 4. kAllFields holds the matching
// all-time figures for the second line, in the same columns.
const char16_t *const kDayFields[] = {u"HYUN", u"CHA", u"KUNE", u"KYEYAK"};
const char16_t *const kAllFields[] = {u"CUMHYUN", u"CUMCHA", u"CUMKUNE", u"CUMKYEYAK"};

// Running sums of the widths, one more than there are columns: 0, 30, 57, 84, 111, 138, 165, 194.
// The grid is 194 mm wide, which with the two 8 mm side margins fills the 210 mm width of an A4
// sheet.
QList<double> edges() {
    QList<double> xs{0};
    for (const double w : kWidths) xs << xs.last() + w;
    return xs;
}


} // namespace

TFmPrDayBaecha::TFmPrDayBaecha(qz::db::Query &result) : m_rows(std::make_unique<QueryRows>(result)) {
    QuickRep1.setTitle(QStringLiteral("일일 실적 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(kDaySide, kDayTop, kDaySide, kDayBottom)));
    QuickRep1.setDefaultFont(pixelFont(QStringLiteral("굴림"), 13));
    const double width = QuickRep1.page().bodyWidth();
    const QList<double> xs = edges();
    // Leaves 1 mm inside each rule: column 1 runs from 31 to 56, 25 mm wide.
    const auto cell = [&](int column, double top, double height) {
        return QRectF(xs[column] + 1, top, xs[column + 1] - xs[column] - 2, height);
    };

    // Header: title, date line, the approval box at the right, the column headings.
    Band &header = QuickRep1.pageHeader().setHeight(42);
    header.addText(QRectF(0, 0, width, 12), QStringLiteral("일일 실적 현황"))
        .setName(QStringLiteral("QrLbTitle"))
        .setFont(pixelFont(QStringLiteral("굴림"), 27, true))
        .setAlignment(Qt::AlignCenter);
    // The year, month and day labels are right-aligned against their fixed suffixes, with the
    // weekday after them; setDay fills all four.
    const double dateTop = 14;
    const QFont bold = pixelFont(QStringLiteral("굴림"), 13, true);
    lbYear = &header.addText(QRectF(0, dateTop, 12, 6)).setName(QStringLiteral("lbYear")).setFont(bold)
                  .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addText(QRectF(12, dateTop, 6, 6), QStringLiteral("년")).setFont(bold);
    lbMon = &header.addText(QRectF(18, dateTop, 7, 6)).setName(QStringLiteral("lbMon")).setFont(bold)
                 .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addText(QRectF(25, dateTop, 6, 6), QStringLiteral("월")).setFont(bold);
    lbDay = &header.addText(QRectF(31, dateTop, 7, 6)).setName(QStringLiteral("lbDay")).setFont(bold)
                 .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addText(QRectF(38, dateTop, 6, 6), QStringLiteral("일")).setFont(bold);
    lbWeek = &header.addText(QRectF(46, dateTop, 20, 6)).setName(QStringLiteral("lbWeek")).setFont(bold);

    // The box is 78 mm wide: a 9 mm caption column and three 23 mm signer columns, 9 + 3 × 23 =
    // 78. Its rule at 6 separates the signers' titles from the room to sign, down to 22.
    const double boxLeft = width - 78;
    header.addGrid({boxLeft, boxLeft + 9, boxLeft + 32, boxLeft + 55, boxLeft + 78}, {0, 6, 22});
    // The caption spans both rows, and its line breaks stack the characters vertically.
    header.addText(QRectF(boxLeft, 0, 9, 22), QStringLiteral("결\n\n재")).setAlignment(Qt::AlignCenter);
    const char16_t *const signers[] = {u"대리", u"이사", u"대표이사"};
    for (int i = 0; i < 3; ++i)
        header.addText(QRectF(boxLeft + 9 + 23 * i, 0, 23, 6), QString::fromUtf16(signers[i])).setAlignment(Qt::AlignCenter);

    // The headings take the last 8 mm of the 42 mm header, from 34 to 42.
    const double headTop = 42 - kHeading;
    header.addGrid(xs, {headTop, headTop + kHeading});
    for (int c = 0; c < int(std::size(kHeadings)); ++c)
        header.addText(cell(c, headTop, kHeading), QString::fromUtf16(kHeadings[c])).setBold(true).setAlignment(Qt::AlignCenter);

    // Two lines per member: the day (with the all-time total at the right), then all time.
    Band &detail = QuickRep1.detail().setHeight(2 * kLine);
    detail.addField(cell(0, 0, kLine), QStringLiteral("ANAME")).setName(QStringLiteral("ANAME")).setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 4; ++i)
        detail.addField(cell(i + 1, 0, kLine), QString::fromUtf16(kDayFields[i]), QStringLiteral("#,0")).setName(QString::fromUtf16(kDayFields[i]))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    // The day's total goes in column 5 and the all-time total in column 6, both on the first line;
    // on the second line these two columns stay empty.
    detail.addField(cell(5, 0, kLine), QStringLiteral("ATOTAL"), QStringLiteral("#,0")).setName(QStringLiteral("ATOTAL"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    detail.addField(cell(6, 0, kLine), QStringLiteral("CUMTOTAL"), QStringLiteral("#,0.#")).setName(QStringLiteral("CUMTOTAL"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    detail.addText(cell(0, kLine, kLine), QStringLiteral("누 계")).setName(QStringLiteral("CumCaption")).setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 4; ++i)
        detail.addField(cell(i + 1, kLine, kLine), QString::fromUtf16(kAllFields[i]), QStringLiteral("#,0")).setName(QString::fromUtf16(kAllFields[i]))
            .setBold(true).setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    // Rules at every column edge, but only at the band's top and bottom, so a member's two lines
    // share each cell with no rule between them.
    detail.addGrid(xs, {0, 2 * kLine});

    // Sums of the day by category, then the sums of the day's and of all-time totals.
    Band &summary = QuickRep1.summary().setHeight(2 * kLine + kFooter);
    // The first line sums the four day categories in columns 1 to 4, named "Sum" plus the field,
    // for example SumHYUN.
    summary.addText(cell(0, 0, kLine), QStringLiteral("소 계")).setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 4; ++i)
        summary.addSum(cell(i + 1, 0, kLine), QString::fromUtf16(kDayFields[i]), QStringLiteral("#,0.##")).setName(QStringLiteral("Sum") + QString::fromUtf16(kDayFields[i]))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    summary.addText(cell(0, kLine, kLine), QStringLiteral("총 합 계")).setAlignment(Qt::AlignCenter);
    // The second line sums the day's totals in column 5 and the all-time totals in column 6. The
    // grid below adds a rule at kLine between the two lines.
    summary.addSum(cell(5, kLine, kLine), QStringLiteral("ATOTAL"), QStringLiteral("#,0.##")).setName(QStringLiteral("SumATOTAL"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    summary.addSum(cell(6, kLine, kLine), QStringLiteral("CUMTOTAL"), QStringLiteral("#,0.##")).setName(QStringLiteral("SumCUMTOTAL"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setShrinkToFit(true);
    summary.addGrid(xs, {0, kLine, 2 * kLine});
    // The page number and the firm name sit 1 mm below the sum lines, at 14 mm, 6 mm high, like
    // the page footer.
    summary.addPageNumber(QRectF(0, 2 * kLine + 1, width, kFooter - 1))
        .setName(QStringLiteral("QrPageNo"))
        .setAlignment(Qt::AlignCenter);
    QrLbUser = &summary.addText(QRectF(width - 80, 2 * kLine + 1, 80, kFooter - 1)).setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Band &footer = QuickRep1.pageFooter().setHeight(kFooter);
    footer.addPageNumber(QRectF(0, 1, width, kFooter - 1)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser2 = &footer.addText(QRectF(width - 80, 1, 80, kFooter - 1)).setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The last page carries its number and the firm's name under the sums, not twice.
    QuickRep1.setPageFooterOnLastPage(false);
    // Ties the summary to what comes before it, since the summary carries the last page's number
    // and firm name.
    QuickRep1.setKeepSummaryWith(1);

    // The report reads the rows through m_rows, which this object owns; the report holds only the
    // pointer.
    QuickRep1.setRows(m_rows.get());
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

TFmPrDayBaecha::~TFmPrDayBaecha() = default;

QString TFmPrDayBaecha::WeekdayName(const QDate &date) {
    static const char16_t *const names[] = {u"월요일", u"화요일", u"수요일", u"목요일", u"금요일", u"토요일", u"일요일"};
    // Qt numbers Monday 1 through Sunday 7, so the table starts at Monday and dayOfWeek() - 1
    // indexes 0 to 6. An invalid date, such as text that did not parse, gives an empty name.
    return date.isValid() ? QString::fromUtf16(names[date.dayOfWeek() - 1]) : QString();
}

void TFmPrDayBaecha::setDay(const QString &dayText) {
    // Reads fixed positions of "yyyy-MM-dd" text: characters 0–3, 5–6 and 8–9. Shorter text leaves
    // the missing parts empty, and the weekday stays empty unless the whole text parses in that
    // format.
    lbYear->setText(dayText.mid(0, 4));
    lbMon->setText(dayText.mid(5, 2));
    lbDay->setText(dayText.mid(8, 2));
    lbWeek->setText(WeekdayName(QDate::fromString(dayText, QStringLiteral("yyyy-MM-dd"))));
}

void TFmPrDayBaecha::QuickRep1BeforePrint() {
    // Both labels get the same name: QrLbUser shows on the last page, in the summary, and
    // QrLbUser2 on every other page, in the footer.
    const QString firm = DM->FirmName();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}
