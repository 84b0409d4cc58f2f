#include "fleet/FmPrSajin.h"

#include "data/fleet/PhotoFiles.h"

using namespace qz::report;

namespace {

constexpr double kHeaderHeight = 20.1;
constexpr double kRowHeight = 82.0;
constexpr double kRowWidth = 180.2;

// Page, title and heading shared by both sheets.
Text *setUpSheet(Report &rep, const QString &vehicle) {
    rep.setTitle(QStringLiteral("이미지 출력"));
    // Margins: left 15, top 25, right 15, bottom 5 mm.
    rep.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(15, 25, 15, 5)));
    rep.setDefaultFont(gulimFont(10));
    Band &header = rep.pageHeader().setHeight(kHeaderHeight);
    Text &car = header.addText(QRectF(0, 2, kRowWidth, 10), QStringLiteral("차량 사진(") + vehicle + QStringLiteral(")"))
                    .setName(QStringLiteral("QrCar"))
                    .setFont(gulimFont(16, true))
                    .setAlignment(Qt::AlignCenter);
    rep.detail().setHeight(kRowHeight);
    // Each row's hook reads its own photos: a far page of the preview is laid out from a mark on
    // the way, without reading every photo before it.
    rep.keepBetweenPages();
    return &car;
}

// A file that is gone or unreadable leaves the box empty.
void loadPicture(Picture &picture, const QVariant &path) { picture.setImage(photos::ReadPicture(path.toString())); }

Text &addCaption(Band &band, const QRectF &rect, const QString &name) {
    return band.addText(rect)
        .setName(name)
        .setWordWrap(true)
        .setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

TFmPr3Sajin::TFmPr3Sajin(const QList<SajinSheetEntry> &entries, const QString &vehicle) {
    QrCar = setUpSheet(QuickRep1, vehicle);
    Band &row = QuickRep1.detail();
    QRImage1 = &row.addPicture(QRectF(0, 1.7, 103.7, 78.6), Picture::Mode::Stretch).setName(QStringLiteral("QRImage1"));
    QrLeft = &addCaption(row, QRectF(110, 4, 67.7, 70.1), QStringLiteral("QrLeft")).setField(QStringLiteral("CAPTION"));
    row.beforePrint([this](BandContext &ctx) { loadPicture(*QRImage1, ctx.value(QStringLiteral("PATH"))); });
    for (const SajinSheetEntry &e : entries) m_rows.append({e.path, e.caption});
    QuickRep1.setRows(&m_rows);
}

TFmPr6Sajin::TFmPr6Sajin(const QList<SajinSheetEntry> &entries, const QString &vehicle) {
    QrCar = setUpSheet(QuickRep1, vehicle);
    Band &row = QuickRep1.detail();
    QRImage1 = &row.addPicture(QRectF(0, 1, 84.7, 67.5), Picture::Mode::Stretch).setName(QStringLiteral("QRImage1"));
    QrLeft = &addCaption(row, QRectF(0, 70, 84.1, 9.3), QStringLiteral("QrLeft")).setField(QStringLiteral("CAPTION1"));
    QRImage2 = &row.addPicture(QRectF(95.5, 1, 84.7, 67.5), Picture::Mode::Stretch).setName(QStringLiteral("QRImage2"));
    QrRight = &addCaption(row, QRectF(95.5, 70, 84.1, 9.3), QStringLiteral("QrRight")).setField(QStringLiteral("CAPTION2"));
    row.beforePrint([this](BandContext &ctx) {
        loadPicture(*QRImage1, ctx.value(QStringLiteral("PATH1")));
        loadPicture(*QRImage2, ctx.value(QStringLiteral("PATH2")));
    });
    // Two photos a row; the counter moves on by two.
    for (qsizetype i = 0; i < entries.size(); i += 2) {
        const bool right = i + 1 < entries.size();
        m_rows.append({entries[i].path, entries[i].caption, right ? entries[i + 1].path : QString(),
                       right ? entries[i + 1].caption : QString()});
    }
    QuickRep1.setRows(&m_rows);
}
