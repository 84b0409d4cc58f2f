#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>

// One photo of a sheet: its file (empty when it is gone) and its caption.
struct SajinSheetEntry {
    QString path;
    QString caption;
};

// The photo sheets "이미지 출력" of the photo manager: A4 portrait, the heading QrCar
// ("차량 사진(" + vehicle + ")") on every page, rows of 82 mm, three to a page.
// TFmPr3Sajin prints one photo a row with its caption beside it; TFmPr6Sajin two a row,
// each caption under its photo (a right-hand cell past the last photo prints empty).
class TFmPr3Sajin {
public:
    TFmPr3Sajin(const QList<SajinSheetEntry> &entries, const QString &vehicle);

    qz::report::Report QuickRep1;
    qz::report::Text *QrCar = nullptr;
    qz::report::Picture *QRImage1 = nullptr;
    qz::report::Text *QrLeft = nullptr;

private:
    qz::report::TableRows m_rows{{QStringLiteral("PATH"), QStringLiteral("CAPTION")}};
};

class TFmPr6Sajin {
public:
    TFmPr6Sajin(const QList<SajinSheetEntry> &entries, const QString &vehicle);

    qz::report::Report QuickRep1;
    qz::report::Text *QrCar = nullptr;
    qz::report::Picture *QRImage1 = nullptr;
    qz::report::Text *QrLeft = nullptr;
    qz::report::Picture *QRImage2 = nullptr;
    qz::report::Text *QrRight = nullptr;

private:
    qz::report::TableRows m_rows{{QStringLiteral("PATH1"), QStringLiteral("CAPTION1"), QStringLiteral("PATH2"),
                                  QStringLiteral("CAPTION2")}};
};
