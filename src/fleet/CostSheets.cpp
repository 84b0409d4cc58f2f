/*
 * Writes the cost reports into spreadsheet files. A column table for each report kind gives each
 * column's title, source field, cell kind and whether it is summed. writeTable lays one report out
 * from a given top row: the title, the column headings, one row per record, a subtotal row after
 * each group and the total row after the last record. WriteCostSheet puts one report on a sheet of
 * its own, and WriteCombinedCostSheet stacks the parts that have rows on one sheet. Sums are kept
 * as whole won or hundredths of a litre, and a counter shared by all parts feeds the progress
 * callback.
 */
#include "fleet/CostSheets.h"

#include "data/fleet/CostReports.h"
#include "platform/db/Formats.h"
#include "platform/sheet/SheetWriter.h"

#include <span>

using qz::sheet::CellStyle;
using qz::sheet::HAlign;
using qz::sheet::Sheet;

namespace {

// How writeTable turns a field into a cell: Text as read; Trimmed without outer spaces; OneLine
// trimmed, with each CR LF pair replaced by a space; Date left blank when isEmptyDateText says so;
// Won a whole-number cell from asMoney; Litres a number cell from the field's double.
enum class Cell { Text, Trimmed, OneLine, Date, Won, Litres };

// summed marks the columns that get a value on subtotal and total rows. Won cells are added up
// only when it is set, while Litres cells are always added up but written on those rows only when
// it is set.
struct SheetColumn {
    const char16_t *title;
    const char16_t *field;
    Cell cell;
    bool summed = false;
};

// Column c goes to sheet column c + 1, so the order here decides which cells the combined sheet
// leaves unstyled (fuel index 7, expenses index 5) and which fuel Won cells are right-aligned
// (sheet columns 5 and 7).
const SheetColumn kRepair[] = {
    {u"차량번호", u"CarNo", Cell::Text},
    {u"차명", u"CarName", Cell::Text},
    {u"입고일", u"IbGoDay", Cell::Text},
    {u"출고일", u"ChulGoDay", Cell::Date},
    {u"마일리지", u"Mile", Cell::Won},
    {u"수리 내용", u"Fix", Cell::OneLine},
    {u"수리 업체", u"FixCompany", Cell::Text},
    {u"수리비", u"FixMoney", Cell::Won, true},
    {u"비  고", u"BiGo", Cell::Trimmed},
};

const SheetColumn kFuel[] = {
    {u"일  자", u"WorkDay", Cell::Text},
    {u"차량번호", u"CarNo", Cell::Text},
    {u"차명", u"CarName", Cell::Text},
    {u"연료명", u"CarOil", Cell::Text},
    {u"연료 단가", u"OilDanga", Cell::Won},
    {u"주유금액", u"OilMoney", Cell::Won, true},
    {u"주유량(ℓ)", u"OilLiter", Cell::Litres, true},
    {u"주유소명", u"OilCompany", Cell::Text},
    {u"마일리지", u"CarMile", Cell::Won},
};

const SheetColumn kExpense[] = {
    {u"사용일자", u"WorkDay", Cell::Text},
    {u"차량번호", u"CarNo", Cell::Text},
    {u"차명", u"CarName", Cell::Text},
    {u"경비항목", u"FeeList", Cell::Text},
    {u"경비금액", u"Fee", Cell::Won, true},
    {u"세부사항", u"FeeContent", Cell::Trimmed},
    {u"비  고", u"FeeMemo", Cell::Trimmed},
};

// A value outside the three kinds falls back to the repair columns.
std::span<const SheetColumn> columnsOf(CostTable table) {
    switch (table) {
    case CostTable::Repairs: return kRepair;
    case CostTable::Fuel: return kFuel;
    case CostTable::Expenses: return kExpense;
    }
    return kRepair;
}

// This is the sheet column of the report title on a single sheet. The combined sheet always uses 5
// instead.
int titleColumnOf(CostTable table) {
    switch (table) {
    case CostTable::Repairs: return 6;
    case CostTable::Fuel: return 5;
    case CostTable::Expenses: return 4;
    }
    return 5;
}

// "@" marks a cell as text. kWhole shows thousands separators with no decimals, and kTenths adds
// one decimal.
const QString kText = QStringLiteral("@");
const QString kWhole = QStringLiteral("#,##0");
const QString kTenths = QStringLiteral("#,##0.0");

// Litres are NUMERIC(15,2): held as hundredths, shown to one decimal.
qint64 hundredthsOf(const qz::db::Field &f) { return qRound64(f.asDouble() * 100); }
// Rounds half away from zero. For example, 125 hundredths becomes (125 + 5) / 10 = 13 tenths
// (1.3), and -125 becomes -13.
qint64 tenthsOf(qint64 hundredths) { return hundredths >= 0 ? (hundredths + 5) / 10 : -((-hundredths + 5) / 10); }

// The litre cell: a whole number shows none of its decimals.
void writeLitres(Sheet &sheet, int row, int col, qint64 hundredths, bool rightAligned) {
    const qint64 tenths = tenthsOf(hundredths);
    // For example, 1250 hundredths gives 125 tenths, and 125 % 10 = 5 picks kTenths, so the cell
    // shows 12.5. 1200 hundredths gives 120 tenths and the whole format, so the cell shows 12. A
    // negative remainder such as -5 is also non-zero, so it keeps the decimal.
    CellStyle s = CellStyle::format(tenths % 10 == 0 ? kWhole : kTenths);
    if (rightAligned) s.align = HAlign::Right;
    sheet.writeNumber(row, col, double(tenths) / 10, s);
}

void writeWon(Sheet &sheet, int row, int col, qint64 won, bool rightAligned) {
    CellStyle s = CellStyle::format(kWhole);
    if (rightAligned) s.align = HAlign::Right;
    sheet.writeNumber(row, col, double(won), s);
}

// Holds one slot per column, but only the slots of summed columns are read. reset zeroes the
// subtotal after each group while the total keeps running.
struct Sums {
    std::vector<qint64> values;   // won, or hundredths of a litre
    explicit Sums(size_t n) : values(n, 0) {}
    void reset() { std::fill(values.begin(), values.end(), 0); }
};

// Writes one table from `top` (its title row); returns the row of its total.
int writeTable(Sheet &sheet, const CostSheetPart &part, int top, int titleColumn, bool combined,
               const std::function<void(int)> &progress, int &done) {
    const std::span<const SheetColumn> columns = columnsOf(part.table);
    const bool fuel = part.table == CostTable::Fuel;
    sheet.writeText(top, titleColumn, CostSheetTitle(part.table), [] {
        CellStyle s;
        s.bold = true;
        s.fontSize = 14;
        return s;
    }());
    // Styles the whole sheet column: the number format for Won and Litres columns, the text format
    // for all others. The headings go two rows below the title, leaving one empty row between
    // them.
    for (int c = 0; c < int(columns.size()); ++c) {
        const SheetColumn &col = columns[size_t(c)];
        // On the combined sheet the station and the details leave their column as it was.
        const bool keep = combined && ((fuel && c == 7) || (part.table == CostTable::Expenses && c == 5));
        if (!keep) sheet.setColumnStyle(c + 1, CellStyle::format(col.cell == Cell::Won || col.cell == Cell::Litres ? kWhole : kText));
        sheet.writeText(top + 2, c + 1, QString::fromUtf16(col.title), CellStyle::format(kText));
    }

    // Field positions are resolved once, before any row is read. A missing field throws SheetError
    // naming it, but only after the title and headings have been written.
    const CostRows &rows = *part.rows;
    std::vector<int> index(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        index[c] = rows.fieldIndex(QString::fromUtf16(columns[c].field));
        if (index[c] < 0) throw qz::sheet::SheetError(QStringLiteral("no column %1").arg(QString::fromUtf16(columns[c].field)));
    }
    // The group column need not be one of the printed columns, but it must exist in the rows.
    const int group = rows.fieldIndex(part.groupField);
    if (group < 0) throw qz::sheet::SheetError(QStringLiteral("no column %1").arg(part.groupField));
    Sums sub(columns.size()), total(columns.size());

    // Writes the caption in column 1 and only the summed columns. Litres sums are always
    // right-aligned, while Won sums are right-aligned only in the fuel table.
    const auto writeSums = [&](int row, const QString &caption, const Sums &sums) {
        sheet.writeText(row, 1, caption, CellStyle::format(kText));
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c].summed) continue;
            if (columns[c].cell == Cell::Litres) writeLitres(sheet, row, int(c) + 1, sums.values[c], true);
            else writeWon(sheet, row, int(c) + 1, sums.values[c], fuel);
        }
    };

    // Records start on the row right under the headings (top + 3).
    int r = top + 3;
    const int n = rows.count();
    for (int i = 0; i < n; ++i) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const SheetColumn &col = columns[c];
            const qz::db::Field f = rows.at(i, index[c]);
            const int x = int(c) + 1;
            switch (col.cell) {
            case Cell::Text: sheet.writeText(r, x, f.asText(), CellStyle::format(kText)); break;
            case Cell::Trimmed: sheet.writeText(r, x, f.asText().trimmed(), CellStyle::format(kText)); break;
            case Cell::OneLine: {
                QString text = f.asText().trimmed();
                text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                sheet.writeText(r, x, text.trimmed(), CellStyle::format(kText));
                break;
            }
            case Cell::Date: {
                const QString text = f.asText();
                sheet.writeText(r, x, qz::db::isEmptyDateText(text) ? QString() : text, CellStyle::format(kText));
                break;
            }
            case Cell::Won: {
                const qint64 won = f.asMoney();
                writeWon(sheet, r, x, won, fuel && (x == 5 || x == 7));
                if (col.summed) {
                    sub.values[c] += won;
                    total.values[c] += won;
                }
                break;
            }
            case Cell::Litres: {
                const qint64 h = hundredthsOf(f);
                writeLitres(sheet, r, x, h, true);
                sub.values[c] += h;
                total.values[c] += h;
                break;
            }
            }
        }
        const bool last = i + 1 == n;
        // A group ends when the next row's group text differs from this row's. So rows of one
        // group that are not next to each other get separate subtotals.
        if (last || rows.at(i + 1, group).asText() != rows.at(i, group).asText()) {
            // The pre-increment puts the subtotal on the row after the record, and the total one
            // row further. For example, with top = 1 and two records of one group on rows 4 and 5,
            // the subtotal lands on 6 and the total on 7. The loop then leaves r at 8, and 7 is
            // returned.
            writeSums(++r, QStringLiteral("   소     계 "), sub);
            sub.reset();
            if (last) writeSums(++r, QStringLiteral("     계   "), total);
        }
        ++done;
        if (progress) progress(done);
        ++r;
    }
    // With no records, the total row of zeros sits directly under the headings, and that row is
    // returned.
    if (n == 0) {
        writeSums(r, QStringLiteral("     계   "), total);
        return r;
    }
    return r - 1;
}

} // namespace

QString CostSheetTitle(CostTable table) {
    switch (table) {
    case CostTable::Repairs: return QStringLiteral("차량 정비 현황");
    case CostTable::Fuel: return QStringLiteral("차량 연료 사용 현황");
    case CostTable::Expenses: return QStringLiteral("기타 경비 사용 현황");
    }
    return {};
}

// The sheet is named after the report title, and the table starts in row 1. Columns are fitted
// only after every row is written.
void WriteCostSheet(const QString &filePath, const CostSheetPart &part, const std::function<void(int)> &progress) {
    qz::sheet::Workbook book(filePath);
    Sheet &sheet = book.addSheet(CostSheetTitle(part.table));
    int done = 0;
    writeTable(sheet, part, 1, titleColumnOf(part.table), false, progress, done);
    sheet.fitColumns();
    book.close();
}

void WriteCombinedCostSheet(const QString &filePath, const std::vector<CostSheetPart> &parts,
                            const std::function<void(int)> &progress) {
    qz::sheet::Workbook book(filePath);
    Sheet &sheet = book.addSheet(QStringLiteral("차량 통합 현황"));
    int done = 0;
    int top = 1;
    for (const CostSheetPart &part : parts) {
        // A part whose rows are missing, closed or empty is skipped, so the combined sheet never
        // shows an empty table.
        if (!part.rows || !part.rows->isOpen() || part.rows->count() == 0) continue;
        // The next title goes two rows below this part's total. For example, a total on row 7 puts
        // the next title on row 9. done carries on across parts, so progress counts rows over the
        // whole sheet.
        top = writeTable(sheet, part, top, 5, true, progress, done) + 2;
    }
    sheet.fitColumns();
    book.close();
}
