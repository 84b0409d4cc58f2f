#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "KitDb.h"
#include "support/Typing.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using qz::test::KitDb;
using qz::test::KitRow;
using qz::ui::DataGrid;
using qz::ui::GridColumn;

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
    qz::db::Query query{db.conn(), qz::test::allRowsSql()};
    DataGrid grid;
};

} // namespace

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
            query.setSql(QStringLiteral("select * from kit_rows order by amount desc"));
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
