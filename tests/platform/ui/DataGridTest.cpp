#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/MessageBox.h"
#include "KitDb.h"
#include "support/Fits.h"
#include "support/SystemMouse.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using qz::test::KitDb;
using qz::test::KitRow;
using qz::ui::DataGrid;
using qz::ui::GridColumn;
using qz::ui::GridView;

namespace {

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setColumns({
            GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("일자")).footerLabel(QStringLiteral("합계")),
            GridColumn::text(QStringLiteral("NAME"), QStringLiteral("이름"), 120),
            GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("금액")).sum(),
            GridColumn::integer(QStringLiteral("ID"), QStringLiteral("번호")).noSort(),
            GridColumn::tick(QStringLiteral("FLAG"), QStringLiteral("부가세")),
        });
        grid.setKeyField(QStringLiteral("ID"));
        grid.setTickColumn(0);
        grid.setQuery(&query);
        grid.resize(500, 240);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    void reopen() {
        grid.reload([this] {
            query.close();
            query.open();
        });
    }
    QPoint cellCentre(int row, int column) {
        return grid.view()->visualRect(grid.model()->index(row, column)).center();
    }
    QPoint titleCentre(int column) {
        QHeaderView *h = grid.view()->horizontalHeader();
        return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    }
    int currentId() { return grid.currentKey().toInt(); }

    KitDb db;
    qz::db::Query query{db.conn(), qz::db::kStatementKey, qz::test::allRowsSql()};
    DataGrid grid;
};

} // namespace

// Given widths too narrow for what a column shows: its title, the widest amount (its
// sign too), the footer's sum and a date column's date always get room; a fitted column
// gets room for its widest value at each load; the sort mark never hides part of its title.
TEST(DataGridWidths, ColumnsMakeRoomForTitlesAmountsDatesAndFittedValues) {
    KitDb db;
    qz::db::Query query{db.conn(), qz::db::kStatementKey, qz::test::allRowsSql()};
    DataGrid grid;
    grid.setColumns({
        GridColumn::text(QStringLiteral("NAME"), QStringLiteral("부품번호"), 30).fitted(),
        GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("금액"), 40).sum(),
        GridColumn::integer(QStringLiteral("QTY"), QStringLiteral("발생일자/일수/마일리지"), 20),
        GridColumn::text(QStringLiteral("WORKDAY"), QStringLiteral("일자"), 82),
        GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("일"), 20),
    });
    grid.setQuery(&query);
    grid.resize(900, 240);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QHeaderView *header = grid.view()->horizontalHeader();
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(qz::test::titleShowsWhole(header, c)) << c;
    EXPECT_EQ(grid.view()->columnWidth(3), 82) << "a column that has room keeps its width";
    for (const QString &date : {QStringLiteral("2026-12-31"), QStringLiteral("2088-08-08")})
        EXPECT_TRUE(qz::test::cellShowsWhole(grid.view(), 4, date)) << "before the first row: " << date.toStdString();

    db.add({1, QStringLiteral("12345678901234567890"), -9999999999999, 3});
    db.add({2, QStringLiteral("9"), 5, 4});
    db.add({3, QStringLiteral("10"), -9999999999999, 4});
    grid.reload([&] {
        query.close();
        query.open();
    });
    EXPECT_TRUE(qz::test::cellShowsWhole(grid.view(), 0, QStringLiteral("12345678901234567890")));
    EXPECT_TRUE(qz::test::cellShowsWhole(grid.view(), 1, QStringLiteral("-9,999,999,999,999")));
    const QString sum = grid.footerText(1);
    EXPECT_EQ(sum, QStringLiteral("-19,999,999,999,993"));
    EXPECT_LE(grid.fontMetrics().horizontalAdvance(sum), grid.view()->columnWidth(1) - 6) << "the footer's sum shows whole";

    QTest::mouseClick(grid.view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
    ASSERT_EQ(grid.model()->sortColumn(), 2);
    EXPECT_TRUE(qz::test::titleShowsWhole(header, 2)) << "with the sort mark beside it";

    // Grouped under heading rows, the amounts are measured over the records alone.
    db.add({4, QStringLiteral("11"), -99999999999999, 1, QStringLiteral("2024-03-06")});
    grid.setGroupField(QStringLiteral("WORKDAY"));
    grid.reload([&] {
        query.close();
        query.open();
    });
    ASSERT_TRUE(grid.model()->isGroupHeading(0));
    EXPECT_TRUE(qz::test::cellShowsWhole(grid.view(), 1, QStringLiteral("-99,999,999,999,999")));
}

TEST_F(DataGridTest, FooterShowsSumsOfEveryRowNotJustTheVisibleOnes) {
    qint64 total = 0;
    for (int i = 1; i <= 500; ++i) {
        db.add({i, QStringLiteral("거래처%1").arg(i), i * 1100});
        total += i * 1100;
    }
    reopen();
    ASSERT_LT(grid.view()->rowAt(grid.view()->viewport()->height() - 1), 100) << "only a few rows fit the grid";
    EXPECT_TRUE(grid.isFooterVisible());
    EXPECT_EQ(grid.footerText(2), qz::db::formatWon(total));
    EXPECT_EQ(grid.footerText(0), QStringLiteral("합계"));
    EXPECT_EQ(grid.footerText(1), QString());
}

TEST_F(DataGridTest, TitleClickSortsAndShowsTheMarker) {
    db.add({1, QStringLiteral("다"), 300});
    db.add({2, QStringLiteral("가"), 100});
    db.add({3, QStringLiteral("나"), 200});
    reopen();
    QHeaderView *h = grid.view()->horizontalHeader();

    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titleCentre(1));
    EXPECT_EQ(grid.model()->sortColumn(), 1);
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), 1);
    EXPECT_EQ(grid.model()->key(0), QStringLiteral("2"));

    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titleCentre(1));
    EXPECT_EQ(grid.model()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid.model()->key(0), QStringLiteral("1"));

    // A column that is not sortable ignores the click.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titleCentre(3));
    EXPECT_EQ(grid.model()->sortColumn(), 1);

    // A window that sorts by a new statement gets the click instead.
    std::vector<std::pair<int, Qt::SortOrder>> requests;
    grid.model()->setSortHandler([&](int column, Qt::SortOrder order) {
        requests.emplace_back(column, order);
        grid.reload([&] {
            query.close();
            query.setSql(qz::db::kStatementKey, QStringLiteral("select * from kit_rows order by amount desc"));
            query.open();
        });
    });
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titleCentre(2));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, 2);
    EXPECT_EQ(h->sortIndicatorSection(), 2);
    EXPECT_EQ(grid.model()->key(0), QStringLiteral("1")) << "rows in the window's order, not re-sorted in place";

    grid.model()->clearSortMarker();
    EXPECT_FALSE(h->isSortIndicatorShown());
}

TEST_F(DataGridTest, DoubleClickAndEnterChooseTheRow) {
    for (int i = 1; i <= 5; ++i) db.add({i, QStringLiteral("행%1").arg(i)});
    reopen();
    QSignalSpy chosen(&grid, &DataGrid::rowChosen);

    qz::test::doubleClick(grid.view()->viewport(), cellCentre(3, 1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 3);

    grid.view()->setFocus();
    grid.setCurrentRow(1);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    QTest::keyClick(grid.view(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);

    // Nothing to choose in an empty grid.
    chosen.clear();
    for (int i = 1; i <= 5; ++i) db.remove(i);
    reopen();
    QTest::keyClick(grid.view(), Qt::Key_Return);
    qz::test::doubleClick(grid.view()->viewport(), QPoint(20, 20));
    EXPECT_EQ(chosen.count(), 0);
}

// A double click through the window system chooses its row once the button is up again,
// after the grid has handled that release, so that what the choice opens (a modal
// window) never runs inside the grid's handling of a press.
TEST_F(DataGridTest, ADoubleClickChoosesItsRowWhenTheButtonIsUp) {
    for (int i = 1; i <= 6; ++i) db.add({i, QStringLiteral("행%1").arg(i)});
    reopen();
    QList<int> chosen;
    QList<Qt::MouseButtons> heldWhenChosen;
    QObject::connect(&grid, &DataGrid::rowChosen, &grid, [&](int row) {
        chosen << row;
        heldWhenChosen << QGuiApplication::mouseButtons();
    });
    QWidget *viewport = grid.view()->viewport();
    qz::test::SystemMouse mouse;

    mouse.doubleClickPress(viewport, cellCentre(4, 1));
    EXPECT_TRUE(chosen.isEmpty()) << "chosen while the button was still down";
    mouse.release(viewport, cellCentre(4, 1));
    QTRY_COMPARE_WITH_TIMEOUT(chosen.size(), 1, 60000);
    EXPECT_EQ(chosen.value(0), 4);
    EXPECT_EQ(heldWhenChosen.value(0), Qt::NoButton);

    // In the frozen columns alike.
    grid.setFrozenColumns(2);
    QTableView *frozen = grid.view()->frozenView();
    ASSERT_NE(frozen, nullptr);
    const QPoint inFrozen = frozen->visualRect(grid.model()->index(2, 1)).center();
    mouse.doubleClickPress(frozen->viewport(), inFrozen);
    mouse.release(frozen->viewport(), inFrozen);
    QTRY_COMPARE_WITH_TIMEOUT(chosen.size(), 2, 60000);
    EXPECT_EQ(chosen.value(1), 2);
    grid.setFrozenColumns(0);
    QCoreApplication::processEvents();

    // A single click afterwards chooses nothing.
    mouse.click(viewport, cellCentre(1, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen.size(), 2);
}

// A double click pressed on one row and released over another (the button held while the
// pointer moved, which drags the current row along) chooses the row pressed, in either part
// of the grid, and that row is current when the choice is told: handlers open the current row.
TEST_F(DataGridTest, ADoubleClickReleasedOverAnotherRowChoosesTheRowPressed) {
    for (int i = 1; i <= 8; ++i) db.add({i, QStringLiteral("행%1").arg(i)});
    reopen();
    QList<int> chosen, currentWhenChosen;
    QObject::connect(&grid, &DataGrid::rowChosen, &grid, [&](int row) {
        chosen << row;
        currentWhenChosen << grid.currentRow();
    });
    for (const int frozen : {0, 2}) {
        SCOPED_TRACE(frozen ? "in the frozen columns" : "in the table");
        grid.setFrozenColumns(frozen);
        QCoreApplication::processEvents();
        QTableView *view = frozen ? grid.view()->frozenView() : static_cast<QTableView *>(grid.view());
        const auto at = [&](int row) { return view->visualRect(grid.model()->index(row, 1)).center(); };
        chosen.clear();
        currentWhenChosen.clear();
        qz::test::SystemMouse mouse;
        mouse.doubleClickPress(view->viewport(), at(5));
        mouse.move(view->viewport(), at(4));
        mouse.move(view->viewport(), at(2));
        mouse.release(view->viewport(), at(2));
        QTRY_COMPARE_WITH_TIMEOUT(chosen.size(), 1, 60000);
        EXPECT_EQ(chosen.value(0), 5);
        EXPECT_EQ(currentWhenChosen.value(0), 5);
        EXPECT_EQ(currentId(), 6);
    }
    grid.setFrozenColumns(0);
}

TEST_F(DataGridTest, CurrentRowStaysOnItsKeyAcrossReloads) {
    for (const int id : {10, 20, 30, 40}) db.add({id, QStringLiteral("행%1").arg(id)});
    reopen();
    EXPECT_EQ(currentId(), 10) << "a fresh list stands on its first row";
    EXPECT_EQ(query.recNo(), 0);

    grid.setCurrentRow(2);
    EXPECT_EQ(currentId(), 30);
    EXPECT_EQ(query.field(QStringLiteral("ID")).asInt(), 30) << "the query's cursor follows the grid";

    db.add({5, QStringLiteral("앞")});
    db.add({25, QStringLiteral("사이")});
    reopen();
    EXPECT_EQ(currentId(), 30);
    EXPECT_EQ(grid.currentField(QStringLiteral("NAME")).asText(), QStringLiteral("행30"));

    // The current row deleted: the grid stays at the same place.
    const int place = grid.currentRow();
    db.remove(30);
    reopen();
    EXPECT_EQ(grid.currentRow(), place);
    EXPECT_EQ(currentId(), 40);

    EXPECT_TRUE(grid.locateKey(QStringLiteral("5")));
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_FALSE(grid.locateKey(QStringLiteral("999")));
    EXPECT_EQ(grid.currentRow(), 0);

    // A search's reload stands on the first row although the current one is still
    // there, and tells of one move only: to where it lands.
    grid.setCurrentRow(3);
    QSignalSpy moves(&grid, &DataGrid::currentRowChanged);
    grid.reloadFromFirstRow([this] {
        query.close();
        query.open();
    });
    EXPECT_EQ(currentId(), 5);
    EXPECT_EQ(query.field(QStringLiteral("ID")).asInt(), 5);
    for (const QList<QVariant> &move : moves) EXPECT_GE(move.at(0).toInt(), 0) << "no move to no row on the way";
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last().at(0).toInt(), 0);
    // One that finds no rows leaves none current.
    for (const int id : {5, 10, 20, 25, 40}) db.remove(id);
    grid.reloadFromFirstRow([this] {
        query.close();
        query.open();
    });
    EXPECT_EQ(grid.currentRow(), -1);
}

TEST_F(DataGridTest, SpaceOrAClickOnTheBoxTicksTheRow) {
    for (int i = 1; i <= 3; ++i) db.add({i, QStringLiteral("행%1").arg(i)});
    reopen();
    grid.view()->setFocus();
    grid.setCurrentRow(1);
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_EQ(grid.model()->tickedKeys(), QStringList{QStringLiteral("2")});
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_EQ(grid.model()->tickedCount(), 0);

    // A click on the box itself, at the left of the first cell.
    const QRect cell = grid.view()->visualRect(grid.model()->index(2, 0));
    const int box = grid.view()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const QPoint onBox(cell.left() + 3 + box / 2, cell.center().y());
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_EQ(grid.model()->tickedKeys(), QStringList{QStringLiteral("3")});
}

TEST_F(DataGridTest, FrozenColumnsStayWhileTheRestScrolls) {
    for (int i = 1; i <= 20; ++i) db.add({i, QStringLiteral("행%1").arg(i), i});
    reopen();
    grid.setFrozenColumns(2);
    grid.resize(260, 240);
    QApplication::processEvents();
    QTableView *frozen = grid.view()->frozenView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    EXPECT_EQ(frozen->width(), grid.view()->columnWidth(0) + grid.view()->columnWidth(1));

    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(frozen->columnViewportPosition(0), 0) << "frozen columns do not scroll";

    // Rows scroll together, and the frozen part chooses rows like the rest.
    grid.setCurrentRow(19);
    QApplication::processEvents();
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid.view()->verticalScrollBar()->value());
    QSignalSpy chosen(&grid, &DataGrid::rowChosen);
    const QModelIndex i = grid.model()->index(19, 1);
    qz::test::doubleClick(frozen->viewport(), frozen->visualRect(i).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 19);
}

// Scrolled to its end, a list with frozen columns (whose current row keeps the list
// where it is across a reload) keeps its last column clear of the scroll bar down its
// side when rows arrive that bring that scroll bar; scrolled elsewhere, it stays there.
TEST_F(DataGridTest, AListScrolledToItsEndStaysThereWhenItsRowsBringAScrollBar) {
    QScrollBar *across = nullptr;
    for (QScrollBar *b : grid.findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
        if (b->orientation() == Qt::Horizontal) across = b;
    ASSERT_NE(across, nullptr);
    const QHeaderView *header = grid.view()->horizontalHeader();
    const auto lastEnd = [&] { return header->sectionViewportPosition(4) + header->sectionSize(4); };
    grid.setFrozenColumns(2);
    {
        for (const bool atEnd : {true, false}) {
            SCOPED_TRACE(atEnd ? "at the end" : "in the middle");
            db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from kit_rows"));
            db.add({1, QStringLiteral("행1"), 1});
            reopen();
            grid.resize(260, 240);
            QApplication::processEvents();
            ASSERT_FALSE(grid.view()->verticalScrollBar()->isVisible());
            ASSERT_GT(across->maximum(), 20);
            const int middle = across->maximum() / 2;
            across->setValue(atEnd ? across->maximum() : middle);
            QApplication::processEvents();
            for (int i = 2; i <= 40; ++i) db.add({i, QStringLiteral("행%1").arg(i), i});
            reopen();
            QApplication::processEvents();
            ASSERT_TRUE(grid.view()->verticalScrollBar()->isVisible());
            if (atEnd) {
                EXPECT_EQ(lastEnd(), grid.view()->viewport()->width());
                EXPECT_EQ(across->value(), across->maximum());
            } else {
                EXPECT_EQ(across->value(), middle);
            }
            grid.resize(500, 240);
            across->setValue(0);
        }
    }
}

TEST_F(DataGridTest, FrozenColumnsFollowAScrollMadeRightAfterAReload) {
    grid.setFrozenColumns(2);
    QApplication::processEvents();
    for (int i = 1; i <= 40; ++i) db.add({i, QStringLiteral("행%1").arg(i), i});
    // The frozen part learns its new row range only later; it must still end on the same rows.
    reopen();
    grid.setCurrentRow(39);
    QApplication::processEvents();
    QTableView *frozen = grid.view()->frozenView();
    EXPECT_GT(grid.view()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid.view()->verticalScrollBar()->value());
}

TEST_F(DataGridTest, FrozenColumnsKeepTheCurrentRowAcrossAReload) {
    for (int i = 1; i <= 5; ++i) db.add({i, QStringLiteral("행%1").arg(i), i});
    grid.setFrozenColumns(2);
    reopen();
    EXPECT_EQ(grid.currentRow(), 0);
    grid.setCurrentRow(3);
    reopen();
    EXPECT_EQ(currentId(), 4);
    // The current row gone: the row now in its place.
    db.remove(4);
    reopen();
    EXPECT_EQ(currentId(), 5);
}

// A list read again (another window's save, the window's own action) keeps the rows in
// view, the first one shown at the top, while its current row is still there: also when the
// user scrolled away from the current row, which stays where it is. A current row that was in
// view and is pushed out of it is brought back into view; a current row gone leaves the list
// where the row stood.
TEST_F(DataGridTest, AReloadKeepsTheRowsInViewWhileTheCurrentRowIsThere) {
    GridView *view = grid.view();
    const auto topRow = [&] { return view->rowAt(0); };
    const auto bottomRow = [&] { return view->rowAt(view->viewport()->height() - 1); };
    const auto inView = [&](int row) { return row >= topRow() && row <= bottomRow(); };
    const struct {
        const char *what;
        int current;                         // row of the list, from 0; -1: the last one wholly in view
        std::function<void()> meanwhile;     // what changes before the list is read again
        int top;                             // the top row afterwards; -1: the current row is brought into view
        int currentId;                       // afterwards
    } cases[] = {
        {"the same rows", 39, [] {}, 24, 400},
        {"rows added above the current one", 39, [&] {
             db.add({245, QStringLiteral("앞")});
             db.add({255, QStringLiteral("앞")});
         }, 24, 400},
        {"a row above it deleted, one added at the end", 39, [&] {
             db.remove(260);
             db.add({2000, QStringLiteral("뒤")});
         }, 24, 400},
        // Scrolled away with the wheel or the scroll bar: the rows looked at stay.
        {"the current row above the rows in view", 4, [&] { db.add({255, QStringLiteral("앞")}); }, 24, 50},
        {"the current row below the rows in view", 90, [&] { db.remove(260); }, 24, 910},
        {"the current row pushed out of view", -1, [&] {
             for (int id = 251; id <= 255; ++id) db.add({id, QStringLiteral("앞")});
         }, -1, 0},
        {"the current row gone", 39, [&] { db.remove(400); }, -1, 410},
    };
    for (const int frozen : {0, 2}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (frozen ? ", frozen columns" : ""));
            db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from kit_rows"));
            for (int i = 1; i <= 100; ++i) db.add({i * 10, QStringLiteral("행%1").arg(i), i});
            grid.setFrozenColumns(frozen);
            grid.resize(500, 480);
            reopen();
            QApplication::processEvents();
            // Rows 25 on in view; the current row among them, or where the user left it.
            grid.setCurrentRow(c.current >= 0 ? c.current : 0);
            view->verticalScrollBar()->setValue(24);
            QApplication::processEvents();
            ASSERT_EQ(topRow(), 24);
            ASSERT_GT(bottomRow() - topRow(), 16);
            if (c.current < 0) grid.setCurrentRow(bottomRow() - 1);
            ASSERT_EQ(topRow(), 24);
            const int currentId = c.currentId ? c.currentId : grid.currentKey().toInt();
            const bool wasInView = inView(grid.currentRow());

            c.meanwhile();
            reopen();
            QApplication::processEvents();
            EXPECT_EQ(grid.currentKey().toInt(), currentId);
            if (c.top >= 0) {
                EXPECT_EQ(topRow(), c.top);
            }
            if (wasInView) {
                EXPECT_TRUE(inView(grid.currentRow())) << grid.currentRow() << " of " << topRow() << "-" << bottomRow();
            }
            if (frozen) {
                EXPECT_EQ(view->frozenView()->verticalScrollBar()->value(), view->verticalScrollBar()->value());
            }
        }
    }
    grid.setFrozenColumns(0);
}

TEST_F(DataGridTest, ColumnsDraggedByTheirTitlesStayWhereTheyWereDropped) {
    for (int i = 1; i <= 5; ++i) db.add({i, QStringLiteral("행%1").arg(i), i * 1000});
    reopen();
    QHeaderView *h = grid.view()->horizontalHeader();
    EXPECT_FALSE(h->sectionsMovable()) << "off unless the window asks for it";
    grid.setColumnsMovable(true);

    // The amount's title dragged onto the first title.
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, titleCentre(2));
    QTest::mouseMove(h->viewport(), titleCentre(1));
    QTest::mouseMove(h->viewport(), titleCentre(0) - QPoint(10, 0));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, titleCentre(0) - QPoint(10, 0));
    EXPECT_EQ(grid.shownColumns(), (QList<int>{2, 0, 1, 3, 4}));
    EXPECT_EQ(grid.model()->sortColumn(), -1) << "a drag is not a title click";
    EXPECT_EQ(grid.footerText(2), qz::db::formatWon(15000)) << "the footer moves with its column";

    // A reload keeps the order; hidden columns are not among the shown ones.
    reopen();
    grid.setColumnHidden(1, true);
    EXPECT_EQ(grid.shownColumns(), (QList<int>{2, 0, 3, 4}));
    grid.setColumnHidden(1, false);

    // Frozen columns take their places back and keep them.
    grid.setFrozenColumns(2);
    EXPECT_EQ(grid.shownColumns(), (QList<int>{0, 1, 2, 3, 4}));
    struct Move {
        int from, to;
        QList<int> after;
    };
    const Move moves[] = {
        {3, 0, {0, 1, 2, 3, 4}},   // in among the frozen ones: refused
        {1, 4, {0, 1, 2, 3, 4}},   // a frozen one out: refused
        {0, 1, {0, 1, 2, 3, 4}},   // frozen ones among themselves: refused
        {4, 2, {0, 1, 4, 2, 3}},   // behind them: fine
    };
    for (const Move &m : moves) {
        h->moveSection(m.from, m.to);
        EXPECT_EQ(grid.shownColumns(), m.after) << m.from << " -> " << m.to;
    }
    EXPECT_EQ(grid.view()->frozenView()->columnViewportPosition(0), 0);

    // New columns start in their own order.
    grid.setFrozenColumns(0);
    grid.setColumns(grid.model()->columns());
    EXPECT_EQ(grid.shownColumns(), (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(DataGridTest, FindDialogMovesToTheNextRowThatHoldsTheText) {
    qz::ui::MessageBox::Script script;
    const char16_t *names[] = {u"가나", u"대한건설", u"삼우", u"대한중기", u"한빛(대한)", u"Daehan"};
    for (int i = 0; i < 6; ++i) db.add({i + 1, QString::fromUtf16(names[i]), (i + 1) * 1000});
    reopen();
    grid.view()->setFocus();

    // Off unless the window asks for it.
    QTest::keyClick(grid.view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(grid.findDialog(), nullptr);

    grid.setFindEnabled(true);
    QTest::keyClick(grid.view(), Qt::Key_F, Qt::ControlModifier);
    qz::ui::GridFindDialog *find = grid.findDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->columnBox()->itemText(0), qz::ui::GridFindDialog::allColumnsText());
    EXPECT_EQ(find->columnBox()->findText(QStringLiteral("부가세")), -1) << "a flag column shows no text to find";

    find->textEdit()->setFocus();
    qz::test::typeText(find->textEdit(), QStringLiteral("대한"));
    const auto findNext = [&] { QTest::mouseClick(find->findButton(), Qt::LeftButton); };
    findNext();
    EXPECT_EQ(currentId(), 2);
    QTest::keyClick(find->textEdit(), Qt::Key_Return);
    EXPECT_EQ(currentId(), 4);
    QTest::keyClick(grid.view(), Qt::Key_F3);
    EXPECT_EQ(currentId(), 5) << "F3 in the grid finds the next one again";
    findNext();
    EXPECT_EQ(currentId(), 5) << "nothing after the last: the row stays";
    EXPECT_EQ(script.takeShown().value(0).text, qz::ui::GridFindDialog::notFoundMessage());

    find->upButton()->setChecked(true);
    findNext();
    EXPECT_EQ(currentId(), 4);

    // One column only, any letter case; the amount as shown.
    find->downButton()->setChecked(true);
    grid.setCurrentRow(0);
    find->textEdit()->setText(QStringLiteral("daeHAN"));
    findNext();
    EXPECT_EQ(currentId(), 6);
    find->columnBox()->setCurrentIndex(find->columnBox()->findText(QStringLiteral("금액")));
    find->textEdit()->setText(QStringLiteral("3,000"));
    grid.setCurrentRow(0);
    findNext();
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(grid.view()->currentIndex().column(), 2) << "the found cell becomes current";

    // A hidden column is not searched; the shown order is followed.
    EXPECT_EQ(grid.findNext(QStringLiteral("대한"), -1, true), 3);
    grid.setColumnHidden(1, true);
    grid.setCurrentRow(0);
    EXPECT_EQ(grid.findNext(QStringLiteral("대한"), -1, true), -1);
    grid.setColumnHidden(1, false);
    grid.model()->sort(2, Qt::DescendingOrder);
    grid.setCurrentRow(0);
    EXPECT_EQ(grid.findNext(QStringLiteral("대한"), 1, true), 1);
    EXPECT_EQ(currentId(), 5);
    EXPECT_EQ(script.unscriptedQuestions(), 0);
}

TEST_F(DataGridTest, ShiftAndCtrlClicksTickRowsBesideTheBoxes) {
    for (int i = 1; i <= 10; ++i) db.add({i, QStringLiteral("행%1").arg(i)});
    reopen();
    QWidget *rows = grid.view()->viewport();
    const auto ticked = [this] {
        QList<int> ids;
        for (const QString &k : grid.model()->tickedKeys()) ids.append(k.toInt());
        return ids;
    };

    // Ctrl+click ticks one row and unticks it again; the row becomes current.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, cellCentre(2, 1));
    EXPECT_EQ(ticked(), QList<int>{3});
    EXPECT_EQ(currentId(), 3);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, cellCentre(2, 1));
    EXPECT_TRUE(ticked().isEmpty());
    // On the box itself it still toggles once, not twice.
    const QRect cell = grid.view()->visualRect(grid.model()->index(7, 0));
    const int box = grid.view()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, QPoint(cell.left() + 3 + box / 2, cell.center().y()));
    EXPECT_EQ(ticked(), QList<int>{8});

    // A plain click ticks nothing; Shift+click ticks from there to the clicked row.
    QTest::mouseClick(rows, Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_EQ(ticked(), QList<int>{8});
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, cellCentre(4, 1));
    EXPECT_EQ(ticked(), (QList<int>{2, 3, 4, 5, 8}));
    EXPECT_EQ(currentId(), 5);
    // Shift+click nearer the start: the rows the range no longer reaches lose their ticks.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, cellCentre(2, 1));
    EXPECT_EQ(ticked(), (QList<int>{2, 3, 8}));

    // Shift with the arrow keys, across a row ticked before: that one keeps its tick.
    grid.view()->setFocus();
    grid.setCurrentRow(5);
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), (QList<int>{2, 3, 6, 7, 8, 9}));
    EXPECT_EQ(currentId(), 9);
    QTest::keyClick(grid.view(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(grid.view(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(grid.view(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), (QList<int>{2, 3, 6, 8}));
    // A plain move starts a new range; the old one's ticks stay.
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QTest::keyClick(grid.view(), Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), (QList<int>{2, 3, 6, 7, 8, 9, 10}));

    // The frozen columns take the same clicks.
    grid.model()->tickAll(false);
    grid.setFrozenColumns(2);
    QApplication::processEvents();
    QTableView *frozen = grid.view()->frozenView();
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(grid.model()->index(0, 1)).center());
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::ShiftModifier, frozen->visualRect(grid.model()->index(2, 1)).center());
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::ControlModifier, frozen->visualRect(grid.model()->index(5, 1)).center());
    EXPECT_EQ(ticked(), (QList<int>{1, 2, 3, 6}));

    // A grid without ticks leaves Ctrl and Shift clicks to the table.
    grid.setTickColumn(-1);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, cellCentre(4, 3));
    EXPECT_EQ(grid.model()->tickedCount(), 0);
}

TEST_F(DataGridTest, LetsGoOfAQueryDestroyedFirst) {
    auto own = std::make_unique<qz::db::Query>(db.conn(), qz::db::kStatementKey, qz::test::allRowsSql());
    for (int i = 1; i <= 3; ++i) db.add({i, QStringLiteral("행%1").arg(i), i});
    grid.setQuery(own.get());
    grid.reload([&] { own->open(); });
    grid.setCurrentRow(2);
    ASSERT_EQ(grid.rowCount(), 3);
    own.reset();   // as a window's member query goes before its child widgets
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_EQ(grid.footerText(2), QStringLiteral("0"));
    EXPECT_FALSE(grid.grab().isNull()) << "paints without reading the rows that went away";
}

TEST_F(DataGridTest, HeadersFollowTheirContentsAcrossReloads) {
    // The measures of titles and row numbers are kept between reloads: a wider row
    // number or a taller title must still be measured anew.
    grid.setRowNumbersVisible(true);
    for (int i = 1; i <= 9; ++i) db.add({i, QStringLiteral("거래처%1").arg(i), i});
    reopen();
    QHeaderView *rows = grid.view()->verticalHeader();
    const int narrow = rows->sizeHint().width();
    // Each kept measure is Qt's own for the row numbers shown.
    const auto qtsOwn = [&] {
        QHeaderView fresh(Qt::Vertical);
        fresh.setModel(grid.model());
        fresh.setFont(rows->font());
        return fresh.sizeHint();
    };
    EXPECT_EQ(rows->sizeHint(), qtsOwn());
    for (int i = 10; i <= 10000; ++i) db.add({i, QStringLiteral("거래처%1").arg(i), i});
    reopen();
    EXPECT_GT(rows->sizeHint().width(), narrow) << "five-digit row numbers need a wider column";
    EXPECT_EQ(rows->sizeHint(), qtsOwn());
    QFont larger = rows->font();
    larger.setPointSize(larger.pointSize() * 2);
    rows->setFont(larger);
    reopen();
    EXPECT_EQ(rows->sizeHint(), qtsOwn()) << "a larger font measured anew";
    for (int i = 10; i <= 10000; ++i) db.remove(i);
    reopen();
    EXPECT_EQ(rows->sizeHint(), qtsOwn()) << "back to nine rows";
    rows->setFont(grid.view()->font());
    reopen();
    EXPECT_EQ(rows->sizeHint().width(), narrow);

    QHeaderView *titles = grid.view()->horizontalHeader();
    const int oneLine = titles->sizeHint().height();
    grid.setColumns({GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("일자\n(작업)")),
                     GridColumn::text(QStringLiteral("NAME"), QStringLiteral("이름"), 120)});
    reopen();
    EXPECT_GT(titles->sizeHint().height(), oneLine) << "a title of two lines needs a taller header";
}

namespace {

// Counts how often the titles are measured.
class MeasureCount : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override {
        if (type == CT_HeaderSection) ++measured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable int measured = 0;
};

} // namespace

TEST_F(DataGridTest, ReloadsMeasureNoTitleAgain) {
    // The columns are fitted to their titles after every load; the same titles under
    // the same font and look are measured once, a new title or font anew.
    for (int i = 1; i <= 5; ++i) db.add({i, QStringLiteral("거래처%1").arg(i), i * 1000});
    QHeaderView *titles = grid.view()->horizontalHeader();
    auto *count = new MeasureCount;
    count->setParent(&grid);
    titles->setStyle(count);
    reopen();
    const int first = count->measured;
    reopen();
    reopen();
    EXPECT_EQ(count->measured, first) << "the same titles measured again by a reload";

    // A longer title and a larger font still make their columns wide enough.
    grid.setColumns({GridColumn::date(QStringLiteral("WORKDAY"), QStringLiteral("일자")),
                     GridColumn::text(QStringLiteral("NAME"), QStringLiteral("아주 긴 거래처의 이름을 보이는 칸"), 30)});
    reopen();
    EXPECT_GE(titles->sectionSize(1), qz::ui::TitleWidth(titles, 1));
    const int before = titles->sectionSize(1);
    QFont larger = titles->font();
    larger.setPointSize(larger.pointSize() * 2);
    titles->setFont(larger);
    reopen();
    EXPECT_GT(titles->sectionSize(1), before) << "a larger font needs a wider column";
    QHeaderView fresh(Qt::Horizontal);
    fresh.setModel(grid.model());
    fresh.setFont(larger);
    fresh.setHighlightSections(titles->highlightSections());
    EXPECT_EQ(qz::ui::TitleWidth(titles, 1), qz::ui::TitleWidth(&fresh, 1)) << "kept measure as a fresh one";
}

TEST_F(DataGridTest, GroupHeadingsSpanTheRowAndChooseNothing) {
    for (int i = 1; i <= 4; ++i) db.add({i, i % 2 ? QStringLiteral("홀수") : QStringLiteral("짝수")});
    grid.setGroupField(QStringLiteral("NAME"));
    reopen();
    ASSERT_EQ(grid.rowCount(), 6);
    QSignalSpy chosen(&grid, &DataGrid::rowChosen);
    for (int r = 0; r < grid.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const bool heading = grid.model()->isGroupHeading(r);
        EXPECT_EQ(heading, r == 0 || r == 3);
        EXPECT_EQ(grid.view()->columnSpan(r, 0), heading ? grid.model()->columnCount() : 1);
    }
    EXPECT_EQ(grid.model()->groupHeadingText(0), QStringLiteral("짝수"));
    EXPECT_EQ(grid.model()->groupHeadingText(3), QStringLiteral("홀수"));

    // A double click or Enter on a heading chooses nothing; on a record, that record.
    qz::test::doubleClick(grid.view()->viewport(), cellCentre(3, 1));
    grid.view()->setFocus();
    grid.setCurrentRow(0);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    grid.setCurrentRow(1);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(grid.currentKey(), QStringLiteral("2"));

    // The spans follow a reload that adds a group.
    db.add({5, QStringLiteral("가운데")});
    reopen();
    ASSERT_EQ(grid.rowCount(), 8);
    EXPECT_EQ(grid.view()->columnSpan(0, 0), grid.model()->columnCount());
    EXPECT_EQ(grid.view()->columnSpan(2, 0), grid.model()->columnCount());
    EXPECT_EQ(grid.view()->columnSpan(1, 0), 1);
}
