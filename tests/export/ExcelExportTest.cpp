/*
 * Tests the export of a list, or of rows held in memory, to a spreadsheet file in the program
 * folder's export folder. Message boxes and the spreadsheet program are scripted, so no window or
 * outside program appears. Each export test fills LISTROWS or Business, calls ExportToExcel, then
 * reads back the one file the opener was asked to open. It checks the layout: the title on row 1,
 * an empty row 2, column titles on row 3 and data from row 4. Other tests check the refusal
 * messages, the file naming and how a program number format is turned into a pair of sheet
 * formats.
 */
#include "export/ExcelExport.h"
#include "platform/db/Query.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/MessageBox.h"
#include "support/AppFixture.h"
#include "support/SheetFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include "platform/ui/Progress.h"
#include "platform/db/key/StatementKey.h"
#include <QLabel>
#include <gtest/gtest.h>

#include <stdexcept>

using qz::db::Query;
using qz::sheet::Opener;
using qz::test::SheetCell;
using qz::test::SheetContent;
using qz::test::SheetFile;
using qz::ui::MessageBox;

namespace {

// The start of the message shown when no spreadsheet program is installed; the native path of the
// written file follows it directly, as the last test checks.
const QString kNoFile = QStringLiteral("엑셀이 설치되어 있지 않습니다.\r\r자료는 다음 파일로 저장되었습니다.\r");

// A program folder whose exports go to its own EXCEL folder, with message boxes and
// the spreadsheet program scripted.
class ExcelExportTest : public ::testing::Test {
protected:
    // Runs before every test on a fresh AppFixture, so each test starts with an empty LISTROWS
    // table.
    void SetUp() override {
        // The folder is given as the relative name EXCEL; written() and files() expect it to
        // resolve inside the program folder, the same place folder() names.
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
        exec(QStringLiteral("create table LISTROWS (SEQ integer, NAME varchar(20), REGNO varchar(14), QTY integer, "
                            "AMOUNT numeric(15,2), RATE double precision, WORKDAY date, BIG bigint, SMALL smallint)"));
    }

    void exec(const QString &sql) { app.conn().executeRaw(qz::db::kStatementKey, sql); }

    // Date, BIG and SMALL are fixed in the SQL, so every row has 2024-03-05, 9000000000 and 7.
    // Quantity and amount are QVariants so a test can pass an empty QVariant for them, as the
    // third row of the number test does.
    void addRow(int seq, const QString &name, const QString &regno, const QVariant &qty, const QVariant &amount,
                double rate) {
        Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into LISTROWS values (:s, :n, :r, :q, :a, :rate, '2024-03-05', "
                                           "9000000000, 7)"));
        q.bindInt(QStringLiteral("s"), seq).bind(QStringLiteral("n"), name).bind(QStringLiteral("r"), regno);
        q.bindVariant(QStringLiteral("q"), qty).bindVariant(QStringLiteral("a"), amount);
        q.bindDouble(QStringLiteral("rate"), rate).exec();
    }

    QString folder() const { return app.file(QStringLiteral("EXCEL")); }
    // Only .xlsx files count, which lets the failure tests prove that no half-written export was
    // left behind.
    QStringList files() const { return QDir(folder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files); }

    // The one file an export wrote, read back.
    SheetContent written() {
        // The scripted opener records each path it was asked to open; an export that succeeds
        // while a spreadsheet program is installed adds exactly one.
        const QStringList opened = Opener::Script::opened();
        EXPECT_EQ(opened.size(), 1);
        // Throwing stops the test before last() runs on an empty list; gtest reports the exception
        // as a failure.
        if (opened.isEmpty()) throw std::runtime_error("nothing was opened");
        EXPECT_TRUE(QFileInfo(opened.last()).absolutePath() == QFileInfo(folder()).absoluteFilePath());
        return SheetFile::read(opened.last()).sheet();
    }

    // The order of this list is the order of the sheet columns 1 to 8. The parenthesised titles
    // test cutting: with cutting on, "수량(대)" is written as "수량".
    std::vector<ExcelColumn> listColumns() const {
        return {{QStringLiteral("NAME"), QStringLiteral("상호")},
                {QStringLiteral("REGNO"), QStringLiteral("사업자번호")},
                {QStringLiteral("QTY"), QStringLiteral("수량(대)")},
                {QStringLiteral("AMOUNT"), QStringLiteral("청구금액(원)")},
                {QStringLiteral("RATE"), QStringLiteral("비율")},
                {QStringLiteral("WORKDAY"), QStringLiteral("일자")},
                {QStringLiteral("BIG"), QStringLiteral("큰수")},
                {QStringLiteral("SMALL"), QStringLiteral("작은수")}};
    }

    // Reuses the fixture's one list query, setting its SQL again and reopening it. A second call
    // in the same test therefore sees rows added since the first, and callers get a reference to
    // that member.
    Query &openList() {
        list.setSql(qz::db::kStatementKey, QStringLiteral("select * from LISTROWS order by SEQ"));
        list.open();
        return list;
    }

    // Declared before list, so the connection exists when list is built from app.conn().
    qz::test::AppFixture app;
    MessageBox::Script boxes;
    // While these scripts live, message texts and opened paths are collected instead of being
    // shown or launched.
    Opener::Script opener{true};
    Query list{app.conn()};
};

TEST_F(ExcelExportTest, ClientListIsTextUnderItsTitles) {
    // The second client has an all-digit registration number with leading zeros and an empty
    // address, the two cases checked below.
    const struct {
        const char *name, *custNo, *tel, *saupja, *addr;
    } clients[] = {
        {"가나건설", "2024-03-05-00001", "02-123-4567", "123-45-67890", "서울시 중구 세종대로 1"},
        {"대한중기(주)", "2024-03-05-00002", "031-555-0000", "0012345678", ""},
    };
    for (const auto &c : clients) {
        Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo, Tel, SaupJaNo, Addr) "
                                           "values (:n, :k, :t, :s, :a)"));
        q.bind(QStringLiteral("n"), QString::fromUtf8(c.name)).bind(QStringLiteral("k"), QString::fromUtf8(c.custNo));
        q.bind(QStringLiteral("t"), QString::fromUtf8(c.tel)).bind(QStringLiteral("s"), QString::fromUtf8(c.saupja));
        q.bind(QStringLiteral("a"), QString::fromUtf8(c.addr)).exec();
    }
    // Ordering by name puts the rows in the same order as clients, so row 4 + r matches
    // clients[r].
    Query clientList(app.conn(), qz::db::kStatementKey, QStringLiteral("select * from Business Order by  CarNo"));
    clientList.open();
    ExcelExport how;
    how.sheetName = QStringLiteral("거래처");
    how.title = QStringLiteral("거래처리스트");
    ASSERT_TRUE(ExportToExcel(nullptr, clientList,
                              {{QStringLiteral("CARNO"), QStringLiteral("거래처명")},
                               {QStringLiteral("TEL"), QStringLiteral("전화번호")},
                               {QStringLiteral("SAUPJANO"), QStringLiteral("사업자등록번호")},
                               {QStringLiteral("ADDR"), QStringLiteral("주  소")}},
                              how));
    // A successful export that can open its file shows no message at all.
    EXPECT_TRUE(boxes.shownTexts().isEmpty());

    const SheetContent s = written();
    EXPECT_EQ(s.name, QStringLiteral("거래처"));
    EXPECT_EQ(s.at(1, 4).text, QStringLiteral("거래처리스트"));
    EXPECT_TRUE(s.at(1, 4).isSharedString());
    // One title row, one empty row, one row of column titles and two data rows end on row 5.
    EXPECT_EQ(s.lastRow(), 5);
    const QStringList titles{QStringLiteral("거래처명"), QStringLiteral("전화번호"), QStringLiteral("사업자등록번호"),
                             QStringLiteral("주  소")};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(s.at(3, c).text, titles[c - 1]);
        // Every column of a text-only list gets the text format "@", so a number-like value such
        // as 0012345678 is not read back as a number.
        EXPECT_EQ(s.columnFormats.at(c), QStringLiteral("@"));
        EXPECT_GT(s.widths.at(c), 0);
    }
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(s.at(4 + r, 1).text, QString::fromUtf8(clients[r].name));
        EXPECT_EQ(s.at(4 + r, 2).text, QString::fromUtf8(clients[r].tel));
        const SheetCell &regNo = s.at(4 + r, 3);
        EXPECT_TRUE(regNo.isSharedString());
        EXPECT_EQ(regNo.numberFormat, QStringLiteral("@"));
        EXPECT_EQ(regNo.text, QString::fromUtf8(clients[r].saupja));   // leading zeros kept
    }
    EXPECT_EQ(s.at(4, 4).text, QString::fromUtf8(clients[0].addr));
    EXPECT_FALSE(s.has(5, 4));   // an empty address leaves the cell empty
    // The widest column is the one with the longest Korean text.
    EXPECT_GT(s.widths.at(4), s.widths.at(2));
}

// The cell type comes from the field type. Integer and numeric fields are written as numbers;
// double precision, dates and strings are written as text.
TEST_F(ExcelExportTest, IntegerAndMoneyFieldsAreNumbersEverythingElseText) {
    addRow(1, QStringLiteral("한빛"), QStringLiteral("0012345678"), 1234, 1234.5, 2.5);
    addRow(2, QStringLiteral("대한"), QStringLiteral("9876543210"), -3, 1000000, 0.125);
    addRow(3, QStringLiteral("널값"), QString(), QVariant(), QVariant(), 0);
    Query &q = openList();
    // Moved off the first row before the export, to show that walking the rows does not leave the
    // cursor elsewhere.
    q.setRecNo(1);
    ExcelExport how;
    how.sheetName = QStringLiteral("목록");
    how.title = QStringLiteral("목록 제목");
    ASSERT_TRUE(ExportToExcel(nullptr, q, listColumns(), how));
    EXPECT_EQ(q.recNo(), 1);   // the list stays on its row

    const SheetContent s = written();
    EXPECT_EQ(s.at(3, 3).text, QStringLiteral("수량"));        // cut before "("
    EXPECT_EQ(s.at(3, 4).text, QStringLiteral("청구금액"));

    struct Expect {
        int row, col;
        bool number;
        const char *text;
        const char *format;
    };
    // Amount 1234.5 has a fraction, so it gets "#,##0.##"; 1000000 is whole, so it gets "#,##0"
    // and shows no dangling point.
    const Expect cells[] = {
        {4, 1, false, "한빛", "@"},
        {4, 2, false, "0012345678", "@"},
        {4, 3, true, "1234", "#,##0"},
        {4, 4, true, "1234.5", "#,##0.##"},
        {4, 5, false, "2.5", "@"},                  // floating point: text
        {4, 6, false, "2024-03-05", "@"},
        {4, 7, true, "9000000000", "#,##0"},
        {4, 8, true, "7", "#,##0"},
        {5, 3, true, "-3", "#,##0"},
        {5, 4, true, "1000000", "#,##0"},           // a whole amount shows no decimal point
        {5, 5, false, "0.125", "@"},
        {6, 3, true, "0", "#,##0"},                 // an empty amount shows 0
        {6, 4, true, "0", "#,##0"},
    };
    for (const Expect &e : cells) {
        SCOPED_TRACE(qz::test::cellRef(e.row, e.col).toStdString());
        const SheetCell &c = s.at(e.row, e.col);
        EXPECT_EQ(c.isNumber(), e.number);
        EXPECT_EQ(c.isSharedString(), !e.number);
        if (e.number) EXPECT_DOUBLE_EQ(c.number(), QString::fromLatin1(e.text).toDouble());
        else EXPECT_EQ(c.text, QString::fromUtf8(e.text));
        EXPECT_EQ(c.numberFormat, QString::fromLatin1(e.format));
    }
    EXPECT_FALSE(s.has(6, 2));   // NULL text: empty
    // The column format follows the field type even where a single cell is empty.
    for (int c : {1, 2, 5, 6}) EXPECT_EQ(s.columnFormats.at(c), QStringLiteral("@"));
    for (int c : {3, 4, 7, 8}) EXPECT_EQ(s.columnFormats.at(c), QStringLiteral("#,##0"));
}

TEST_F(ExcelExportTest, TitleColumnAndTitleCutFollowTheList) {
    // One row is enough; each case reopens the same table through openList().
    addRow(1, QStringLiteral("한빛"), QString(), 1, 1, 1);
    const struct {
        int titleColumn;
        bool cut;
        const char *amountTitle;
    } cases[] = {{4, true, "청구금액"}, {5, false, "청구금액(원)"}, {6, true, "청구금액"}, {7, true, "청구금액"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titleColumn);
        // A fresh script for each case, so that written() finds only that case's file among the
        // opened paths.
        Opener::Script fresh(true);
        ExcelExport how;
        how.sheetName = QStringLiteral("제목");
        how.title = QStringLiteral("차량 등록 현황");
        how.titleColumn = c.titleColumn;
        how.cutTitles = c.cut;
        ASSERT_TRUE(ExportToExcel(nullptr, openList(), listColumns(), how));
        const SheetContent s = written();
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(s.at(1, col).text, col == c.titleColumn ? QStringLiteral("차량 등록 현황") : QString()) << col;
        EXPECT_FALSE(s.has(2, 1));
        EXPECT_EQ(s.at(3, 4).text, QString::fromUtf8(c.amountTitle));
    }
}

TEST_F(ExcelExportTest, StatisticsGridVariantWithOwnCellsAndATotalRow) {
    addRow(1, QStringLiteral("한빛"), QString(), 1, 1234.5, 2.5);
    addRow(2, QStringLiteral("대한"), QString(), 0, 100, 3.25);
    // The column kind overrides the field type. ByField with a function computes the cell from the
    // row, Number makes the double RATE a number and Text makes the integer SEQ text. A column
    // with no field name takes its values only from its function.
    std::vector<ExcelColumn> cols = {
        {QStringLiteral("NAME"), QStringLiteral("거래처명")},
        {QStringLiteral("QTY"), QStringLiteral("부가세(V)"), ExcelCells::ByField, QString(),
         [](const Query &q, int row) { return QVariant(q.at(row, QStringLiteral("QTY")).asInt() != 0 ? QStringLiteral("√") : QString()); }},
        {QStringLiteral("AMOUNT"), QStringLiteral("청구금액")},
        {QStringLiteral("RATE"), QStringLiteral("비율"), ExcelCells::Number},
        {QStringLiteral("SEQ"), QStringLiteral("번호"), ExcelCells::Text},
        {QString(), QStringLiteral("총미수금"), ExcelCells::Number, QString(), [](const Query &, int) { return QVariant(); }},
    };
    ExcelExport how;
    how.sheetName = QStringLiteral("배차자료");
    how.title = QStringLiteral("배차리스트");
    how.titleColumn = 7;
    // A fixed format for the whole export; 1234.5 keeps its fraction as a value but is shown with
    // "#,##0".
    how.numberFormat = QStringLiteral("#,##0");
    // One entry per column, written on the row after the data (row 6 here). An empty QVariant
    // leaves the cell empty, an integer becomes a number and a string stays text even when it
    // looks like a number.
    how.totalRow = {QStringLiteral("   합 계 "), QVariant(), qint64(1334), QVariant(), QVariant(), QStringLiteral("5,000")};
    ASSERT_TRUE(ExportToExcel(nullptr, openList(), cols, how));

    const SheetContent s = written();
    EXPECT_EQ(s.at(1, 7).text, QStringLiteral("배차리스트"));
    EXPECT_EQ(s.at(3, 2).text, QStringLiteral("부가세"));
    EXPECT_EQ(s.at(4, 2).text, QStringLiteral("√"));
    EXPECT_FALSE(s.has(5, 2));
    EXPECT_TRUE(s.at(4, 3).isNumber());
    EXPECT_EQ(s.at(4, 3).numberFormat, QStringLiteral("#,##0"));   // fractions too
    EXPECT_DOUBLE_EQ(s.at(4, 3).number(), 1234.5);
    EXPECT_TRUE(s.at(5, 4).isNumber());                             // a float made a number column
    EXPECT_DOUBLE_EQ(s.at(5, 4).number(), 3.25);
    EXPECT_TRUE(s.at(4, 5).isSharedString());                       // an integer made a text column
    EXPECT_EQ(s.at(4, 5).text, QStringLiteral("1"));
    EXPECT_FALSE(s.has(4, 6));

    EXPECT_EQ(s.lastRow(), 6);
    EXPECT_EQ(s.at(6, 1).text, QStringLiteral("   합 계 "));
    EXPECT_TRUE(s.at(6, 3).isNumber());
    EXPECT_DOUBLE_EQ(s.at(6, 3).number(), 1334);
    EXPECT_EQ(s.at(6, 3).numberFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(s.at(6, 6).text, QStringLiteral("5,000"));            // a footer text stays text
    EXPECT_FALSE(s.has(6, 2));
}

TEST_F(ExcelExportTest, AProgressPanelShowsWhileRowsAreWritten) {
    for (int i = 1; i <= 3; ++i) addRow(i, QStringLiteral("행%1").arg(i), QString(), i, i, i);
    QStringList seen;
    // Looks for a visible progress panel among the top-level windows and returns its label text,
    // or an empty string when there is none.
    auto panelText = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<qz::ui::ProgressPanel *>(w); p && p->isVisible()) return p->label()->text();
        return QString();
    };
    ExcelExport how;
    how.sheetName = QStringLiteral("목록");
    ASSERT_TRUE(ExportToExcel(nullptr, openList(),
                              {{QStringLiteral("NAME"), QStringLiteral("상호"), ExcelCells::ByField, QString(),
                                [&](const Query &q, int row) {
                                    // The cell function runs once per row while the file is
                                    // written. This samples the panel at that moment, giving three
                                    // samples for three rows.
                                    seen << panelText();
                                    return QVariant(q.at(row, 1).asText());
                                }}},
                              how));
    EXPECT_EQ(seen, QStringList(3, QStringLiteral("자료를 처리중.  잠시 대기하세요.")));
    // The panel is hidden again once the export returns.
    EXPECT_TRUE(panelText().isEmpty());
}

TEST_F(ExcelExportTest, RefusalsAndErrorsWithTheirMessages) {
    ExcelExport how;
    how.sheetName = QStringLiteral("목록");
    how.title = QStringLiteral("목록");

    // Not searched yet.
    EXPECT_FALSE(ExportToExcel(nullptr, list, listColumns(), how));
    how.notOpenMessage = QStringLiteral("자료를 먼저 검색하세요.");
    EXPECT_FALSE(ExportToExcel(nullptr, list, listColumns(), how));
    // Searched, nothing found.
    EXPECT_FALSE(ExportToExcel(nullptr, openList(), listColumns(), how));
    EXPECT_EQ(boxes.shownTexts(), (QStringList{QStringLiteral("자료를 먼저 호출하세요."), QStringLiteral("자료를 먼저 검색하세요."),
                                               QStringLiteral("등록된 자료가 없습니다.")}));
    EXPECT_TRUE(files().isEmpty());

    // A column the list does not have, and a failure while rows are written: one
    // message, and no file is left behind.
    addRow(1, QStringLiteral("한빛"), QString(), 1, 1, 1);
    // Cleared so the next comparison holds only the two messages from the failing exports.
    boxes.clear();
    auto cols = listColumns();
    cols.push_back({QStringLiteral("NOSUCHFIELD"), QStringLiteral("없는 항목")});
    // A field the list lacks, and a cell function that throws, both end in the same
    // conversion-error message. Neither leaves a file, and nothing is opened.
    EXPECT_FALSE(ExportToExcel(nullptr, openList(), cols, how));
    cols.back() = {QStringLiteral("NAME"), QStringLiteral("깨지는 항목"), ExcelCells::ByField, QString(),
                   [](const Query &, int) -> QVariant { throw std::runtime_error("disk full"); }};
    EXPECT_FALSE(ExportToExcel(nullptr, openList(), cols, how));
    EXPECT_EQ(boxes.shownTexts(), (QStringList{QStringLiteral("자료를 엑셀로 변환 중 오류가 발생하였습니다."),
                                               QStringLiteral("자료를 엑셀로 변환 중 오류가 발생하였습니다.")}));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
}

TEST_F(ExcelExportTest, WithoutASpreadsheetProgramTheUserIsToldWhereTheFileIs) {
    addRow(1, QStringLiteral("한빛"), QString(), 1, 1, 1);
    // Without a spreadsheet program the export still succeeds and keeps the file. The user is told
    // its path instead.
    Opener::Script::setProgramInstalled(false);
    ExcelExport how;
    how.sheetName = QStringLiteral("목록");
    how.title = QStringLiteral("목록");
    EXPECT_TRUE(ExportToExcel(nullptr, openList(), listColumns(), how));
    ASSERT_EQ(files().size(), 1);
    const QString path = QDir(folder()).filePath(files().first());
    EXPECT_EQ(boxes.shownTexts(), QStringList{kNoFile + QDir::toNativeSeparators(path)});
    EXPECT_EQ(SheetFile::read(path).sheet().at(4, 1).text, QStringLiteral("한빛"));
}

// A summary table held in memory, as the performance windows keep theirs.
class YearTable : public ExcelRows {
public:
    // Column indexes start at 0 here, so column 2 is sheet column 3 and column 3 is sheet column
    // 4.
    int rowCount() const override { return 2; }
    int columnCount() const override { return 4; }
    QString title(int col) const override {
        return QStringList{QStringLiteral("성명"), QStringLiteral("구분"), QStringLiteral("1월"), QStringLiteral("이익율(%)")}[col];
    }
    bool isNumber(int col) const override { return col >= 2; }
    // An empty format means the default. "#,0.###" is turned into "#,##0.###", as the checks on
    // sheet column 4 show.
    QString numberFormat(int col) const override { return col == 3 ? QStringLiteral("#,0.###") : QString(); }
    QVariant value(int row, int col) const override {
        if (col == 0) return row == 0 ? QVariant(QStringLiteral("김기사")) : QVariant(QStringLiteral("계"));
        if (col == 1) return QStringLiteral("매출액");
        // The second row's empty value leaves sheet cell (5,3) empty; the whole 1000000.0 gets
        // "#,##0".
        if (col == 2) return row == 0 ? QVariant(1000000.0) : QVariant();
        return 33.333;
    }
};

TEST_F(ExcelExportTest, RowsHeldInMemoryExportTheSameWay) {
    ExcelExport how;
    how.sheetName = QStringLiteral("2024년도 개인별 실적 현황");
    how.title = how.sheetName;
    // The title is placed in column 5 even though the table has only four columns.
    how.titleColumn = 5;
    how.cutTitles = false;
    ASSERT_TRUE(ExportToExcel(nullptr, YearTable(), how));
    const SheetContent s = written();
    EXPECT_EQ(s.name, QStringLiteral("2024년도 개인별 실적 현황"));
    EXPECT_EQ(s.at(1, 5).text, QStringLiteral("2024년도 개인별 실적 현황"));
    EXPECT_EQ(s.at(3, 4).text, QStringLiteral("이익율(%)"));
    EXPECT_DOUBLE_EQ(s.at(4, 3).number(), 1000000);
    EXPECT_EQ(s.at(4, 3).numberFormat, QStringLiteral("#,##0"));
    EXPECT_FALSE(s.has(5, 3));
    EXPECT_EQ(s.at(4, 4).numberFormat, QStringLiteral("#,##0.###"));

    // The same table with no rows is refused with the no-data message, like an empty list.
    class NoRows : public YearTable {
        int rowCount() const override { return 0; }
    };
    EXPECT_FALSE(ExportToExcel(nullptr, NoRows(), how));
    EXPECT_EQ(boxes.shownTexts(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
}

TEST_F(ExcelExportTest, FilesAreNamedAfterTheSheetAndNeverReplaced) {
    // The name comes from the sheet name, with "/" and ":" replaced by "_", followed by "_" and a
    // suffix, and it ends in .xlsx.
    const QString a = NewExcelFile(QStringLiteral("차량/등록:현황"));
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("차량_등록_현황_")));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".xlsx")));
    // Once a file exists at the first name, asking again with the same sheet name gives a
    // different path, so an earlier export is never overwritten.
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_NE(NewExcelFile(QStringLiteral("차량/등록:현황")), a);

    const QString elsewhere = app.file(QStringLiteral("다른 폴더"));
    // Pointing the setting at another folder changes ExcelFolder() to that folder's cleaned path,
    // and the test expects the folder to exist.
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), elsewhere);
    EXPECT_EQ(ExcelFolder(), QDir::cleanPath(elsewhere));
    EXPECT_TRUE(QFileInfo(elsewhere).isDir());
}

// Each program format becomes two sheet formats, one for whole values and one for values with a
// fraction. "#,0.##" gives "#,##0" and "#,##0.##". A fixed "#,##0.00" stays the same for both, and
// an empty format gives the same pair as "#,0.##".
TEST(ExcelNumberFormats, WholeValuesShowNoDanglingPoint) {
    const struct {
        const char *program, *whole, *fraction;
    } cases[] = {
        {"#,0.##", "#,##0", "#,##0.##"},
        {"#,0.###", "#,##0", "#,##0.###"},
        {"#,##0", "#,##0", "#,##0"},
        {"#,0", "#,##0", "#,##0"},
        {"#,##0.00", "#,##0.00", "#,##0.00"},
        {"", "#,##0", "#,##0.##"},
    };
    for (const auto &c : cases) {
        const ExcelNumberFormats f = ExcelNumberFormatsOf(QString::fromLatin1(c.program));
        EXPECT_EQ(f.whole, QString::fromLatin1(c.whole)) << c.program;
        EXPECT_EQ(f.fraction, QString::fromLatin1(c.fraction)) << c.program;
    }
}

} // namespace
