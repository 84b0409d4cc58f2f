/*
 * Lays out three spreadsheets in a SheetLayout in memory and writes each to a workbook in one save
 * at the end. Each writer sets the column formats and the fixed header blocks, then walks the
 * RowSource from first to eof. It writes one bordered item row per record and adds up its own
 * sums. It then puts a totals row on the first free row below the items. The statement writer
 * reads every cell address from one of two constant shapes, so layouts A and B share one body of
 * code.
 */
#include "dispatch/StatementSheets.h"

#include "data/dispatch/CarMileRecord.h"
#include "data/dispatch/TaxInvoice.h"
#include "platform/report/Values.h"
#include "platform/sheet/SheetLayout.h"
#include "platform/sheet/SheetWriter.h"

#include <QHash>

using qz::report::RowSource;
using qz::sheet::Border;
using qz::sheet::CellRange;
using qz::sheet::Edge;
using qz::sheet::HAlign;
using qz::sheet::SheetLayout;
using qz::sheet::VAlign;

namespace {

// These are spreadsheet format codes: "@" keeps the text cells exactly as read, and "#,##0" groups
// thousands and shows no decimals.
const QString kText = QStringLiteral("@");
const QString kNumber = QStringLiteral("#,##0");
// The padded label in column A of the totals row, shared by the statement and owner sheets.
const QString kTotalLabel = QStringLiteral("     계   ");

// "...일백만원整 ( ￦ 1,000,000 )" after the line's caption.
QString amountLine(const QString &caption, qint64 total) {
    // The caption brings its own trailing spaces, which set the gap before the words; amountLine
    // adds no spacing of its own.
    return caption + IntToHanguel(total) + QStringLiteral("원整 ( ￦ ") + qz::report::formatMask(total, u"#,0.##")
           + QStringLiteral(" )");
}

// The lines of an item row: a left line on every cell, a right line on the last, a line under it.
void itemRowLines(SheetLayout &sheet, int row, int lastCol) {
    // Left edges on every cell plus a right edge on the last make the column dividers, and the
    // bottom line closes the row, so stacked item rows form a grid without top edges.
    for (int c = 1; c <= lastCol; ++c) sheet.setEdge(CellRange(row, c), Edge::Left);
    sheet.setEdge(CellRange(row, lastCol), Edge::Right);
    sheet.setEdge(CellRange(row, 1, row, lastCol), Edge::Bottom);
}

// The totals row is boxed, with a medium line on top.
void totalsRowLines(SheetLayout &sheet, int row, int lastCol) {
    // The box is drawn first, and then the top edge of the same range gets the medium style.
    sheet.setAllBorders(CellRange(row, 1, row, lastCol));
    sheet.setEdge(CellRange(row, 1, row, lastCol), Edge::Top, Border::Medium);
}

// A negative index is taken as an absent field, so the cell gets empty text and the row is not
// read.
QString fieldText(const RowSource &rows, int field) { return field < 0 ? QString() : rows.value(field).toString(); }

// Columns are fitted only after the whole layout is written, so the widths allow for every item
// and totals row.
void save(const QString &filePath, const QString &sheetName, const SheetLayout &layout) {
    qz::sheet::Workbook book(filePath);
    qz::sheet::Sheet &sheet = book.addSheet(sheetName);
    layout.writeTo(sheet);
    sheet.fitColumns();
    book.close();
}

// Where the statement's pieces go in its two layouts.
struct StatementShape {
    // This is also the remark column and the right edge of the item grid.
    int lastCol;               // I or G
    // These are A1-style ranges, turned into CellRange where they are used.
    const char16_t *title, *frameTop, *frameLeft, *frameRight;
    const char16_t *date, *recipient, *note;
    // It is empty for A and two spaces for B, whose date, recipient and note blocks start in
    // column A rather than B.
    QString indent;            // before the date, recipient and note texts
    const char16_t *amount, *amountCaption;
    const char16_t *supplierHeading, *supplierBox;
    // These are matched by index to the label texts in WriteStatementSheet, so the two orders must
    // agree.
    const char16_t *labels[6];   // 등록번호, 상호, 성명, 사업장소재지, 업태, 종목
    // A range over several columns is merged when written, and a single cell such as G5 is written
    // as it is.
    const char16_t *saupNo, *sangHo, *daePyo, *juso1, *upTae, *jongMok, *juso2;
};

// In layout A the supplier box is F3:I8 with values in G to I, and the date, recipient and note
// fill B to D.
const StatementShape kAShape = {
    9, u"A1:I2", u"A1:I1", u"A1:A9", u"I1:I9", u"B4:D4", u"B6:D6", u"B8:D8", QString(), u"A9:I9",
    u"     합계금액(공급가액+세액)              ", u"F3:I3", u"F3:I8", {u"F4", u"F5", u"H5", u"F6", u"F7", u"H7"},
    u"G4:I4", u"G5", u"I5", u"G6:I6", u"G7", u"I7", u"F8:I8",
};

// In layout B the supplier box sits two columns further left (D3:G8), and the left-hand blocks
// span only A to B.
const StatementShape kBShape = {
    7, u"A1:G2", u"A1:G1", u"A1:A9", u"G1:G9", u"A4:B4", u"A6:B6", u"A8:B8", QStringLiteral("  "), u"A9:G9",
    u"  합계금액(공급가액+세액)              ", u"D3:G3", u"D3:G8", {u"D4", u"D5", u"F5", u"D6", u"D7", u"F7"},
    u"E4:G4", u"E5", u"G5", u"E6:G6", u"E7", u"G7", u"D8:G8",
};

// A merged block with its value in the top-left cell.
void mergedText(SheetLayout &sheet, const CellRange &range, const QString &value) {
    sheet.merge(range);
    sheet.setText(range, value);
}

} // namespace

// rows is first passed to StatementGrandTotal and then rewound by rows.first() in the item loop,
// so the source must be readable from its start again.
void WriteStatementSheet(const QString &filePath, const StatementInputs &in, const std::optional<StatementIssuer> &issuer,
                         bool hideRemarks, RowSource &rows, const std::function<void(int)> &progress) {
    // Any layout other than B takes the A shape.
    const bool b = in.layout == StatementLayout::B;
    const StatementShape &shape = b ? kBShape : kAShape;
    // The same partner flag feeds the grand total and each row's amounts.
    const bool partner = in.party == StatementParty::Partner;
    const qint64 total = StatementGrandTotal(rows, partner, in.vatSeparate);

    SheetLayout sheet;
    // Text columns and the two amount columns.
    const int supplyCol = b ? 5 : 7;
    for (int c = 1; c <= shape.lastCol; ++c) sheet.setColumnFormat(c, c == supplyCol || c == supplyCol + 1 ? kNumber : kText);

    mergedText(sheet, shape.title, QStringLiteral("거 래 명 세 서"));
    // The font settings go on A1 alone, the top-left cell that holds the merged title's text.
    sheet.setBold(CellRange(1, 1));
    sheet.setFontSize(CellRange(1, 1), 15);
    sheet.setAlign(shape.title, HAlign::Center);
    sheet.setVAlign(shape.title, VAlign::Top);
    sheet.setEdge(shape.frameTop, Edge::Top);
    sheet.setEdge(shape.frameLeft, Edge::Left);
    sheet.setEdge(shape.frameRight, Edge::Right);

    // Without an issuer a default StatementIssuer is used, so the supplier loop runs unchanged and
    // writes that object's fields.
    const StatementIssuer none;
    const StatementIssuer &from = issuer ? *issuer : none;
    // With its hyphens, as the tax invoice prints it, however the register holds it.
    const QString saupNo = RegistrationNumberShown(from.SaupNo);
    // The pointers refer to saupNo and to fields of from, both of which outlive the loop below.
    const std::pair<const char16_t *, const QString *> supplier[] = {
        {shape.saupNo, &saupNo}, {shape.sangHo, &from.SangHo}, {shape.daePyo, &from.DaePyo}, {shape.juso1, &from.Juso1},
        {shape.upTae, &from.UpTae},   {shape.jongMok, &from.JongMok}, {shape.juso2, &from.Juso2},
    };
    for (const auto &[at, value] : supplier) {
        const CellRange range(at);
        // Example: in A, G4:I4 spans columns and is merged, while G5 has firstCol equal to lastCol
        // and stays a single cell.
        if (range.lastCol > range.firstCol) sheet.merge(range);
        sheet.setText(range, *value);
    }

    mergedText(sheet, shape.amount, amountLine(QString::fromUtf16(shape.amountCaption), total));
    // CellRange(9, 1) is A9, the top-left cell of the amount block in both shapes.
    sheet.setBold(CellRange(9, 1));
    sheet.setAlign(shape.amount, HAlign::Left);
    sheet.setAllBorders(shape.amount);

    // Example: layout B writes two spaces plus the date text into A4:B4, while layout A writes the
    // bare text into B4:D4.
    mergedText(sheet, shape.date, shape.indent + StatementDateText(in.issueDate));
    sheet.setEdge(shape.date, Edge::Bottom);
    sheet.setAlign(shape.date, HAlign::Left);
    mergedText(sheet, shape.recipient, shape.indent + in.business + QStringLiteral("    귀하"));
    sheet.setEdge(shape.recipient, Edge::Bottom);
    sheet.setAlign(shape.recipient, HAlign::Left);
    mergedText(sheet, shape.note, shape.indent + QStringLiteral("아래와 같이 계산합니다."));
    sheet.setAlign(shape.note, HAlign::Left);

    mergedText(sheet, shape.supplierHeading, QStringLiteral("공  급  자"));
    sheet.setAlign(shape.supplierHeading, HAlign::Center);
    const QString labels[] = {QStringLiteral("등록번호"), QStringLiteral("상호"), QStringLiteral("성명"),
                              QStringLiteral("사업장소재지"), QStringLiteral("업태"), QStringLiteral("종목")};
    // Each label goes into a single cell, and the value cells beside it come from the supplier
    // loop above.
    for (int i = 0; i < 6; ++i) sheet.setText(shape.labels[i], labels[i]);
    sheet.setAllBorders(shape.supplierBox);

    QStringList titles;
    // B has 7 headings against A's 9, because it has no content or vehicle-number columns.
    if (b) {
        titles = {QStringLiteral("월일"), QStringLiteral("장비명"), QStringLiteral("작업시간"), QStringLiteral("작업장소"),
                  QStringLiteral("공급가액"), QStringLiteral("세액"), QStringLiteral("비고")};
    } else {
        // In A the second column heads the client name for the tonnage party and the tonnage
        // otherwise, and the row loop picks the same field.
        titles = {QStringLiteral("월일"), in.party == StatementParty::Tonnage ? QStringLiteral("거래처명") : QStringLiteral("톤수"),
                  QStringLiteral("작업시간"), QStringLiteral("작업장소"), QStringLiteral("작업내용"), QStringLiteral("차량번호"),
                  QStringLiteral("공급가액"), QStringLiteral("세액"), QStringLiteral("비고")};
    }
    // titles must hold lastCol entries; both lists do (7 for B, 9 for A).
    for (int c = 1; c <= shape.lastCol; ++c) sheet.setText(CellRange(10, c), titles[c - 1]);
    sheet.setAlign(CellRange(10, 1, 10, shape.lastCol), HAlign::Center);
    sheet.setAllBorders(CellRange(10, 1, 10, shape.lastCol));

    // Field indexes are looked up once, before the loop, and then reused for every row.
    const auto field = [&rows](const char *name) { return rows.fieldIndex(QString::fromLatin1(name)); };
    const int day = field("StartDay"), ton = field("Ton"), client = field("EnterName"), time = field("JobTime"),
              spot = field("JobSpot"), detail = field("JobDetail"), car = field("CarNo"), remark = field("SmBigo"),
              req = field("ReqKeum"), vat = field("VatKeum"), pay = field("PayKeum");
    // Items start at row 11, under the headings on row 10; after the loop, row is the first free
    // row and takes the totals.
    int row = 11, done = 0;
    qint64 supplySum = 0, vatSum = 0;
    for (rows.first(); !rows.eof(); rows.next(), ++row) {
        const StatementAmounts a = StatementRowAmounts(partner, in.vatSeparate, StatementMoney(rows.value(req)),
                                                       StatementMoney(rows.value(vat)), StatementMoney(rows.value(pay)));
        // The totals row uses these running sums, while the A9 amount line shows
        // StatementGrandTotal, worked out separately before the layout.
        supplySum += a.supply;
        vatSum += a.vat;
        QStringList texts;
        // B fills its equipment column from the Ton field; A fills column 2 with the client for
        // the tonnage party and the tonnage otherwise.
        if (b) texts = {fieldText(rows, day), fieldText(rows, ton), fieldText(rows, time), fieldText(rows, spot)};
        else
            texts = {fieldText(rows, day), fieldText(rows, in.party == StatementParty::Tonnage ? client : ton), fieldText(rows, time),
                     fieldText(rows, spot), fieldText(rows, detail), fieldText(rows, car)};
        // The texts fill columns 1 to 4 in B and 1 to 6 in A, ending just before supplyCol.
        for (int c = 0; c < texts.size(); ++c) sheet.setText(CellRange(row, c + 1), texts[c]);
        sheet.setNumber(CellRange(row, supplyCol), double(a.supply));
        sheet.setNumber(CellRange(row, supplyCol + 1), double(a.vat));
        // The remark always goes in the last column, and with hideRemarks it gets empty text
        // instead of the field.
        sheet.setText(CellRange(row, shape.lastCol), hideRemarks ? QString() : fieldText(rows, remark));
        itemRowLines(sheet, row, shape.lastCol);
        if (progress) progress(++done);
    }
    // Example: items on rows 11 to 13 put the totals on row 14.
    sheet.setText(CellRange(row, 1), kTotalLabel);
    sheet.setNumber(CellRange(row, supplyCol), double(supplySum));
    sheet.setNumber(CellRange(row, supplyCol + 1), double(vatSum));
    totalsRowLines(sheet, row, shape.lastCol);

    save(filePath, QStringLiteral("거래명세서"), sheet);
}

// carNoAsTyped is used unchanged; for example "1234" gives "1234 배차현황".
QString OwnerSheetTitle(bool oneVehicle, const QString &carNoAsTyped) {
    return oneVehicle ? carNoAsTyped + QStringLiteral(" 배차현황") : QStringLiteral("배차현황");
}

// The tax is summed row by row from PayableVat of each payable amount, the same way
// WriteOwnerSheet fills its tax cells and totals.
qint64 OwnerSheetTotal(RowSource &rows, OwnerSheetKind kind) {
    const int pay = rows.fieldIndex(QStringLiteral("PayKeum"));
    qint64 sum = 0, tax = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const qint64 p = StatementMoney(rows.value(pay));
        sum += p;
        tax += PayableVat(p);
    }
    // Example: rows of -500 and 200 sum to -300, so both kinds return 0 and the tax is not added.
    if (sum < 0) return 0;
    return kind == OwnerSheetKind::SupplyAndTax ? sum + tax : sum;
}

void WriteOwnerSheet(const QString &filePath, OwnerSheetKind kind, const QString &title, RowSource &rows,
                     const std::function<void(int)> &progress) {
    const bool withTax = kind == OwnerSheetKind::SupplyAndTax;
    // This call walks rows once before the item loop below rewinds it with rows.first().
    const qint64 total = OwnerSheetTotal(rows, kind);

    SheetLayout sheet;
    const QString titles[] = {QStringLiteral("배차일자"), QStringLiteral("거래처명"), QStringLiteral("톤수"),
                              QStringLiteral("작업시간"), QStringLiteral("작업장소"), QStringLiteral("작업내용"),
                              QStringLiteral("차량번호"), withTax ? QStringLiteral("공급가액") : QStringLiteral("지급금액"),
                              withTax ? QStringLiteral("세액") : QStringLiteral("비고")};
    for (int c = 1; c <= 9; ++c) {
        // Column 8 is always a number column; column 9 is numeric only when it carries the tax,
        // and otherwise it holds the remark text.
        sheet.setColumnFormat(c, c == 8 || (c == 9 && withTax) ? kNumber : kText);
        sheet.setText(CellRange(4, c), titles[c - 1]);
    }

    // The title block spans A1:I2, and its font settings go on A1, which holds the text.
    mergedText(sheet, u"A1:I2", title);
    sheet.setAlign(u"A1:I2", HAlign::Center);
    sheet.setVAlign(u"A1:I2", VAlign::Center);
    sheet.setBold(u"A1");
    sheet.setFontSize(u"A1", 13);
    sheet.setEdge(u"A1:I1", Edge::Top);
    sheet.setEdge(u"A1:A2", Edge::Left);
    sheet.setEdge(u"I1:I2", Edge::Right);

    // The caption names the tax only on the SupplyAndTax kind, matching what OwnerSheetTotal
    // added.
    mergedText(sheet, u"A3:I3",
               amountLine(withTax ? QStringLiteral(" 합계금액(공급가액+세액)              ") : QStringLiteral(" 합계금액              "), total));
    sheet.setBold(u"A3");
    sheet.setAlign(u"A3:I3", HAlign::Left);
    sheet.setAllBorders(u"A3:I3");
    // The headings on row 4 were written in the format loop above; item rows start at row 5.
    sheet.setAllBorders(u"A4:I4");

    const char *const fields[] = {"StartDay", "EnterName", "Ton", "JobTime", "JobSpot", "JobDetail", "CarNo"};
    int index[7];
    // index[i] follows the order of fields and is written to column i + 1.
    for (int i = 0; i < 7; ++i) index[i] = rows.fieldIndex(QString::fromLatin1(fields[i]));
    const int pay = rows.fieldIndex(QStringLiteral("PayKeum")), remark = rows.fieldIndex(QStringLiteral("SmBigo"));
    int row = 5, done = 0;
    qint64 paySum = 0, taxSum = 0;
    for (rows.first(); !rows.eof(); rows.next(), ++row) {
        for (int i = 0; i < 7; ++i) sheet.setText(CellRange(row, i + 1), fieldText(rows, index[i]));
        const qint64 p = StatementMoney(rows.value(pay));
        const qint64 tax = PayableVat(p);
        paySum += p;
        taxSum += tax;
        sheet.setNumber(CellRange(row, 8), double(p));
        // The remarks always show here: the statements' setting to hide them does not apply.
        if (withTax) sheet.setNumber(CellRange(row, 9), double(tax));
        else sheet.setText(CellRange(row, 9), fieldText(rows, remark));
        // The grid always spans all 9 columns, whatever kind fills column 9.
        itemRowLines(sheet, row, 9);
        if (progress) progress(++done);
    }
    sheet.setText(CellRange(row, 1), kTotalLabel);
    sheet.setNumber(CellRange(row, 8), double(paySum));
    // On the Payable kind the totals cell of column 9 stays empty, because that column holds
    // remarks.
    if (withTax) sheet.setNumber(CellRange(row, 9), double(taxSum));
    totalsRowLines(sheet, row, 9);

    save(filePath, QStringLiteral("개인배차"), sheet);
}

// Example: 1000 with vatSeparate gives 1000 plus DispatchVat(1000), and any sum of 0 or below
// gives 0 whatever the flag.
qint64 TaxReportAmount(qint64 sum, bool vatSeparate) {
    if (sum <= 0) return 0;
    return vatSeparate ? sum + DispatchVat(sum) : sum;
}

void WriteTaxReportSheet(const QString &filePath, RowSource &rows, bool vatSeparate,
                         const std::function<QString(const QString &)> &registrationOf,
                         const std::function<void(int)> &progress) {
    SheetLayout sheet;
    // Columns 2, 3, 5 to 7, 10 and 11 take the number format, and the rest take text.
    for (int c = 1; c <= 15; ++c) sheet.setColumnFormat(c, c == 2 || c == 3 || (c >= 5 && c <= 7) || c == 10 || c == 11 ? kNumber : kText);
    // The groups of the headings below them: 2, 5, 4 and 4 columns.
    const std::pair<const char16_t *, const char16_t *> groups[] = {
        {u"A1:B1", u"운송의뢰자 정보(2)"}, {u"C1:G1", u"계약정보(5)"}, {u"H1:K1", u"배차정보(4)"}, {u"L1:O1", u"위탁계약정보(4)"}};
    // Each group caption is merged across row 1 above its headings.
    for (const auto &[range, caption] : groups) {
        mergedText(sheet, range, QString::fromUtf16(caption));
        sheet.setAlign(range, HAlign::Center);
    }
    const char16_t *const headings[] = {u"사업자등록번호", u"의뢰자구분", u"계약고유번호", u"계약년월", u"계약금액",
                                        u"이사화물/동일항만내 이송", u"타운송수단 이용여부", u"차량등록번호", u"운송완료년월",
                                        u"배차횟수", u"운송료", u"사업자등록번호", u"위탁계약년월", u"위탁계약금액",
                                        u"화물정보망이용여부"};
    for (int c = 1; c <= 15; ++c) sheet.setText(CellRange(2, c), QString::fromUtf16(headings[c - 1]));
    sheet.setAlign(CellRange(2, 1, 2, 15), HAlign::Center);
    // One border call boxes both heading rows, all 15 columns.
    sheet.setAllBorders(CellRange(1, 1, 2, 15));

    const auto field = [&rows](const char *name) { return rows.fieldIndex(QString::fromLatin1(name)); };
    // StartDay holds the grouped month and is written to both month columns.
    const int month = field("StartDay"), client = field("EnterName"), car = field("CarNo"), billed = field("ReqKeum"),
              payable = field("PayKeum"), count = field("CNT");
    // Each client's number is read once, however its rows are spread over the months.
    QHash<QString, QString> numbers;
    int row = 3, done = 0;
    for (rows.first(); !rows.eof(); rows.next(), ++row) {
        const QString name = fieldText(rows, client);
        // Lookups are cached by client name, including an empty name, so registrationOf is called
        // once per distinct name.
        auto number = numbers.find(name);
        if (number == numbers.end()) number = numbers.insert(name, registrationOf(name));
        sheet.setText(CellRange(row, 1), *number);
        sheet.setText(CellRange(row, 4), fieldText(rows, month));
        sheet.setNumber(CellRange(row, 5), double(TaxReportAmount(StatementMoney(rows.value(billed)), vatSeparate)));
        // Columns 6 and 7 are always written as 1.
        sheet.setNumber(CellRange(row, 6), 1);
        sheet.setNumber(CellRange(row, 7), 1);
        sheet.setText(CellRange(row, 8), fieldText(rows, car));
        // The same month fills the contract month (column 4) and the completion month (column 9).
        sheet.setText(CellRange(row, 9), fieldText(rows, month));
        // The count goes through StatementMoney, the same conversion as the amounts, before it
        // becomes a number cell.
        sheet.setNumber(CellRange(row, 10), double(StatementMoney(rows.value(count))));
        sheet.setNumber(CellRange(row, 11), double(TaxReportAmount(StatementMoney(rows.value(payable)), vatSeparate)));
        if (progress) progress(++done);
    }
    // The sheet is saved once every group row is written.
    save(filePath, QStringLiteral("실적신고"), sheet);
}
