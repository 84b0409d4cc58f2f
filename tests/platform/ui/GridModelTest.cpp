/*
 * Exercises GridModel against a Query over a KitDb table. The fixture declares six typed columns,
 * keys rows by ID and reopens the query through model.refresh. Tests write to or delete from the
 * database, reopen, and then check the shown order, footers, ticks, key look-ups, grouping and
 * styles. Several tests install a message handler that collects the warnings of a
 * QAbstractItemModelTester, so that a break in the item-model contract fails the test instead of
 * only being printed. Members are built in declaration order (db, query, model) and destroyed in
 * reverse, so the model lets go of the query before the query is destroyed.
 */
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/GridModel.h"
#include "KitDb.h"
#include "platform/db/key/StatementKey.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QBrush>
#include <QSignalSpy>

#include <gtest/gtest.h>

using qz::test::KitDb;
using qz::test::KitRow;
using qz::ui::CellStyle;
using qz::ui::ColumnType;
using qz::ui::GridColumn;
using qz::ui::GridModel;

namespace {

// Failures the model tester reports as warnings, collected while it watches.
QStringList g_testerFailures;

// Records only non-debug messages of the qt.modeltest category. The handler does not pass anything
// on to the one it replaced, so every other message is dropped while it is installed.
void collectTesterFailures(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
    if (type != QtDebugMsg && context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
        g_testerFailures.append(msg);
}

// Column indices used throughout: 0 ID (count footer), 1 NAME, 2 AMOUNT (money, sum), 3 QTY (sum),
// 4 WORKDAY (a fixed footer label), 5 FLAG (a tick-type column holding stored values).
class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setColumns({
            GridColumn::integer(QStringLiteral("ID"), QStringLiteral("번호")).count(),
            GridColumn::text(QStringLiteral("NAME"), QStringLiteral("이름"), 120),
            GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("금액")).sum(),
            GridColumn::integer(QStringLiteral("QTY"), QStringLiteral("수량")).sum(),
            GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("일자")).footerLabel(QStringLiteral("합계")),
            GridColumn::tick(QStringLiteral("FLAG"), QStringLiteral("부가세")),
        });
        // With a key field, ticks and rowOfKey follow ID values across reloads;
        // WithoutAKeyAReloadClearsTheTicks shows what a model without one does.
        model.setKeyField(QStringLiteral("ID"));
        // The model is tied to the query before it is opened, so it shows no rows until the first
        // reopen.
        model.setQuery(&query);
    }

    void addRows(std::initializer_list<KitRow> rows) {
        // Writes go only to the database; the model sees them after the next reopen.
        for (const KitRow &r : rows) db.add(r);
    }
    void reopen() {
        // The close and open run inside refresh; the tests show the model comparing the rows
        // before and after, sending no reset for an empty-to-empty reload and keeping ticks by
        // key.
        model.refresh([this] {
            query.close();
            query.open();
        });
    }
    // The id goes through its text form because keys are strings; the result is -1 when no shown
    // row has that key.
    int rowOfId(int id) { return model.rowOfKey(QString::number(id)); }
    QList<int> shownIds() {
        QList<int> ids;
        // A group heading has an empty key, and toInt of an empty string is 0, so headings appear
        // as 0 in the grouped tests.
        for (int r = 0; r < model.rowCount(); ++r) ids.append(model.key(r).toInt());
        return ids;
    }
    QList<int> tickedIds() {
        QList<int> ids;
        // tickedKeys comes in the shown order, so this list does too.
        for (const QString &k : model.tickedKeys()) ids.append(k.toInt());
        return ids;
    }
    // The key index agrees with the rows as shown: every key leads to its row, and
    // every query row to where it is shown.
    void expectIndexMatchesRows(const char *when) {
        // ASSERT inside a void helper returns from the helper only, so the first mismatch stops
        // the walk but not the test.
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.isGroupHeading(r)) continue;   // no record, no key
            // A key must lead back to the row it was read from, and a query row must map back to
            // the same shown row.
            ASSERT_EQ(model.rowOfKey(model.key(r)), r) << when << ": row " << r;
            ASSERT_EQ(model.rowOfQueryRow(model.queryRow(r)), r) << when << ": row " << r;
        }
        QList<int> fromKeys;
        // The ticked keys, mapped to rows, must give exactly tickedRows in the same order.
        for (const QString &k : model.tickedKeys()) fromKeys.append(model.rowOfKey(k));
        EXPECT_EQ(fromKeys, model.tickedRows()) << when;
        for (const int r : model.tickedRows()) EXPECT_TRUE(model.isTicked(r)) << when << ": row " << r;
    }

    KitDb db;
    // Built on db's connection and not opened here; reopen opens it for the first time.
    qz::db::Query query{db.conn(), qz::db::kStatementKey, qz::test::allRowsSql()};
    GridModel model;
};

} // namespace

TEST_F(GridModelTest, PassesTheModelTesterThroughLoadsSortsTicksAndReloads) {
    g_testerFailures.clear();
    // The handler goes in before the tester is built, and the tester's block closes before the
    // handler is restored, so checks made at any point while the tester is alive are collected.
    const QtMessageHandler previous = qInstallMessageHandler(collectTesterFailures);
    {
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setTickColumn(1);
        // The row >= 0 test keeps the rule from reading a record for calls that are not made for a
        // data row.
        model.setStyleRule([this](int row, int) {
            CellStyle s;
            if (row >= 0 && model.field(row, QStringLiteral("AMOUNT")).asMoney() > 0) s.text = Qt::red;
            return s;
        });
        // The third row has a NULL amount, so the rule and the sort both meet a null money value.
        addRows({{1, QStringLiteral("가"), 100}, {2, QStringLiteral("나"), -5}, {3, QStringLiteral("다"), std::nullopt}});
        reopen();
        model.setTicked(0, true);
        model.sort(2, Qt::DescendingOrder);
        model.sort(1, Qt::AscendingOrder);
        db.add({0, QStringLiteral("라"), 7});
        reopen();
        model.tickAll(true);
        // Unticks through setData with CheckStateRole, the path a view's checkbox takes.
        model.setData(model.index(1, 1), int(Qt::Unchecked), Qt::CheckStateRole);
        model.setKeyTicked(QStringLiteral("3"), false);
        // The bounds are given high-to-low on purpose; the range is accepted either way round.
        model.setRangeTicked(2, 0, false);
        model.setRangeTicked(0, 3, true);
        // Column -1 returns to the query's own order.
        model.sort(-1);
        // The filter hides ID 2; it takes effect on the reload that follows.
        model.setRowFilter([](const qz::db::Query &q, int row) { return q.at(row, QStringLiteral("ID")).asInt() != 2; });
        model.reload();
        model.clear();
        reopen();
        // The query going away resets the model as well.
        auto gone = std::make_unique<qz::db::Query>(db.conn(), qz::db::kStatementKey, qz::test::allRowsSql());
        gone->open();
        model.setQuery(gone.get());
        gone.reset();
    }
    qInstallMessageHandler(previous);
    // The joined warnings are printed only when the test fails.
    EXPECT_TRUE(g_testerFailures.isEmpty()) << qPrintable(g_testerFailures.join(u'\n'));
}

// A list without rows read again without rows (a repair with no parts) tells its
// views nothing; rows that come are told in one reset, the views counting none before.
TEST_F(GridModelTest, AReloadFromNoRowsToNoneLeavesTheViewsAlone) {
    g_testerFailures.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectTesterFailures);
    {
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy footers(&model, &GridModel::footersChanged);
        int rowsWhenTold = -1;
        // Records how many rows the model reports just before a reset; 0 means views are told of
        // the new rows from an empty state.
        QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { rowsWhenTold = model.rowCount(); });

        reopen();
        // Two reloads of an empty table: no reset, but a footersChanged for each, hence 2.
        reopen();
        EXPECT_EQ(reset.count(), 0);
        EXPECT_EQ(footers.count(), 2);

        // The fourth field is QTY, so the QTY footer is 2 + 3.
        addRows({{1, QStringLiteral("가"), 100, 2}, {2, QStringLiteral("나"), -5, 3}});
        reopen();
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(rowsWhenTold, 0);
        EXPECT_EQ(shownIds(), (QList<int>{1, 2}));
        // AMOUNT sums 100 + -5 = 95; amountRange gives the smallest and largest amount, -5 and
        // 100.
        EXPECT_EQ(model.footerSum(2), 95);
        EXPECT_EQ(model.footerSum(3), 5);
        EXPECT_EQ(model.amountRange(2), std::make_optional(std::pair<qint64, qint64>(-5, 100)));
        expectIndexMatchesRows("rows come");

        db.remove(1);
        db.remove(2);
        // Going from two rows to none resets once (count 2); a second empty reload adds nothing.
        reopen();
        EXPECT_EQ(reset.count(), 2);
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.footerSum(2), 0);
        reopen();
        EXPECT_EQ(reset.count(), 2);

        // Rows under group headings come the same way.
        model.setGroupField(QStringLiteral("NAME"), [](const QString &value, int rows) {
            return QStringLiteral("[%1] %2").arg(value).arg(rows);
        });
        const int before = int(reset.count());
        addRows({{3, QStringLiteral("다"), 7}, {4, QStringLiteral("라"), 8}});
        rowsWhenTold = -1;
        reopen();
        EXPECT_EQ(reset.count(), before + 1);
        EXPECT_EQ(rowsWhenTold, 0);
        // Two records under two headings give 4 shown rows; dataRowCount counts the records alone.
        EXPECT_EQ(model.rowCount(), 4);
        EXPECT_EQ(model.dataRowCount(), 2);
        // Shown row 1 is the first record and row 3 the second; the headings at rows 0 and 2 take
        // no number.
        EXPECT_EQ(model.headerData(1, Qt::Vertical).toInt(), 1);
        EXPECT_EQ(model.headerData(3, Qt::Vertical).toInt(), 2);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_testerFailures.isEmpty()) << qPrintable(g_testerFailures.join(u'\n'));
}

TEST_F(GridModelTest, ShowsEachTypeAsItsColumnSays) {
    // Row 7 fills every column; row 8 has a NULL amount and the stored date text "-  -"; row 9 has
    // negative numbers and an empty date.
    addRows({{7, QStringLiteral("대한건설"), 1234567, 42, QStringLiteral("2024-03-05"), 1},
             {8, QStringLiteral("삼우"), std::nullopt, 0, QStringLiteral("-  -"), 0},
             {9, QStringLiteral("음수"), -15, -3, QString(), 0}});
    reopen();
    ASSERT_EQ(model.rowCount(), 3);
    auto text = [this](int row, int col) { return model.data(model.index(row, col)).toString(); };
    EXPECT_EQ(text(0, 0), QStringLiteral("7"));
    EXPECT_EQ(text(0, 1), QStringLiteral("대한건설"));
    // Money is shown with thousands separators.
    EXPECT_EQ(text(0, 2), QStringLiteral("1,234,567"));
    EXPECT_EQ(text(0, 3), QStringLiteral("42"));
    EXPECT_EQ(text(0, 4), QStringLiteral("2024-03-05"));
    // The FLAG column shows no text; its value comes only through CheckStateRole.
    EXPECT_EQ(text(0, 5), QString());
    EXPECT_EQ(model.data(model.index(0, 5), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(1, 5), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(text(1, 2), QString()) << "NULL money shows nothing, not 0";
    EXPECT_EQ(text(1, 4), QStringLiteral("-  -")) << "stored date texts show as stored";
    EXPECT_EQ(text(2, 2), QStringLiteral("-15"));

    const auto align = [this](int col) { return model.data(model.index(0, col), Qt::TextAlignmentRole).value<Qt::Alignment>(); };
    EXPECT_TRUE(align(2) & Qt::AlignRight);
    EXPECT_TRUE(align(1) & Qt::AlignLeft);
    EXPECT_TRUE(align(5) & Qt::AlignHCenter);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("금액"));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1) << "row numbers";
    // The flag column here is not the tick column (setTickColumn is never called), so its stored
    // value is shown but cannot be changed.
    EXPECT_FALSE(model.flags(model.index(0, 5)) & Qt::ItemIsUserCheckable) << "a flag column is read-only";
}

TEST_F(GridModelTest, FootersSumTheWholeResult) {
    // Every seventh row has a NULL amount (42 rows). The other amounts total 45,150,000 - 150,000
    // - 6,300,000 = 38,700,000, and QTY totals 45,150 - 45,000 = 150.
    for (int i = 1; i <= 300; ++i) db.add({i, QStringLiteral("행%1").arg(i), (i % 7 == 0) ? std::optional<qint64>() : qint64(i * 1000 - 500), i - 150});
    reopen();
    // The expected sums are rebuilt with the same rule as the inserts, so the footers are checked
    // against every one of the 300 rows.
    qint64 amount = 0, qty = 0;
    for (int i = 1; i <= 300; ++i) {
        if (i % 7 != 0) amount += i * 1000 - 500;
        qty += i - 150;
    }
    EXPECT_EQ(model.footerSum(2), amount);
    EXPECT_EQ(model.footerText(2), qz::db::formatWon(amount));
    EXPECT_EQ(model.footerSum(3), qty);
    EXPECT_EQ(model.footerText(3), QString::number(qty));
    // The count footer counts all 300 rows, including those whose amount is NULL.
    EXPECT_EQ(model.footerText(0), QStringLiteral("300")) << "count footer";
    EXPECT_EQ(model.footerText(4), QStringLiteral("합계"));
    EXPECT_EQ(model.footerText(1), QString());

    // A window writes a footer text of its own (a total from another query).
    QSignalSpy footers(&model, &GridModel::footersChanged);
    // Replacing the label footer emits footersChanged exactly once.
    model.setFooterText(4, QStringLiteral("1,000"));
    EXPECT_EQ(model.footerText(4), QStringLiteral("1,000"));
    EXPECT_EQ(footers.count(), 1);

    // Sums follow a reload and a filter; sorting does not change them.
    db.remove(1);
    reopen();
    // Row 1 held 1 * 1000 - 500 = 500.
    EXPECT_EQ(model.footerSum(2), amount - 500);
    model.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(model.footerSum(2), amount - 500);
    model.setRowFilter([](const qz::db::Query &q, int row) { return q.at(row, QStringLiteral("ID")).asInt() <= 3; });
    model.reload();
    // With ID 1 gone, the filter ID <= 3 leaves IDs 2 and 3: 1500 + 2500, and a count of 2.
    EXPECT_EQ(model.footerSum(2), 1500 + 2500);
    EXPECT_EQ(model.footerText(0), QStringLiteral("2"));
}

TEST_F(GridModelTest, SortsStablyByTypedValue) {
    addRows({{1, QStringLiteral("나"), 100, 1, QStringLiteral("2024-03-05")},
             {2, QStringLiteral("가"), 9, 2, QStringLiteral("2023-12-31")},
             {3, QStringLiteral("B"), -5, 1, QStringLiteral("-  -")},
             {4, QStringLiteral("a"), std::nullopt, 3, QString()},
             {5, QStringLiteral("다"), 10, 1, QStringLiteral("2024-03-05")},
             {6, QStringLiteral("가"), 100, 2, QStringLiteral("2024-01-10")}});
    reopen();

    struct Case {
        int column;
        Qt::SortOrder order;
        QList<int> ids;
    };
    const Case cases[] = {
        // Money by value (not text: "9" < "10" < "100"), NULL first, equal values in query order.
        {2, Qt::AscendingOrder, {4, 3, 2, 5, 1, 6}},
        {2, Qt::DescendingOrder, {1, 6, 5, 2, 3, 4}},
        // Text by its text; Latin before Hangul, upper before lower case.
        {1, Qt::AscendingOrder, {3, 4, 2, 6, 1, 5}},
        // Date texts: empty and the old empty text before every date.
        {4, Qt::AscendingOrder, {4, 3, 2, 6, 1, 5}},
        // Whole numbers; ties keep query order.
        {3, Qt::AscendingOrder, {1, 3, 5, 2, 6, 4}},
        // Back to the query's own order.
        {-1, Qt::AscendingOrder, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case &c : cases) {
        // Sorts are stable on the shown order, so each case first returns to query order to be
        // independent of the one before.
        model.sort(-1);
        model.sort(c.column, c.order);
        EXPECT_EQ(shownIds(), c.ids) << "column " << c.column << " order " << int(c.order);
        EXPECT_EQ(model.sortColumn(), c.column);
    }

    // Stable on the shown order: by name, then by amount keeps names in order within an amount.
    model.sort(-1);
    model.sort(1, Qt::AscendingOrder);
    // Amount order, with the tie at 100 broken by the earlier name sort: 6 ("가") before 1 ("나").
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(shownIds(), (QList<int>{4, 3, 2, 5, 6, 1}));

    // A row the view holds on to stays on its row.
    model.sort(-1);
    // A persistent index taken before the sort must still name id 5's row afterwards.
    const QPersistentModelIndex held = model.index(rowOfId(5), 1);
    model.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(model.key(held.row()), QStringLiteral("5"));

    // A column marked unsortable ignores the request.
    QList<GridColumn> cols = model.columns();
    // sortable is switched off through a copy of the columns that is set back on the model.
    cols[1].sortable = false;
    model.setColumns(cols);
    model.sort(1, Qt::AscendingOrder);
    // The sortColumn is still -1 from the sort(-1) above, so the request was ignored.
    EXPECT_EQ(model.sortColumn(), -1);
}

TEST_F(GridModelTest, TicksStayOnTheirRowsAcrossReloads) {
    model.setTickColumn(1);
    addRows({{10, QStringLiteral("가")}, {20, QStringLiteral("나")}, {30, QStringLiteral("다")}, {40, QStringLiteral("라")}});
    reopen();
    QSignalSpy ticks(&model, &GridModel::ticksChanged);
    model.setTicked(rowOfId(20), true);
    // A tick through setData counts like setTicked; each emits ticksChanged once.
    model.setData(model.index(rowOfId(40), 1), int(Qt::Checked), Qt::CheckStateRole);
    EXPECT_EQ(tickedIds(), (QList<int>{20, 40}));
    EXPECT_EQ(ticks.count(), 2);

    // Rows inserted before them (another PC saved on the same day) shift every row down.
    addRows({{1, QStringLiteral("새1")}, {2, QStringLiteral("새2")}, {25, QStringLiteral("새3")}});
    reopen();
    EXPECT_EQ(tickedIds(), (QList<int>{20, 40}));
    for (const int row : model.tickedRows()) {
        const int id = model.key(row).toInt();
        EXPECT_TRUE(id == 20 || id == 40) << "a tick moved to row " << row << " (id " << id << ")";
        // The tick must show in the tick column's CheckStateRole at the new row, not only in the
        // key list.
        EXPECT_EQ(model.data(model.index(row, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }
    EXPECT_FALSE(model.isTicked(rowOfId(10)));
    EXPECT_FALSE(model.isTicked(rowOfId(25)));

    EXPECT_EQ(rowOfId(1), 0);
    EXPECT_EQ(rowOfId(20), 3) << "found at its new place, not where it was before the reload";

    // Sorting moves the rows, and the ticks with them.
    model.sort(1, Qt::DescendingOrder);
    EXPECT_TRUE(model.isTicked(rowOfId(20)));
    EXPECT_TRUE(model.isTicked(rowOfId(40)));
    EXPECT_EQ(model.key(rowOfId(40)), QStringLiteral("40"));
    // In descending name order, 40 comes before 20.
    EXPECT_EQ(tickedIds(), (QList<int>{40, 20})) << "ticked keys come in the shown order";
    // A tick by key after the sort lands on that key's row.
    model.setKeyTicked(QStringLiteral("25"), true);
    EXPECT_EQ(tickedIds(), (QList<int>{25, 40, 20}));
    EXPECT_TRUE(model.isTicked(rowOfId(25)));
    model.setKeyTicked(QStringLiteral("25"), false);
    // A key that matches no row is ignored; the count stays at the two ticks on 20 and 40.
    model.setKeyTicked(QStringLiteral("999"), true);
    EXPECT_EQ(model.tickedCount(), 2) << "a key not in the list ticks nothing";

    // A ticked row deleted elsewhere loses its tick; the rest stay.
    ticks.clear();
    // Removing a ticked row and reloading drops its tick and emits ticksChanged once.
    db.remove(40);
    reopen();
    EXPECT_EQ(tickedIds(), (QList<int>{20}));
    EXPECT_EQ(model.tickedCount(), 1);
    EXPECT_EQ(ticks.count(), 1);

    model.tickAll(true);
    EXPECT_EQ(model.tickedCount(), model.rowCount());
    model.tickAll(false);
    EXPECT_EQ(model.tickedCount(), 0);
    EXPECT_TRUE(model.tickedKeys().isEmpty());
}

// A model with no key field can only keep ticks by position, so a reload clears them.
TEST_F(GridModelTest, WithoutAKeyAReloadClearsTheTicks) {
    GridModel plain;
    plain.setColumns({GridColumn::text(QStringLiteral("NAME"), QStringLiteral("이름"))});
    plain.setQuery(&query);
    plain.setTickColumn(0);
    addRows({{1, QStringLiteral("가")}, {2, QStringLiteral("나")}});
    plain.refresh([this] { query.open(); });
    plain.setTicked(1, true);
    EXPECT_EQ(plain.tickedCount(), 1);
    // Id 0 goes before the others, so the row ticked at position 1 would now be a different
    // record.
    addRows({{0, QStringLiteral("앞")}});
    plain.refresh([this] { query.open(); });
    EXPECT_EQ(plain.tickedCount(), 0) << "a tick by position would now name another row";
}

TEST_F(GridModelTest, StyleRuleColoursCellsAndFooters) {
    addRows({{1, QStringLiteral("미수"), 5000}, {2, QStringLiteral("영"), 0}, {3, QStringLiteral("음수"), -100}});
    reopen();
    std::vector<int> askedForFooter;
    // The rule is called with FooterRow for footer cells and with a shown row otherwise;
    // askedForFooter proves footers are asked.
    model.setStyleRule([this, &askedForFooter](int row, int column) {
        CellStyle s;
        if (row == GridModel::FooterRow) {
            askedForFooter.push_back(column);
            if (column == 4) {
                s.text = QColor(128, 0, 0);
                s.bold = true;
            }
            return s;
        }
        // Only amounts above zero are red: 5000 is, 0 and -100 are not.
        if (column == 2 && model.cell(row, column).asMoney() > 0) s.text = Qt::red;
        if (column == 1 && row == 2) s.background = Qt::yellow;
        return s;
    });
    auto fg = [this](int row, int col) { return model.data(model.index(row, col), Qt::ForegroundRole); };
    EXPECT_EQ(fg(0, 2).value<QBrush>().color(), QColor(Qt::red));
    // A style that sets no colour leaves the role empty instead of returning a default brush.
    EXPECT_FALSE(fg(1, 2).isValid()) << "zero is not red";
    EXPECT_FALSE(fg(2, 2).isValid()) << "a negative receivable is not red";
    EXPECT_FALSE(fg(0, 1).isValid());
    EXPECT_EQ(model.data(model.index(2, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    // Views ask for several roles at once; the answer is the same.
    QModelRoleData roles[] = {QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::ForegroundRole),
                              QModelRoleData(Qt::BackgroundRole)};
    // multiData fills every role asked for in one call, and the answers must match those from
    // data.
    model.multiData(model.index(0, 2), roles);
    EXPECT_EQ(roles[0].data().toString(), QStringLiteral("5,000"));
    EXPECT_EQ(roles[1].data().value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(roles[2].data().isValid());
    EXPECT_EQ(model.footerStyle(4).text, QColor(128, 0, 0));
    EXPECT_TRUE(model.footerStyle(4).bold);
    EXPECT_FALSE(askedForFooter.empty());

    // A rule that throws draws the cell plainly instead of ending the program.
    model.setStyleRule([](int, int) -> CellStyle { throw qz::db::DbError(QStringLiteral("boom")); });
    EXPECT_FALSE(fg(0, 2).isValid());
}

TEST_F(GridModelTest, ReadsNothingFromAQueryClosedBehindItsBack) {
    addRows({{1, QStringLiteral("가"), 10}, {2, QStringLiteral("나"), 20}});
    reopen();
    // The query is closed without the model knowing, so reads must come back empty instead of
    // using the closed result.
    query.close();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString());
    EXPECT_EQ(model.key(1), QString());
    // field reports the closed query by throwing DbError, unlike data and key.
    EXPECT_THROW(model.field(0, QStringLiteral("NAME")), qz::db::DbError);

    // A reopen that fails leaves the model consistent with what the query holds, and the error passes on.
    EXPECT_THROW(model.refresh([this] {
        // The statement fails on open; refresh must pass the DbError on and leave the model with
        // no rows and zero sums.
        query.setSql(qz::db::kStatementKey, QStringLiteral("select * from no_such_table"));
        query.open();
    }),
                 qz::db::DbError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.footerSum(2), 0);
}

TEST_F(GridModelTest, LocatesRowsAndReadsAnyField) {
    addRows({{1, QStringLiteral("대한건설"), 10}, {2, QStringLiteral("삼우건설"), 20}, {3, QStringLiteral("대한중기"), 30}});
    reopen();
    // Blanks around a key are ignored: " 2 " finds ID 2 at row 1.
    EXPECT_EQ(model.rowOfKey(QStringLiteral(" 2 ")), 1);
    EXPECT_EQ(model.rowOfKey(QStringLiteral("99")), -1);
    const auto contains = [this](const QString &part) {
        return [this, part](int row) { return model.field(row, QStringLiteral("NAME")).asText().contains(part); };
    };
    EXPECT_EQ(model.findRow(contains(QStringLiteral("대한"))), 0);
    // The second argument is the row the search starts from; from row 1 the next match is row 2.
    EXPECT_EQ(model.findRow(contains(QStringLiteral("대한")), 1), 2);
    EXPECT_EQ(model.findRow(contains(QStringLiteral("없음"))), -1);
    // Field names match without regard to case; row 2 was added without a QTY, which reads as 0.
    EXPECT_EQ(model.field(2, QStringLiteral("qty")).asInt(), 0);
    EXPECT_EQ(model.cell(1, 2).asMoney(), 20);
    const qz::ui::RowValues values = model.rowValues(0);
    EXPECT_EQ(values.text(QStringLiteral("name")), QStringLiteral("대한건설"));
    // rowValues gives the stored value as text, not the formatted money "10".
    EXPECT_EQ(values.text(QStringLiteral("AMOUNT")), QStringLiteral("10"));
    EXPECT_EQ(model.columnOf(QStringLiteral("amount")), 2);
    // queryRow and rowOfQueryRow are inverses for a shown record.
    EXPECT_EQ(model.queryRow(model.rowOfQueryRow(2)), 2);
}

TEST_F(GridModelTest, KeyIndexFollowsLoadsSortsFiltersAndReloads) {
    model.setTickColumn(1);
    // Names run 행(60 - id), so name order is the reverse of ID order; amounts are id * 10.
    for (const int id : {30, 10, 50, 20, 40}) db.add({id, QStringLiteral("행%1").arg(60 - id), id * 10});
    reopen();
    expectIndexMatchesRows("first load");
    model.setKeyTicked(QStringLiteral("50"), true);
    model.setKeyTicked(QStringLiteral("20"), true);

    struct Step {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"sorted by name", [&] { model.sort(1, Qt::AscendingOrder); }},
        {"sorted by amount, descending", [&] { model.sort(2, Qt::DescendingOrder); }},
        {"rows inserted before every row, still sorted",
         [&] {
             // IDs 1 and 2 sort before every other ID, and their amounts put them first and last
             // under the descending amount sort still in force.
             db.add({1, QStringLiteral("첫"), 999});
             db.add({2, QStringLiteral("둘"), 5});
             reopen();
         }},
        {"back to the query's order", [&] { model.sort(-1); }},
        {"filtered",
         [&] {
             model.setRowFilter([](const qz::db::Query &q, int row) { return q.at(row, QStringLiteral("ID")).asInt() != 10; });
             model.reload();
         }},
        {"a ticked row deleted elsewhere",
         [&] {
             db.remove(50);
             reopen();
         }},
    };
    for (const Step &step : steps) {
        // Each step runs on the state the previous one left, and after each one the index must
        // match the rows and 20 must stay ticked.
        step.act();
        expectIndexMatchesRows(step.what);
        EXPECT_TRUE(model.isTicked(rowOfId(20))) << step.what;
    }
    EXPECT_EQ(rowOfId(10), -1) << "a row the filter hides has no place";
    EXPECT_EQ(rowOfId(50), -1);
    EXPECT_EQ(tickedIds(), (QList<int>{20}));

    // Nothing is found in a model that shows no rows, nor in a query closed behind its back.
    model.clear();
    EXPECT_EQ(rowOfId(20), -1);
    reopen();
    EXPECT_GE(rowOfId(20), 0);
    query.close();
    EXPECT_EQ(rowOfId(20), -1);
    EXPECT_TRUE(model.tickedRows().isEmpty());
}

TEST_F(GridModelTest, RangesTickWithOneSignalAndSayWhatChanged) {
    model.setTickColumn(1);
    for (int id = 1; id <= 6; ++id) db.add({id, QStringLiteral("행%1").arg(id)});
    reopen();
    model.setTicked(2, true);
    QSignalSpy ticks(&model, &GridModel::ticksChanged);
    // Rows 1 to 4 are IDs 2 to 5; ID 3 was already ticked, so only 2, 4 and 5 are returned, with a
    // single ticksChanged.
    EXPECT_EQ(model.setRangeTicked(4, 1, true), (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}))
        << "either way round; the row ticked before is not reported";
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(tickedIds(), (QList<int>{2, 3, 4, 5}));
    // Row 0 (ID 1) is not ticked, so unticking it changes nothing, returns nothing and emits
    // nothing.
    EXPECT_TRUE(model.setRangeTicked(0, 0, false).isEmpty());
    EXPECT_EQ(ticks.count(), 1) << "nothing changed, nothing said";
    // -5 to 99 is clamped to rows 0 to 5, and the four ticked rows are unticked.
    EXPECT_EQ(model.setRangeTicked(-5, 99, false).size(), 4) << "clamped to the rows there are";
    EXPECT_EQ(model.tickedCount(), 0);
}

// A tick keeps the row as the user saw it: what a delete of the ticked rows claims is
// the version each row was ticked in, whatever a reload the user did not ask for read
// since (the list itself shows the new row). Only a new tick or a search the user asked
// for (takeShownVersions) moves it.
TEST_F(GridModelTest, ATickKeepsTheVersionTheUserTickedTheRowIn) {
    model.setTickColumn(1);
    for (int id = 1; id <= 4; ++id) db.add({id, QStringLiteral("행%1").arg(id)});
    // The statement adds the row-version column for alias k, which is what rowVersion and
    // tickedShownRows read.
    query.setSql(qz::db::kStatementKey,
                 QStringLiteral("select k.*, %1 from kit_rows k order by k.id").arg(qz::db::RowVersionSelect(QStringLiteral("k"))));
    reopen();
    const auto shownVersion = [&](int id) { return model.rowVersion(rowOfId(id)).number; };
    const auto claimed = [&] {
        QMap<int, qint64> claims;
        // tickedShownRows gives each ticked key with the version it is claimed in.
        for (const qz::db::ShownRow &r : model.tickedShownRows()) claims.insert(r.key.toInt(), r.version.number);
        return claims;
    };
    // Writes straight through the connection, as another PC would, without the model knowing.
    const auto otherPc = [&](const QString &sql) { db.conn().executeRaw(qz::db::kStatementKey, sql); };

    struct Case {
        const char *how;
        std::function<void()> tick;
    };
    const Case cases[] = {
        {"its box", [&] { model.setData(model.index(rowOfId(2), 1), int(Qt::Checked), Qt::CheckStateRole); }},
        {"by key (Ctrl+click)", [&] { model.setKeyTicked(QStringLiteral("2"), true); }},
        {"a range (Shift)", [&] { model.setRangeTicked(rowOfId(2), rowOfId(3), true); }},
        {"all", [&] { model.tickAll(true); }},
    };
    // Each way of ticking must record the version shown at the moment of the tick.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        model.tickAll(false);
        c.tick();
        const qint64 seen = shownVersion(2);
        ASSERT_EQ(claimed().value(2), seen);
        otherPc(QStringLiteral("update kit_rows set name='다른 PC' where id=2"));
        // The reload shows the changed row with a new version, yet the tick keeps the old one.
        reopen();
        EXPECT_EQ(model.displayText(rowOfId(2), 1), QStringLiteral("다른 PC")) << "the list shows the row as it is now";
        EXPECT_NE(shownVersion(2), seen);
        EXPECT_EQ(claimed().value(2), seen) << "the delete claims the row as it was ticked";
        EXPECT_TRUE(model.isTicked(rowOfId(2)));
    }

    // Ticking every row leaves a row ticked before as it was ticked; the others take what is shown.
    model.tickAll(false);
    model.setKeyTicked(QStringLiteral("2"), true);
    const qint64 ticked2 = shownVersion(2);
    otherPc(QStringLiteral("update kit_rows set name='또 다른 PC' where id in (2, 4)"));
    reopen();
    // Row 2 keeps its earlier version; 1, 3 and 4 take what is shown now, even though 4 changed
    // since the tick on 2.
    model.tickAll(true);
    EXPECT_EQ(claimed(), (QMap<int, qint64>{{1, shownVersion(1)}, {2, ticked2}, {3, shownVersion(3)}, {4, shownVersion(4)}}));

    // Unticked and ticked again, the row is claimed as it is shown now.
    model.setKeyTicked(QStringLiteral("2"), false);
    // Unticking drops the kept version, so the new tick takes the current one.
    model.setKeyTicked(QStringLiteral("2"), true);
    EXPECT_EQ(claimed().value(2), shownVersion(2));

    // A search the user asked for: every ticked row takes the version shown.
    otherPc(QStringLiteral("update kit_rows set qty=7 where id in (1, 3)"));
    reopen();
    EXPECT_NE(claimed().value(1), shownVersion(1));
    model.takeShownVersions();
    EXPECT_EQ(claimed(), (QMap<int, qint64>{{1, shownVersion(1)}, {2, shownVersion(2)}, {3, shownVersion(3)}, {4, shownVersion(4)}}));
}

TEST_F(GridModelTest, EveryRowTickedIsWalkedBackInOrder) {
    model.setTickColumn(1);
    // Ids in an order unlike the rows, and a sort, so that no walk by position can pass.
    qz::db::Transaction t(db.conn());
    // 3001 is prime and 7919 is not a multiple of it, so the IDs are 3000 distinct values in 1 to
    // 3001; for example, i = 1 gives 7919 - 6002 = 1917, so ID 1918.
    for (int i = 0; i < 3000; ++i) db.add({(i * 7919) % 3001 + 1, QStringLiteral("행%1").arg(i % 97), i});
    t.commit();
    reopen();
    // Names repeat every 97 rows, so this sort has many ties and leaves the shown order far from
    // the query order.
    model.sort(1, Qt::DescendingOrder);
    model.tickAll(true);
    ASSERT_EQ(model.tickedCount(), 3000);
    const QStringList keys = model.tickedKeys();
    const QList<int> rows = model.tickedRows();
    ASSERT_EQ(keys.size(), 3000);
    ASSERT_EQ(rows.size(), 3000);
    for (int i = 0; i < 3000; ++i) {
        // Every row is ticked, so tickedRows must be 0 to 2999 in order, and each key must be the
        // one shown at that row.
        ASSERT_EQ(rows[i], i);
        ASSERT_EQ(keys[i], model.key(i));
        ASSERT_EQ(model.rowOfKey(keys[i]), i);
    }
}

TEST_F(GridModelTest, LetsGoOfAQueryThatGoesAwayFirst) {
    model.setTickColumn(1);
    auto shortLived = std::make_unique<qz::db::Query>(db.conn(), qz::db::kStatementKey, qz::test::allRowsSql());
    addRows({{1, QStringLiteral("가"), 10}, {2, QStringLiteral("나"), 20}});
    model.setQuery(shortLived.get());
    model.refresh([&] { shortLived->open(); });
    ASSERT_EQ(model.rowCount(), 2);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Destroying the query resets the model once and leaves it with no query, no rows and zero
    // sums.
    shortLived.reset();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.query(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.footerSum(2), 0);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString());
    EXPECT_EQ(rowOfId(1), -1);

    // The other way round: a model gone first is not called by the query it showed.
    auto gone = std::make_unique<GridModel>();
    gone->setColumns(model.columns());
    gone->setQuery(&query);
    // The model is destroyed while still tied to query; the reopen below must not reach it.
    gone.reset();
    model.setQuery(&query);
    reopen();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(GridModelTest, GroupsRowsUnderHeadingsThatHoldNoRecord) {
    model.setTickColumn(1);
    addRows({{1, QStringLiteral("나"), 100, 1, QStringLiteral("2024-03-05")},
             {2, QStringLiteral("가"), 20, 2},
             {3, QStringLiteral("나 "), 3, 3},   // the same group: blanks around a value do not count
             {4, QString(), 4, 4},
             {5, QStringLiteral("가"), 5, 5}});
    g_testerFailures.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectTesterFailures);
    // The tester stays alive to the end of the function, so it watches grouping, ticks, sorting
    // and turning grouping off.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setGroupField(QStringLiteral("NAME"), [](const QString &value, int rows) {
        return QStringLiteral("[%1] %2").arg(value).arg(rows);
    });
    reopen();

    // The groups in the order of their values, each record in the query's order under its heading.
    const QList<int> layout = {-1, 4, -1, 2, 5, -1, 1, 3};   // -1: a heading
    ASSERT_EQ(model.rowCount(), layout.size());
    QStringList headings;
    for (int r = 0; r < model.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(model.isGroupHeading(r), layout[r] < 0);
        if (layout[r] >= 0) {
            EXPECT_EQ(model.key(r).toInt(), layout[r]);
            continue;
        }
        headings << model.groupHeadingText(r);
        EXPECT_EQ(model.data(model.index(r, 0)).toString(), model.groupHeadingText(r));
        EXPECT_TRUE(model.data(model.index(r, 2)).toString().isEmpty());
        EXPECT_EQ(model.queryRow(r), -1);
        EXPECT_TRUE(model.key(r).isEmpty());
        EXPECT_TRUE(model.displayText(r, 2).isEmpty());
        // A heading has no query row, so field throws DbError.
        EXPECT_THROW(model.field(r, QStringLiteral("ID")), qz::db::DbError);
        EXPECT_FALSE(model.flags(model.index(r, 1)) & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(model.data(model.index(r, 1), Qt::CheckStateRole).isValid());
        EXPECT_FALSE(model.headerData(r, Qt::Vertical).isValid());
    }
    // The count in each heading is the number of records under it.
    EXPECT_EQ(headings, (QStringList{QStringLiteral("[] 1"), QStringLiteral("[가] 2"), QStringLiteral("[나] 2")}));
    // Row numbers, counts and sums are of the records alone.
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toInt(), 1);
    // Row 7 is the fifth record, and row 4 (ID 5) is the third.
    EXPECT_EQ(model.headerData(7, Qt::Vertical).toInt(), 5);
    EXPECT_EQ(model.dataRowNumber(4), 3);
    EXPECT_EQ(model.dataRowCount(), 5);
    EXPECT_EQ(model.footerText(0), QStringLiteral("5"));
    // 100 + 20 + 3 + 4 + 5 = 132; the headings add nothing.
    EXPECT_EQ(model.footerSum(2), 132);
    expectIndexMatchesRows("grouped");

    // Ticks pass the headings by; a sort orders the records within their groups.
    model.tickAll(true);
    EXPECT_EQ(tickedIds(), (QList<int>{4, 2, 5, 1, 3}));
    // Unticking a heading is ignored; all five records stay ticked.
    model.setTicked(0, false);
    EXPECT_EQ(model.tickedCount(), 5);
    // Rows 0 to 2 are heading, ID 4, heading, so only "4" changes.
    EXPECT_EQ(model.setRangeTicked(0, 2, false), QStringList{QStringLiteral("4")});
    model.sort(2, Qt::AscendingOrder);
    // Amount order within each group: 4; 5 (5) before 2 (20); 3 (3) before 1 (100). The headings
    // appear as 0.
    EXPECT_EQ(shownIds(), (QList<int>{0, 4, 0, 5, 2, 0, 3, 1}));
    expectIndexMatchesRows("sorted");
    model.sort(-1);

    // Off again: the rows as the query has them.
    model.setGroupField(QString());
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(model.dataRowCount(), 5);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_testerFailures.isEmpty()) << qPrintable(g_testerFailures.join(u'\n'));
}

TEST_F(GridModelTest, KeysAreFoundByScanningAsByTheIndex) {
    // A look-up right after a load scans the rows instead of building the index: it must
    // find what the index finds, for number, text and decimal keys alike.
    for (const int id : {30, 10, 50, 20, 40}) db.add({id, id == 20 ? QStringLiteral("행30") : QStringLiteral("행%1").arg(id), id * 10});
    // ID 60 has an empty name and a NULL amount.
    db.add({60, QString(), std::nullopt});
    // Probes cover blanks, a leading zero, a plus sign, an absent number, zero, an empty key, a
    // repeated name, money written as a decimal, and text that is no number.
    const QStringList probes = {QStringLiteral("30"), QStringLiteral(" 50 "), QStringLiteral("030"), QStringLiteral("+30"),
                                QStringLiteral("99"), QStringLiteral("0"), QString(), QStringLiteral("행30"),
                                QStringLiteral("행10"), QStringLiteral("300"), QStringLiteral("300.00"), QStringLiteral("abc")};
    for (const char *key : {"ID", "NAME", "AMOUNT"}) {
        model.setKeyField(QString::fromLatin1(key));
        for (const bool sorted : {false, true}) {
            model.sort(sorted ? 1 : -1, Qt::DescendingOrder);
            // The reopen comes after the sort so that the look-ups run right after a load, before
            // any index is built.
            reopen();
            QList<int> scanned;
            // All scans run before any rowOfKey, because rowOfKey builds the index and the scan
            // would then use it.
            for (const QString &p : probes) scanned.append(model.scanForKey(p));
            for (int r = 0; r < model.rowCount(); ++r) scanned.append(model.scanForKey(model.key(r)));
            QList<int> indexed;
            for (const QString &p : probes) indexed.append(model.rowOfKey(p));
            for (int r = 0; r < model.rowCount(); ++r) indexed.append(model.rowOfKey(model.key(r)));
            // Scan and index must agree on every probe and on each shown key, whatever the answer
            // is.
            EXPECT_EQ(scanned, indexed) << key << (sorted ? ", sorted" : "");
            // Once the index is there the scan uses it.
            EXPECT_EQ(model.scanForKey(model.key(2)), model.rowOfKey(model.key(2))) << key;
        }
    }
    query.close();
    // The query is closed without the model knowing, so the scan finds nothing.
    EXPECT_EQ(model.scanForKey(QStringLiteral("30")), -1) << "nothing is found in a query closed behind its back";
}
