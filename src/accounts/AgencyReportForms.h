#pragma once

#include "data/accounts/AgencyReports.h"
#include "platform/report/Report.h"

#include <QString>

// The three printed reports of sales and collections per travel agency (A4 landscape):
// "TFmPrCarAccList" by work day, "TFmPrCarAcc" the totals per agency over all time and
// "TFmPrCarAccJanek" by month. Each prints its rows grouped by agency (the third by
// agency and month), the subtotals of every group, the totals with what is still owed,
// a note on what the columns filled outside the program mean, and the firm's name with
// the page number.
class TFmPrCarAccReport {
public:
    // `rows` holds the fields ReadAgencyRows gives for the kind; `outstanding` is printed
    // as the totals' outstanding amount ("-" when empty).
    TFmPrCarAccReport(AgencyReportKind kind, qz::report::RowSource &rows, const QString &periodLabel,
                      const QString &agencyLabel, const QString &outstanding);

    static QString ClassName(AgencyReportKind kind);
    static QString Title(AgencyReportKind kind);

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbGiGan = nullptr;   // "기간 : 2024-01 ~ 2024-03"
    qz::report::Text *QrLbCar = nullptr;     // "여행사 : ..."
    qz::report::Text *QrLbMisu = nullptr;    // the totals' outstanding amount
    qz::report::Text *QrLbNote = nullptr;

private:
    void QuickRep1BeforePrint();

    QList<qz::report::Text *> m_firmNames;
};
