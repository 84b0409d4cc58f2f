// Every list of every window of the window table is the kit's grid. Filled through its own
// query with many rows, it keeps the user's place: read again while the user looks at rows
// further down, the same rows stay in view and the same row current; a double click pressed
// on one row and released over another chooses the row pressed, and leaves it current for
// the handlers that read the current row.

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/WindowTable.h"
#include "support/AppFixture.h"
#include "support/SystemMouse.h"
#include "support/WorkWindows.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using qz::ui::DataGrid;
using qz::ui::MessageBox;

namespace {

constexpr int kRows = 300;

// The fields of the grid's query as the window's own statement gave them (else the grid's
// columns and key), so that what the window reads of a row is there; its key numbered.
QList<qz::db::LocalField> fieldsOf(const DataGrid *grid) {
    const qz::db::Query *q = grid->model()->query();
    QList<qz::db::LocalField> fields;
    const auto add = [&](const QString &name, bool number) {
        for (const auto &f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return;
        if (!name.isEmpty()) fields.append({name, number ? qz::db::LocalType::Integer : qz::db::LocalType::Text});
    };
    if (q->isOpen())
        for (int c = 0; c < q->fieldCount(); ++c) add(q->fieldName(c), q->isExactNumeric(c));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const auto type = grid->model()->column(c).type;
        add(grid->model()->column(c).field, type != qz::ui::ColumnType::Text && type != qz::ui::ColumnType::Date);
    }
    add(grid->model()->keyField(), false);
    add(grid->model()->groupField(), false);
    return fields;
}

// The grid read again through its query, as a window's refresh reads it: `rows` rows whose
// key is their number, every other field empty.
void readAgain(DataGrid *grid, const QList<qz::db::LocalField> &fields, int rows) {
    qz::db::Query *q = grid->model()->query();
    const QString key = grid->model()->keyField();
    grid->reload([&] {
        q->openLocal(fields);
        for (int r = 1; r <= rows; ++r) {
            QVariantList values;
            for (const auto &f : fields)
                values << (f.name.compare(key, Qt::CaseInsensitive) == 0
                               ? (f.type == qz::db::LocalType::Integer ? QVariant(qint64(r)) : QVariant(QString::number(r)))
                               : QVariant());
            q->appendLocal(values);
        }
    });
}

int topRow(const DataGrid *grid) { return grid->view()->rowAt(0); }
int bottomRow(const DataGrid *grid) { return grid->view()->rowAt(grid->view()->viewport()->height() - 1); }

// A cell of the row to click in: a shown column other than the tick boxes, in view sideways.
QPoint cellOf(const DataGrid *grid, int row) {
    const qz::ui::GridView *view = grid->view();
    for (const int c : grid->shownColumns()) {
        if (c == grid->model()->tickColumn() || c < view->frozenColumns()) continue;
        const QRect r = view->visualRect(grid->model()->index(row, c));
        if (r.isValid() && view->viewport()->rect().contains(r.center())) return r.center();
    }
    return {};
}

class EveryListKeepsItsPlace : public ::testing::Test {
protected:
    void SetUp() override {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        app.loginAs(QStringLiteral("BOSS"), QStringLiteral("HI"));
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    // Each window of the table that shows a window, on the screen at a working size; each of
    // its lists in view (each page of its tabs in turn) filled with many rows, then `check`.
    // Returns the lists checked ("window list").
    QStringList everyList(const std::function<void(DataGrid *)> &check) {
        QStringList checked;
        for (const TableWindow &row : TableWindows()) {
            if (row.shows == WindowShows::Nothing) continue;
            QPointer<QWidget> window = MakeTableWindow(row.className);
            if (!window) continue;
            window->resize(1280, 900);
            window->show();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << row.className.toStdString();
            qz::test::settle();
            QSet<DataGrid *> seen;
            const auto look = [&] {
                QCoreApplication::processEvents();
                if (!window) return;
                for (DataGrid *grid : window->findChildren<DataGrid *>()) {
                    const QString name = row.className + u' ' + grid->objectName();
                    // A list whose columns come with its first search (a table of the month's items) has none yet.
                    if (seen.contains(grid) || !grid->isVisible() || !grid->model()->query() || grid->shownColumns().isEmpty()) continue;
                    if (grid->view()->viewport()->height() < 3 * grid->view()->verticalHeader()->defaultSectionSize()) continue;
                    SCOPED_TRACE(name.toStdString());
                    readAgain(grid, fieldsOf(grid), kRows);
                    QCoreApplication::processEvents();
                    // A list that shows some of its rows only (a filter of the window's) is not one to scroll.
                    if (grid->rowCount() < kRows / 2) continue;
                    check(grid);
                    seen.insert(grid);
                    checked << name;
                }
            };
            look();
            for (QTabWidget *tabs : window ? window->findChildren<QTabWidget *>() : QList<QTabWidget *>()) {
                if (!tabs->isVisible()) continue;
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabEnabled(i)) continue;
                    tabs->setCurrentIndex(i);
                    look();
                }
            }
            EXPECT_TRUE(MessageBox::Script::shown().isEmpty())
                << row.className.toStdString() << ": " << MessageBox::Script::shownTexts().join(u'|').toStdString();
            MessageBox::Script::clear();
            delete window.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return checked;
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    const qz::test::WorkWindows windows;
};

} // namespace

// Rows 41 on in view, the current one among them or scrolled away from (above them); the
// list read again: the same rows in view, the same row current.
TEST_F(EveryListKeepsItsPlace, AReadAgainKeepsTheRowsInView) {
    const QStringList checked = everyList([](DataGrid *grid) {
        QScrollBar *down = grid->view()->verticalScrollBar();
        for (const bool scrolledAway : {false, true}) {
            SCOPED_TRACE(scrolledAway ? "the current row above the rows in view" : "the current row in view");
            grid->setCurrentRow(scrolledAway ? 20 : 0);
            grid->view()->scrollTo(grid->model()->index(40, grid->shownColumns().value(0)), QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            ASSERT_EQ(topRow(grid), 40);
            const int scroll = down->value();
            if (!scrolledAway) grid->setCurrentRow((topRow(grid) + bottomRow(grid)) / 2);
            ASSERT_EQ(topRow(grid), 40);
            const int current = grid->currentRow();
            const QString key = grid->currentKey();

            readAgain(grid, fieldsOf(grid), kRows);
            QCoreApplication::processEvents();
            EXPECT_EQ(topRow(grid), 40);
            EXPECT_EQ(down->value(), scroll);
            EXPECT_EQ(grid->currentRow(), current);
            EXPECT_EQ(grid->currentKey(), key);
        }
    });
    EXPECT_GT(checked.size(), 30) << checked.join(u'\n').toStdString();
}

// Pressed a second time on a row, the pointer moved three rows up with the button down (the
// view's drag takes the current row along), released there: the row pressed is chosen and
// current when the window hears of it.
TEST_F(EveryListKeepsItsPlace, ADoubleClickChoosesTheRowPressed) {
    const QStringList checked = everyList([](DataGrid *grid) {
        // The window's own handler would open the row: here the choice is only noted.
        QObject::disconnect(grid, &DataGrid::rowChosen, nullptr, nullptr);
        QList<int> chosen, currentWhenChosen;
        QObject::connect(grid, &DataGrid::rowChosen, grid, [&](int row) {
            chosen << row;
            currentWhenChosen << grid->currentRow();
        });
        const int pressed = (topRow(grid) + bottomRow(grid)) / 2 + 1;
        const int released = pressed - 3;
        ASSERT_GE(released, topRow(grid));
        const QPoint at = cellOf(grid, pressed), over = cellOf(grid, released);
        ASSERT_FALSE(at.isNull() || over.isNull());
        QWidget *viewport = grid->view()->viewport();
        qz::test::SystemMouse mouse;
        mouse.doubleClickPress(viewport, at);
        mouse.move(viewport, (at + over) / 2);
        mouse.move(viewport, over);
        mouse.release(viewport, over);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !chosen.isEmpty(); }, 10000));
        EXPECT_EQ(chosen, QList<int>{pressed});
        EXPECT_EQ(currentWhenChosen, QList<int>{pressed});
        EXPECT_EQ(grid->currentRow(), pressed);
    });
    EXPECT_GT(checked.size(), 30) << checked.join(u'\n').toStdString();
}
