/*
 * Checks the spreadsheet exports of statements and owner dispatch lists. Each one is written to a
 * temporary .xlsx through WriteStatementSheet or WriteOwnerSheet and read back with SheetFile.
 * rowsOf builds tables from short Row literals and fills the columns no case varies with fixed
 * texts. issuer and inputs supply one complete supplier and a fixed issue date. Every write goes
 * to the same file name, which is removed first, so each check reads only the sheet just written.
 * Assertions cover merges, cell texts, fonts, alignment, column number formats and the border
 * letters of each cell.
 */
#include "dispatch/StatementSheets.h"

#include "support/SheetFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qz::report::TableRows;
using qz::test::SheetContent;
using qz::test::SheetFile;

namespace {

// One dispatch row in test form: the texts a case varies, then the three stored amounts, which
// rowsOf puts in ReqKeum, VatKeum and PayKeum in that order.
struct Row {
    const char16_t *day, *client, *ton, *spot, *remark;
    qint64 billed, vat, payable;
};

// Builds a table with the eleven columns the writers read. Job time, job detail and vehicle number
// are the same on every row, so cases differ only in what Row carries.
TableRows rowsOf(std::initializer_list<Row> rows) {
    TableRows t({u"StartDay"_s, u"EnterName"_s, u"Ton"_s, u"JobTime"_s, u"JobSpot"_s, u"JobDetail"_s, u"CarNo"_s,
                 u"ReqKeum"_s, u"VatKeum"_s, u"PayKeum"_s, u"SmBigo"_s});
    for (const Row &r : rows)
        t.append({QString::fromUtf16(r.day), QString::fromUtf16(r.client), QString::fromUtf16(r.ton), u"1일"_s,
                  QString::fromUtf16(r.spot), u"운반"_s, u"경기12가3456"_s, r.billed, r.vat, r.payable, QString::fromUtf16(r.remark)});
    return t;
}

// A supplier with every field set and each value distinct, so each cell of the supplier box can be
// told apart. Tests pass std::nullopt instead to see the box without values.
StatementIssuer issuer() {
    StatementIssuer i;
    i.SaupNo = u"123-45-67890"_s;
    i.SangHo = u"대한중기(주)"_s;
    i.DaePyo = u"김대표"_s;
    i.Juso1 = u"경기도 성남시"_s;
    i.Juso2 = u"국민 123-456"_s;
    i.UpTae = u"운수"_s;
    i.JongMok = u"중기"_s;
    return i;
}

// The business name has blanks around it, and the expected recipient lines keep them, as ' 대한건설
// 귀하' shows. So the writers are checked not to trim it.
StatementInputs inputs(StatementParty party, StatementLayout layout, bool vatApart) {
    StatementInputs in;
    in.party = party;
    in.layout = layout;
    in.vatSeparate = vatApart;
    in.business = u" 대한건설 "_s;
    in.issueDate = QDate(2024, 3, 5);
    return in;
}

// A cell the sheet does not hold reads as an empty string, so an absent cell and an empty one
// compare the same.
QString text(const SheetContent &s, const char16_t *ref) {
    const auto it = s.cells.find(QString::fromUtf16(ref));
    return it == s.cells.end() ? QString() : it->second.text;
}

// Each cell's lines as SheetCell::edges() shows them.
void expectEdges(const SheetContent &s, std::initializer_list<std::pair<const char16_t *, const char16_t *>> cells) {
    // Each pair is a cell reference and four letters for left, top, right and bottom, with '.' for
    // no line and a lowercase 't' for the medium line over a totals row. A missing cell stops the
    // check through ASSERT.
    for (const auto &[ref, edges] : cells) {
        const auto it = s.cells.find(QString::fromUtf16(ref));
        ASSERT_NE(it, s.cells.end()) << QString::fromUtf16(ref).toStdString();
        EXPECT_EQ(it->second.edges(), QString::fromUtf16(edges)) << QString::fromUtf16(ref).toStdString();
    }
}

class StatementSheets : public ::testing::Test {
protected:
    // The file is removed before writing, so a write that produces nothing cannot leave the
    // previous case's sheet to be read back.
    SheetContent write(const StatementInputs &in, TableRows rows, bool hideRemarks = false,
                       const std::optional<StatementIssuer> &from = issuer()) {
        const QString path = dir.filePath(u"명세서.xlsx"_s);
        QFile::remove(path);
        WriteStatementSheet(path, in, from, hideRemarks, rows);
        return SheetFile::read(path).sheet();
    }
    // Same pattern as write, under its own file name, for the owner's dispatch list.
    SheetContent owner(OwnerSheetKind kind, const QString &title, TableRows rows) {
        const QString path = dir.filePath(u"개인배차.xlsx"_s);
        QFile::remove(path);
        WriteOwnerSheet(path, kind, title, rows);
        return SheetFile::read(path).sheet();
    }
    // Lives as long as each test, so everything write and owner produce goes away with the
    // fixture.
    QTemporaryDir dir;
};

// A client statement in the A form with VAT apart. The two rows give supply 100,000 + 15 = 100,015
// and tax 10,000 + 2 = 10,002. Their payable amounts, 80,000 and -1,000, play no part.
TEST_F(StatementSheets, AFormHasItsHeaderBoxRowsAndTotals) {
    const SheetContent s = write(inputs(StatementParty::Client, StatementLayout::A, true),
                                 rowsOf({{u"2024-03-02", u"대한건설", u"25톤", u"판교 현장", u"야간", 100000, 10000, 80000},
                                         {u"2024-03-05", u"대한건설", u"50톤", u"수원 현장", u"", 15, 2, -1000}}));
    EXPECT_EQ(s.name, u"거래명세서"_s);
    for (const char16_t *m : {u"A1:I2", u"B4:D4", u"B6:D6", u"B8:D8", u"F3:I3", u"G4:I4", u"G6:I6", u"F8:I8", u"A9:I9"})
        EXPECT_TRUE(s.merges.contains(QString::fromUtf16(m))) << QString::fromUtf16(m).toStdString();
    // Exactly nine merges, so no other cell of the form is merged.
    EXPECT_EQ(s.merges.size(), 9);

    // A merged block's value and font stand in its top-left cell.
    EXPECT_EQ(s.at(1, 1).text, u"거 래 명 세 서"_s);
    EXPECT_TRUE(s.at(1, 1).bold);
    EXPECT_EQ(s.at(1, 1).fontSize, 15);
    EXPECT_EQ(s.at(1, 1).align, u"center"_s);
    EXPECT_EQ(s.at(1, 1).valign, u"top"_s);
    // The issue date 2024-03-05 prints as year, month and day with two-digit month and day.
    EXPECT_EQ(text(s, u"B4"), u"2024년 03월 05일"_s);
    EXPECT_EQ(text(s, u"B6"), u" 대한건설     귀하"_s);
    EXPECT_EQ(text(s, u"B8"), u"아래와 같이 계산합니다."_s);
    EXPECT_EQ(s.at(4, 2).align, u"left"_s);
    EXPECT_EQ(text(s, u"F3"), u"공  급  자"_s);
    EXPECT_EQ(s.at(3, 6).align, u"center"_s);
    const std::pair<const char16_t *, const char16_t *> supplier[] = {
        {u"F4", u"등록번호"}, {u"G4", u"123-45-67890"}, {u"F5", u"상호"},     {u"G5", u"대한중기(주)"},
        {u"H5", u"성명"},     {u"I5", u"김대표"},       {u"F6", u"사업장소재지"}, {u"G6", u"경기도 성남시"},
        {u"F7", u"업태"},     {u"G7", u"운수"},         {u"H7", u"종목"},     {u"I7", u"중기"},
        {u"F8", u"국민 123-456"},
    };
    // Labels and values alternate across the box. Juso2 lands in the merged F8:I8 block.
    for (const auto &[ref, value] : supplier) EXPECT_EQ(text(s, ref), QString::fromUtf16(value)) << QString::fromUtf16(ref).toStdString();
    // 100,015 + 10,002 in words.
    EXPECT_EQ(text(s, u"A9"), u"     합계금액(공급가액+세액)              일십일만일십칠원整 ( ￦ 110,017 )"_s);
    EXPECT_TRUE(s.at(9, 1).bold);
    EXPECT_EQ(s.at(9, 1).align, u"left"_s);

    // Row 10 holds the titles. Only columns 7 and 8, supply and tax, get the number format
    // '#,##0'. Every other column is formatted as text with '@'.
    const QStringList titles = {u"월일"_s, u"톤수"_s, u"작업시간"_s, u"작업장소"_s, u"작업내용"_s, u"차량번호"_s, u"공급가액"_s, u"세액"_s, u"비고"_s};
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(s.at(10, c).text, titles[c - 1]);
        EXPECT_EQ(s.at(10, c).align, u"center"_s);
        EXPECT_EQ(s.columnFormats.at(c), c == 7 || c == 8 ? u"#,##0"_s : u"@"_s) << c;
    }
    EXPECT_EQ(text(s, u"A11"), u"2024-03-02"_s);
    EXPECT_EQ(text(s, u"B11"), u"25톤"_s);
    EXPECT_EQ(text(s, u"F11"), u"경기12가3456"_s);
    EXPECT_TRUE(s.at(11, 7).isNumber());
    EXPECT_EQ(s.at(11, 7).number(), 100000);
    EXPECT_EQ(s.at(11, 7).numberFormat, u"#,##0"_s);
    EXPECT_EQ(s.at(11, 8).number(), 10000);
    EXPECT_EQ(text(s, u"I11"), u"야간"_s);
    EXPECT_EQ(s.at(11, 1).numberFormat, u"@"_s);
    // The totals row follows the last item directly, at row 13 for two items. No row follows it.
    EXPECT_EQ(text(s, u"A13"), u"     계   "_s);
    EXPECT_EQ(s.at(13, 7).number(), 100015);
    EXPECT_EQ(s.at(13, 8).number(), 10002);
    EXPECT_EQ(s.lastRow(), 13);

    expectEdges(s, {
        // The frame of rows 1 to 9, the two underlined lines, the supplier box inside it.
        {u"A1", u"LT.."}, {u"E1", u".T.."}, {u"I1", u".TR."}, {u"A2", u"L..."}, {u"E2", u"...."}, {u"I2", u"..R."},
        {u"A5", u"L..."}, {u"B4", u"...B"}, {u"D4", u"...B"}, {u"B6", u"...B"},
        {u"F3", u"LTRB"}, {u"I3", u"LTRB"}, {u"G4", u"LTRB"}, {u"H4", u"LTRB"}, {u"I8", u"LTRB"},
        {u"A9", u"LTRB"}, {u"E9", u"LTRB"}, {u"I9", u"LTRB"},
        {u"A10", u"LTRB"}, {u"I10", u"LTRB"},
        // Item rows: a line left of every cell, right of the last, under the row.
        {u"A11", u"L..B"}, {u"E11", u"L..B"}, {u"I11", u"L.RB"}, {u"I12", u"L.RB"},
        // The totals row is boxed under a medium line.
        {u"A13", u"LtRB"}, {u"G13", u"LtRB"}, {u"I13", u"LtRB"},
    });
}

TEST_F(StatementSheets, TheSuppliersNumberHasItsHyphensAsOnTheInvoice) {
    StatementIssuer from = issuer();
    from.SaupNo = u"2208162517"_s;   // registered without hyphens
    const std::pair<StatementLayout, const char16_t *> layouts[] = {{StatementLayout::A, u"G4"}, {StatementLayout::B, u"E4"}};
    for (const auto &[layout, cell] : layouts) {
        const SheetContent s = write(inputs(StatementParty::Client, layout, true),
                                     rowsOf({{u"2024-03-02", u"대한건설", u"25톤", u"판교 현장", u"", 1000, 100, 0}}), false, from);
        EXPECT_EQ(text(s, cell), u"220-81-62517"_s) << QString::fromUtf16(cell).toStdString();
    }
}

// Each case lists the expected supply and tax of every row, then those of the totals row right
// after them. In the first case 11,000 splits into 10,000 + 1,000, -11,000 into -9,999 and -1,001,
// and 15 into 14 + 1. That gives totals of 15 and 0 and an amount line of 15.
TEST_F(StatementSheets, AmountsFollowThePartyAndTheVatChoice) {
    struct Case {
        const char *name;
        StatementParty party;
        StatementLayout layout;
        bool vatApart;
        std::initializer_list<Row> rows;
        std::vector<std::pair<qint64, qint64>> amounts;   // supply, tax of each row, then the totals
        const char16_t *amountLine;
    };
    // In the partner case only PayKeum counts. -1,000 gives tax -99 and 15 gives 2, for totals of
    // -985 and -97. Their negative sum shows as 0 with no words on the amount line.
    const Case cases[] = {
        {"client, VAT included: split", StatementParty::Client, StatementLayout::A, false,
         {{u"2024-03-01", u"대한건설", u"25톤", u"판교", u"", 11000, 999, 0},
          {u"2024-03-02", u"대한건설", u"25톤", u"판교", u"", -11000, 0, 0},
          {u"2024-03-03", u"대한건설", u"25톤", u"판교", u"", 15, 0, 0}},
         {{10000, 1000}, {-9999, -1001}, {14, 1}, {15, 0}},
         u"     합계금액(공급가액+세액)              일십오원整 ( ￦ 15 )"},
        {"partner, VAT apart: the statement's rounding", StatementParty::Partner, StatementLayout::A, true,
         {{u"2024-03-01", u"대한건설", u"25톤", u"판교", u"", 0, 0, -1000},
          {u"2024-03-02", u"대한건설", u"25톤", u"판교", u"", 0, 0, 15}},
         {{-1000, -99}, {15, 2}, {-985, -97}},
         u"     합계금액(공급가액+세액)              원整 ( ￦ 0 )"},
        {"partner, B form, VAT included", StatementParty::Partner, StatementLayout::B, false,
         {{u"2024-03-01", u"대한건설", u"25톤", u"판교", u"", 0, 0, 110000}},
         {{100000, 10000}, {100000, 10000}},
         u"  합계금액(공급가액+세액)              일십일만원整 ( ￦ 110,000 )"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SheetContent s = write(inputs(c.party, c.layout, c.vatApart), rowsOf(c.rows));
        // The A form puts supply in column 7 and the B form in column 5, with tax one column to
        // the right.
        const int supply = c.layout == StatementLayout::A ? 7 : 5;
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            const int row = 11 + int(i);
            EXPECT_EQ(s.at(row, supply).number(), double(c.amounts[i].first)) << row;
            EXPECT_EQ(s.at(row, supply + 1).number(), double(c.amounts[i].second)) << row;
            EXPECT_TRUE(s.at(row, supply).isNumber());
        }
        EXPECT_EQ(text(s, u"A9"), QString::fromUtf16(c.amountLine));
    }
}

// A tonnage statement in the B form, with remarks hidden and no issuer, in one write.
TEST_F(StatementSheets, BFormTonnageRemarksAndAMissingIssuer) {
    // The B form: its own places, two blanks before the texts of the left half.
    SheetContent s = write(inputs(StatementParty::Tonnage, StatementLayout::B, true),
                           rowsOf({{u"2024-03-02", u"동해토건", u"25톤", u"판교 현장", u"야간", 1000, 100, 0}}), true,
                           std::nullopt);
    for (const char16_t *m : {u"A1:G2", u"A4:B4", u"A6:B6", u"A8:B8", u"D3:G3", u"E4:G4", u"E6:G6", u"D8:G8", u"A9:G9"})
        EXPECT_TRUE(s.merges.contains(QString::fromUtf16(m))) << QString::fromUtf16(m).toStdString();
    EXPECT_EQ(text(s, u"A4"), u"  2024년 03월 05일"_s);
    EXPECT_EQ(text(s, u"A6"), u"   대한건설     귀하"_s);
    EXPECT_EQ(text(s, u"A8"), u"  아래와 같이 계산합니다."_s);
    EXPECT_EQ(text(s, u"D4"), u"등록번호"_s);
    EXPECT_EQ(text(s, u"F5"), u"성명"_s);
    // No issuer: the labels and the box stay, the values are empty.
    for (const char16_t *ref : {u"E4", u"E5", u"G5", u"E6", u"E7", u"G7", u"D8"}) EXPECT_EQ(text(s, ref), QString());
    expectEdges(s, {{u"E5", u"LTRB"}, {u"G1", u".TR."}, {u"G11", u"L.RB"}, {u"A12", u"LtRB"}});
    EXPECT_EQ(text(s, u"B10"), u"장비명"_s);
    EXPECT_EQ(text(s, u"B11"), u"25톤"_s);
    EXPECT_EQ(s.at(11, 5).number(), 1000);
    // BIGOSHOW "YES": the remark cells are empty, the title stays.
    EXPECT_EQ(text(s, u"G10"), u"비고"_s);
    EXPECT_EQ(text(s, u"G11"), QString());
    // With seven columns in the B form, only columns 5 and 6, supply and tax, are numeric.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(s.columnFormats.at(c), c == 5 || c == 6 ? u"#,##0"_s : u"@"_s) << c;

    // The A form of a tonnage statement lists the clients.
    s = write(inputs(StatementParty::Tonnage, StatementLayout::A, true),
              rowsOf({{u"2024-03-02", u"동해토건", u"25톤", u"판교 현장", u"", 1000, 100, 0}}));
    EXPECT_EQ(text(s, u"B10"), u"거래처명"_s);
    EXPECT_EQ(text(s, u"B11"), u"동해토건"_s);
}

TEST_F(StatementSheets, OwnerSheetsListPayableAmounts) {
    const auto rows = [] {
        return rowsOf({{u"2024-03-01", u"대한건설", u"25톤", u"판교", u"야간", 0, 0, 1000},
                       {u"2024-03-02", u"동해토건", u"50톤", u"수원", u"", 0, 0, -1000}});
    };
    // The payable kind: +1,000 and -1,000 sum to 0, so the amount line has no words and ￦ 0. Only
    // column 8 is numeric.
    SheetContent s = owner(OwnerSheetKind::Payable, OwnerSheetTitle(false, u" 경기12 "_s), rows());
    EXPECT_EQ(s.name, u"개인배차"_s);
    EXPECT_EQ(s.merges, (QStringList{u"A1:I2"_s, u"A3:I3"_s}));
    EXPECT_EQ(text(s, u"A1"), u"배차현황"_s);
    EXPECT_TRUE(s.at(1, 1).bold);
    EXPECT_EQ(s.at(1, 1).fontSize, 13);
    EXPECT_EQ(s.at(1, 1).valign, u"center"_s);
    EXPECT_EQ(text(s, u"A3"), u" 합계금액              원整 ( ￦ 0 )"_s);
    const QStringList titles = {u"배차일자"_s, u"거래처명"_s, u"톤수"_s, u"작업시간"_s, u"작업장소"_s, u"작업내용"_s, u"차량번호"_s, u"지급금액"_s, u"비고"_s};
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(s.at(4, c).text, titles[c - 1]);
        EXPECT_EQ(s.columnFormats.at(c), c == 8 ? u"#,##0"_s : u"@"_s) << c;
    }
    EXPECT_EQ(text(s, u"B5"), u"대한건설"_s);
    EXPECT_EQ(s.at(5, 8).number(), 1000);
    EXPECT_EQ(text(s, u"I5"), u"야간"_s);
    EXPECT_EQ(text(s, u"A7"), u"     계   "_s);
    EXPECT_EQ(s.at(7, 8).number(), 0);
    // In the payable kind, the remark column of the totals row is either absent or empty.
    EXPECT_FALSE(s.has(7, 9) && !s.at(7, 9).text.isEmpty());
    expectEdges(s, {{u"A1", u"LT.."}, {u"I1", u".TR."}, {u"A2", u"L..."}, {u"I2", u"..R."}, {u"A3", u"LTRB"}, {u"A4", u"LTRB"},
                    {u"A5", u"L..B"}, {u"I6", u"L.RB"}, {u"A7", u"LtRB"}, {u"I7", u"LtRB"}});

    // With the tax: +1000 and -1000 give taxes 100 and -99, so the line says 1.
    s = owner(OwnerSheetKind::SupplyAndTax, OwnerSheetTitle(true, u" 경기12 "_s), rows());
    EXPECT_EQ(text(s, u"A1"), u" 경기12  배차현황"_s);
    EXPECT_EQ(text(s, u"A3"), u" 합계금액(공급가액+세액)              일원整 ( ￦ 1 )"_s);
    EXPECT_EQ(text(s, u"H4"), u"공급가액"_s);
    EXPECT_EQ(text(s, u"I4"), u"세액"_s);
    EXPECT_EQ(s.columnFormats.at(9), u"#,##0"_s);
    EXPECT_EQ(s.at(5, 9).number(), 100);
    EXPECT_EQ(s.at(6, 9).number(), -99);
    EXPECT_EQ(s.at(7, 9).number(), 1);

    // A negative sum: 0 on the amount line, the negative sums in the totals row.
    TableRows negative = rowsOf({{u"2024-03-01", u"대한건설", u"25톤", u"판교", u"", 0, 0, -5000}});
    EXPECT_EQ(OwnerSheetTotal(negative, OwnerSheetKind::SupplyAndTax), 0);
    // Tax here is -5,000 × 0.1 + 0.5 = -499.5, cut toward zero to -499. The totals row keeps both
    // negative sums, while OwnerSheetTotal and the amount line give 0.
    s = owner(OwnerSheetKind::SupplyAndTax, u"배차현황"_s, std::move(negative));
    EXPECT_EQ(text(s, u"A3"), u" 합계금액(공급가액+세액)              원整 ( ￦ 0 )"_s);
    EXPECT_EQ(s.at(6, 8).number(), -5000);
    EXPECT_EQ(s.at(6, 9).number(), -499);
}

} // namespace
