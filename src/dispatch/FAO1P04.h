#pragma once

#include "data/dispatch/TaxInvoice.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QString>

// The tax invoice form (세금계산서) on one A4 page in two copies: the supplier's copy above,
// ruled and captioned in red, and the recipient's copy below in blue; the data is black.
// The rules, captions and digit boxes follow the statutory paper form; both copies stand
// inside the area a printer reaches with 5 mm margins.
//
// Data items carry the form's label names in the first copy (C1, G5, H3 ...) and the same
// name with its letter doubled in the second (CC1, GG5, HH3 ...).
class TFAO1P04 {
public:
    TFAO1P04();
    TFAO1P04(const TFAO1P04 &) = delete;
    TFAO1P04 &operator=(const TFAO1P04 &) = delete;

    qz::report::Report &QuickRep1() { return m_report; }

    // Empties every data item of both copies and frames "영 수" (kind 0) or else "청 구".
    void ClearInvoicePrint(int kind);
    // Fills both copies from the invoice, which has passed CheckTaxInvoiceForPrint; `seal`
    // is the supplier's seal picture (none when empty or not a picture). Throws
    // std::invalid_argument for an amount without room in its boxes.
    void Fill(const TaxInvoice &invoice, const QByteArray &seal);

    // Millimetres on the page: where the copies begin and how tall each is.
    static constexpr double kTop = 12;
    static constexpr double kLeft = 12;
    static constexpr double kWidth = 186;
    static constexpr double kCopyHeight = 120;
    static constexpr double kCopyOffset = 141;   // the second copy stands this much lower

    static const QColor &CopyColor(int copy);   // 0 red, 1 blue
    // The second copy's name of a data item ("G26" -> "GG26").
    static QString TwinName(const QString &name);

private:
    void buildCopy(qz::report::Band &band, int copy);
    // Sets a data item of both copies.
    void set(const QString &name, const QString &text);

    qz::report::Report m_report;
};
