#pragma once

#include "data/dispatch/Statement.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <functional>
#include <optional>

class QWidget;

namespace qz::db {
class Connection;
}

struct StatementFormShape;

// The transaction statement report "기간별 거래명세서" in its seven forms (A form, B form,
// tonnage form; over the search result, the checked rows or one job site). One class prints
// them all from a description of each form's columns; the form reads only the inputs and rows
// it was given, so it can be laid out while the window that made it stays as it was.
//
// Use: choose the form (ChooseStatementForm), create it over the rows, FillStatementHeader,
// lay out or preview QuickRep1(). LayoutStatement and PreviewStatement do all of it.
class TFmPrKiMyeongSe {
public:
    // The rows must outlive the form; laying out moves them and leaves them at their end.
    TFmPrKiMyeongSe(StatementForm form, const StatementInputs &inputs, qz::report::RowSource &rows);
    ~TFmPrKiMyeongSe();
    TFmPrKiMyeongSe(const TFmPrKiMyeongSe &) = delete;
    TFmPrKiMyeongSe &operator=(const TFmPrKiMyeongSe &) = delete;

    StatementForm form() const { return m_form; }
    QString name() const { return StatementFormName(m_form); }
    qz::report::Report &QuickRep1() { return m_report; }

    // Rows up to this count print on one page, filled with blank ruled rows to the count.
    static constexpr int kSinglePageRows = 23;

private:
    void build();
    void buildTitle(qz::report::Band &band);
    void buildDetail(qz::report::Band &band);
    void buildSummary(qz::report::Band &band);
    QRectF at(double x, double y, double w, double h) const;   // form pixels from the table's left edge

    void QuickRep1BeforePrint(qz::report::Report &report);
    void QRBand2BeforePrint(qz::report::BandContext &ctx);
    void QRBand7BeforePrint(qz::report::BandContext &ctx);

    StatementForm m_form;
    const StatementFormShape &m_shape;
    StatementInputs m_in;
    qz::report::RowSource &m_rows;
    qz::report::Report m_report;
    double m_left = 0;            // mm: the table's left edge within the body
    QList<double> m_edges;        // form pixels: column edges from the table's left edge

    qz::report::Text *m_recipient = nullptr;
    qz::report::Text *m_date = nullptr;
    qz::report::Text *m_money = nullptr;
    qz::report::Text *m_seAek = nullptr;
    qz::report::Text *m_remark = nullptr;
    qz::report::Text *m_hapMoney = nullptr;
    qz::report::Text *m_hapSeAek = nullptr;

    // One layout's state, reset at report start.
    bool m_partner = false;
    int m_dayField = -1, m_reqField = -1, m_vatField = -1, m_payField = -1;
    qint64 m_supplySum = 0;
    qint64 m_vatSum = 0;
};

// Fills the supplier block and seal from the issuer (empty, without seal, when there is none),
// the grand total "￦ 1,234" and the issue date. Throws StatementError when the seal is not a
// picture.
void FillStatementHeader(TFmPrKiMyeongSe &form, const std::optional<StatementIssuer> &issuer, qint64 total,
                         const QDate &issueDate);
// The same with the issuer looked up by the inputs' registration number (CarUser, else
// CarUserList); database errors pass through.
void FillStatementHeader(TFmPrKiMyeongSe &form, qz::db::Connection &conn, const StatementInputs &inputs, qint64 total);

// The statement of these rows, its form chosen and filled (grand total, header), handed to `use`
// while the form lives: to be laid out, printed or written page by page. Throws on a database
// error or a bad seal.
void WithStatement(qz::db::Connection &conn, StatementOf of, const StatementInputs &inputs, qz::report::RowSource &rows,
                   const std::function<void(qz::report::Report &statement)> &use);

// The statement of these rows laid out into pages: form choice, grand total, header, layout.
// Throws on a database error or a bad seal.
qz::report::Document LayoutStatement(qz::db::Connection &conn, StatementOf of, const StatementInputs &inputs,
                                     qz::report::RowSource &rows);

// Shows the statement in the modal print preview (print and PDF from there), which lays out only
// the pages it shows. On an error the user sees its message and the preview is not shown, or
// closes; false then.
bool PreviewStatement(QWidget *parent, qz::db::Connection &conn, StatementOf of, const StatementInputs &inputs,
                      qz::report::RowSource &rows);
