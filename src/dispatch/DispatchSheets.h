#pragma once

#include "platform/report/Report.h"

// The list sheets of the dispatch statistics window, printed from its output query:
//  - TFmPrCarPrev "배차 현황": every row of the period on one line (A4 landscape), the sums and
//    the number of rows at the end;
//  - TFmPrCarJobSpot "거래처 현장별 출력": the rows by job site, each site closed by its subtotal;
//  - TFmPrCarSongKeum "일일 송금 내역서": the remittance sheet of the payment-date list.
// Each form reads the rows it is given from the first to the last (and leaves them at their end)
// and takes the firm's name from the own-firm record when a layout starts.

class TFmPrCarPrev {
public:
    explicit TFmPrCarPrev(qz::report::RowSource &rows);
    TFmPrCarPrev(const TFmPrCarPrev &) = delete;
    TFmPrCarPrev &operator=(const TFmPrCarPrev &) = delete;

    // The date column: "배차일자" over StartDay (a dispatch list), or "청구일자" over ReqDay,
    // which makes the title a billing list ("청구 현황").
    void setDateColumn(const QString &heading, const QString &field);

    qz::report::Report QuickRep1;
    qz::report::Text *TitleLB = nullptr;
    qz::report::Text *QRLabel13 = nullptr;   // heading of the date column
    qz::report::Text *QrLbGiGan = nullptr;   // period label; the window leaves it out
    qz::report::Text *QrLbCar = nullptr;     // vehicle label; the window leaves it out

private:
    void QuickRep1BeforePrint();

    qz::report::Text *m_dateField = nullptr;
    QList<qz::report::Text *> m_firmNames;
};

class TFmPrCarJobSpot {
public:
    explicit TFmPrCarJobSpot(qz::report::RowSource &rows);
    TFmPrCarJobSpot(const TFmPrCarJobSpot &) = delete;
    TFmPrCarJobSpot &operator=(const TFmPrCarJobSpot &) = delete;

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbGiGan = nullptr;   // the party's sites ("대한건설 현장"), or left out
    qz::report::Text *QrLbCar = nullptr;     // left out

    // The site a row belongs to: its job site without the blanks around it, so that "판교 현장"
    // and "판교 현장 " are one site.
    static QString SiteOf(const qz::report::RowSource &rows);

private:
    void QuickRep1BeforePrint();

    QList<qz::report::Text *> m_firmNames;
};

class TFmPrCarSongKeum {
public:
    explicit TFmPrCarSongKeum(qz::report::RowSource &rows);
    TFmPrCarSongKeum(const TFmPrCarSongKeum &) = delete;
    TFmPrCarSongKeum &operator=(const TFmPrCarSongKeum &) = delete;

    qz::report::Report QuickRep1;

private:
    void QuickRep1BeforePrint();

    QList<qz::report::Text *> m_firmNames;
};
