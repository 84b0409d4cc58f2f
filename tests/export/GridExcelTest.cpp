/*
 * Checks that exporting a DataGrid writes what the grid shows: its row order, its shown columns in
 * header order, and numbers as number cells. Each test makes a table in a TempDb and fills it
 * through addRows. It binds a Query to a DataGrid with declared columns and reloads the grid.
 * exported then writes the grid to an .xlsx file and parses the sheet back. Sheet cells are
 * addressed from 1: row 3 holds the column titles and records start at row 4.
 */
#include "export/GridExcel.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "support/SheetFile.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qz::ui::GridColumn;

namespace {

// One record for addRows: id binds to :i, the UTF-16 name to :n and amount to :a as money. An
// amount of 1500 reads back from the sheet as the number 1500.
struct ListRow {
    int id;
    const char16_t *name;
    qint64 amount;
};

// The rows through `insert`, which takes :i, :n and :a.
void addRows(qz::test::TempDb &db, const QString &insert, std::initializer_list<ListRow> rows) {
    for (const ListRow &r : rows) {
        // A fresh Query is made for each row, so every insert binds and executes on its own.
        qz::db::Query q(db.conn(), qz::db::kStatementKey, insert);
        q.bindInt(QStringLiteral("i"), r.id).bind(QStringLiteral("n"), QString::fromUtf16(r.name)).bindMoney(QStringLiteral("a"), r.amount);
        q.exec();
    }
}

// The grid's export as it is written to a file and read back.
qz::test::SheetContent exported(const qz::ui::DataGrid &grid) {
    // The temporary directory is deleted with dir when the function returns, so the sheet is
    // parsed before the return.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.xlsx"));
    ExcelExport how;
    how.sheetName = QStringLiteral("목록");
    how.title = QStringLiteral("목록");
    // The export rows come from the grid itself, not from the query, which is why sorting, moving
    // and hiding columns in the grid change the file.
    WriteExcelList(file, *ExcelRowsOfGrid(grid), how);
    return qz::test::SheetFile::read(file).sheet();
}

} // namespace

// The export of a grid writes what the user sees: the grid's order, its shown
// columns, numbers as numbers.
TEST(GridExcel, WritesTheRowsAndColumnsAsTheGridShowsThem) {
    qz::test::TempDb db;
    // SECRET becomes a hidden grid column and FLAG a tick column; every row gets flag 1 and secret
    // 'x'.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table kit_list (id integer, name varchar(20), amount numeric(15,2), "
                                        "flag smallint, secret varchar(10))"));
    addRows(db, QStringLiteral("insert into kit_list values (:i, :n, :a, 1, 'x')"),
            {{1, u"나중", 1500}, {2, u"가장", -20}, {3, u"다음", 300000}});
    // The query orders by id (1, 2, 3), so any other order in the sheet can only come from the
    // grid's own sort.
    qz::db::Query list(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from kit_list order by id"));
    qz::ui::DataGrid grid;
    grid.setColumns({GridColumn::integer(QStringLiteral("ID"), QStringLiteral("번호")),
                     GridColumn::text(QStringLiteral("NAME"), QStringLiteral("이름(상호)")),
                     GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("금액")).sum(),
                     GridColumn::tick(QStringLiteral("FLAG"), QStringLiteral("부가세")),
                     GridColumn::text(QStringLiteral("SECRET"), QStringLiteral("암호")).hide()});
    grid.setQuery(&list);
    grid.reload([&] { list.open(); });
    // Sorting model column 1 (NAME) ascending gives 가장 (id 2), 나중 (id 1), 다음 (id 3), which differs
    // from the id order.
    grid.model()->sort(1, Qt::AscendingOrder);
    grid.view()->horizontalHeader()->moveSection(2, 0);   // the user dragged 금액 to the front

    const qz::test::SheetContent sheet = exported(grid);

    // After the move the money column comes first, then ID, NAME and FLAG. The NAME title is
    // expected without the bracketed part of its grid title.
    const QStringList titles = {QStringLiteral("금액"), QStringLiteral("번호"), QStringLiteral("이름"), QStringLiteral("부가세")};
    for (int c = 0; c < titles.size(); ++c) EXPECT_EQ(sheet.at(3, c + 1).text, titles[c]);
    EXPECT_FALSE(sheet.has(3, 5)) << "a hidden column is not exported";
    const QStringList names = {QStringLiteral("가장"), QStringLiteral("나중"), QStringLiteral("다음")};
    // The amounts follow the sorted names: 가장 -20, 나중 1500, 다음 300000.
    const double amounts[] = {-20, 1500, 300000};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(sheet.at(4 + r, 3).text, names[r]);
        EXPECT_TRUE(sheet.at(4 + r, 1).isNumber());
        EXPECT_EQ(sheet.at(4 + r, 1).number(), amounts[r]);
        EXPECT_EQ(sheet.at(4 + r, 4).number(), 1);
    }
}

// A grid that groups its rows under headings writes its records alone, in the grouped order.
TEST(GridExcel, AGroupedGridWritesItsRecordsWithoutTheHeadings) {
    qz::test::TempDb db;
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table kit_list (id integer, name varchar(20), amount numeric(15,2))"));
    addRows(db, QStringLiteral("insert into kit_list values (:i, :n, :a)"), {{1, u"나", 10}, {2, u"가", 20}, {3, u"나", 30}});
    qz::db::Query list(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from kit_list order by id"));
    qz::ui::DataGrid grid;
    grid.setColumns({GridColumn::integer(QStringLiteral("ID"), QStringLiteral("번호")),
                     GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("금액"))});
    grid.setQuery(&list);
    // NAME is grouped on even though it is not a shown column: heading 가 holds id 2, and heading 나
    // holds ids 1 and 3.
    grid.setGroupField(QStringLiteral("NAME"));
    grid.reload([&] { list.open(); });
    // Five grid rows are three records plus two heading rows.
    ASSERT_EQ(grid.rowCount(), 5);

    const qz::test::SheetContent sheet = exported(grid);
    const double ids[] = {2, 1, 3}, amounts[] = {20, 10, 30};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(sheet.at(4 + r, 1).number(), ids[r]);
        EXPECT_EQ(sheet.at(4 + r, 2).number(), amounts[r]);
    }
    // The last row is 6, which is title row 3 plus three records, so no heading row reaches the
    // sheet.
    EXPECT_EQ(sheet.lastRow(), 6);
}
