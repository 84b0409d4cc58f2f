#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <QList>

// The printed cost reports (A4 landscape, one line per row): repairs, fuel and other
// expenses, each with a subtotal line after every group (a day or a vehicle, as the
// selector sets it) and a total line at the end. The single forms carry the firm's name
// and the page number at the foot; the three parts of the combined report (the "_Tot"
// forms) carry the page number at the top right, each begins on a page of its own and
// their page numbers run on through the whole job (CombinedCostsJob).
//
//   TFmPrCarFee form(rows);
//   form.SetLabels(QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31"), QStringLiteral("차량 : 전체"));
//   form.SetGroupField(QStringLiteral("CarNo"));
//   qz::report::preview(form.QuickRep1, this);
class CostReportForm {
public:
    CostReportForm(const CostReportForm &) = delete;
    CostReportForm &operator=(const CostReportForm &) = delete;
    virtual ~CostReportForm() = default;

    // The period ("기간 : from ~ to") and the vehicles ("차량 : 전체" or "차량 : " + number).
    void SetLabels(const QString &period, const QString &car);
    // The column whose change closes a group with its subtotal (QRGroup1's expression).
    void SetGroupField(const QString &field) { m_groupField = field; }
    const QString &GroupField() const { return m_groupField; }

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbGiGan = nullptr;
    qz::report::Text *QrLbCar = nullptr;
    qz::report::Group *QRGroup1 = nullptr;

    struct Column;
    struct Setup;

protected:
    CostReportForm(qz::report::RowSource &rows, const Setup &setup);

private:
    void QuickRep1BeforePrint();

    QString m_groupField;
    QList<qz::report::Text *> m_firmNames;
    bool m_part;
};

// Kinds 0 and 1: "차량 정비 현황".
class TFmPrCarFix : public CostReportForm {
public:
    explicit TFmPrCarFix(qz::report::RowSource &rows);
};
// Kinds 2 and 3: "차량 유류 사용 현황".
class TFmPrCarOil : public CostReportForm {
public:
    explicit TFmPrCarOil(qz::report::RowSource &rows);
};
// Kinds 4 and 5: "차량 기타경비 현황".
class TFmPrCarFee : public CostReportForm {
public:
    explicit TFmPrCarFee(qz::report::RowSource &rows);
};
// The parts of the combined report.
class TFmPrCarFix_Tot : public CostReportForm {
public:
    explicit TFmPrCarFix_Tot(qz::report::RowSource &rows);
};
class TFmPrCarOil_Tot : public CostReportForm {
public:
    explicit TFmPrCarOil_Tot(qz::report::RowSource &rows);
};
class TFmPrCarFee_Tot : public CostReportForm {
public:
    explicit TFmPrCarFee_Tot(qz::report::RowSource &rows);
};

// The three parts as one job: repairs, fuel, expenses, with page numbers running on. Preview,
// print or write the job: it is laid out as it goes, never held whole.
qz::report::Job CombinedCostsJob(TFmPrCarFix_Tot &fix, TFmPrCarOil_Tot &oil, TFmPrCarFee_Tot &fee);

// The repair text and the remark in their three printed lines ("WrapThreeLines"): the repair
// text 52 bytes a line, the remark 18.
QString WrapThreeLines(const QString &text, int width);
