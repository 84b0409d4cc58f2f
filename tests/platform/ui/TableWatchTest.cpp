#include "platform/db/Query.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "KitDb.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"
#include "support/Typing.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using qz::test::KitDb;
using qz::test::KitRow;
using qz::test::settle;
using qz::ui::GridColumn;
using qz::ui::MessageBox;
using qz::ui::TableWatch;

namespace {

// A window that lists the scratch table, as the program's list windows do.
class ListWindow : public QWidget {
public:
    explicit ListWindow(qz::db::Connection &conn) : rows(conn) {
        grid = new qz::ui::DataGrid(this);
        grid->setColumns({GridColumn::text(QStringLiteral("NAME"), QStringLiteral("이름"), 100)});
        grid->setKeyField(QStringLiteral("ID"));
        grid->setQuery(&rows);
        (new QVBoxLayout(this))->addWidget(grid);
        watch = new TableWatch(this, {QStringLiteral("kit_rows")}, [this] {
            ++refreshes;
            if (failNext) {
                failNext = false;
                throw std::runtime_error("refresh failed");
            }
            if (failGuarded) {
                // The window's search says its failures itself, as the program's do.
                failGuarded = false;
                qz::ui::guarded(this, QString(), [] { throw std::runtime_error("search failed"); });
                return;
            }
            search();
        });
        watch->searchOnFirstShow([this] {
            ++firstSearches;
            search();
        });
        resize(300, 300);
    }
    void search() {
        grid->reload([this] {
            rows.close();
            rows.setSql(qz::db::kStatementKey, qz::test::allRowsSql());
            rows.open();
        });
    }
    QStringList names() const {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->model()->field(r, QStringLiteral("NAME")).asText();
        return out;
    }
    QString current() const { return grid->currentKey(); }

    qz::db::Query rows;
    qz::ui::DataGrid *grid = nullptr;
    TableWatch *watch = nullptr;
    int refreshes = 0;
    int firstSearches = 0;
    bool failNext = false;
    bool failGuarded = false;
};

// A window that only counts its refreshes.
class CountingWindow : public QWidget {
public:
    explicit CountingWindow(const QString &table) {
        watch = new TableWatch(this, QStringList{table}, [this] { ++refreshes; });
        resize(100, 100);
    }
    TableWatch *watch = nullptr;
    int refreshes = 0;
};

class TableWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.conn().setReportsChanges(true);
        qz::ui::Guarded::setSharedConnection(&db.conn());
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table other_rows (id integer)"));
        db.add({.id = 10, .name = QStringLiteral("가")});
        db.add({.id = 20, .name = QStringLiteral("나")});
    }
    void TearDown() override { qz::ui::Guarded::setSharedConnection(nullptr); }
    // What another window of the program saves.
    void saveElsewhere(int id, const QString &name) { db.add({.id = id, .name = name}); }

    KitDb db;
    MessageBox::Script script;
};

} // namespace

TEST_F(TableWatchTest, TheFirstShowSearchesOnceAndAChangeElsewhereShowsWithTheCurrentRowKept) {
    ListWindow w(db.conn());
    saveElsewhere(5, QStringLiteral("before the first show"));
    w.show();
    EXPECT_EQ(w.firstSearches, 1);
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("before the first show"), QStringLiteral("가"), QStringLiteral("나")}));
    settle();
    EXPECT_EQ(w.refreshes, 0);   // the first search read it already
    w.grid->locateKey(QStringLiteral("20"));

    saveElsewhere(1, QStringLiteral("다"));
    EXPECT_EQ(w.names().size(), 3);   // not from inside the commit
    settle();
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.names().size(), 4);
    EXPECT_EQ(w.current(), QStringLiteral("20"));
    w.hide();
    w.show();   // shown again with nothing new: no search
    EXPECT_EQ(w.firstSearches, 1);
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
}

TEST_F(TableWatchTest, ManyCommitsRefreshOnceAndOtherTablesOrARollbackNotAtAll) {
    ListWindow w(db.conn());
    w.show();
    const struct {
        const char *what;
        std::function<void()> write;
        int refreshes;
    } cases[] = {
        {"three commits", [&] { for (int id : {1, 2, 3}) saveElsewhere(id, QStringLiteral("x")); }, 1},
        {"one transaction of three statements",
         [&] {
             qz::db::Transaction t(db.conn());
             for (int id : {4, 5, 6}) saveElsewhere(id, QStringLiteral("y"));
             t.commit();
         },
         1},
        {"another table", [&] { qz::db::Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into other_rows values (1)")).exec(); }, 0},
        {"a rollback",
         [&] {
             qz::db::Transaction t(db.conn());
             saveElsewhere(7, QStringLiteral("z"));
             t.rollback();
         },
         0},
        {"an update of no row", [&] { qz::db::Query(db.conn(), qz::db::kStatementKey, QStringLiteral("update kit_rows set name='q' where id=-1")).exec(); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = w.refreshes;
        c.write();
        settle();
        EXPECT_EQ(w.refreshes - before, c.refreshes);
        EXPECT_EQ(w.names().size(), db.count());
    }
}

TEST_F(TableWatchTest, AHiddenWindowRefreshesWhenItIsShownAgain) {
    ListWindow w(db.conn());
    w.show();
    w.hide();
    saveElsewhere(30, QStringLiteral("다"));
    settle();
    EXPECT_EQ(w.refreshes, 0);
    EXPECT_TRUE(w.watch->isStale());
    w.show();
    EXPECT_EQ(w.refreshes, 1);   // at once, before the user sees the old rows
    EXPECT_EQ(w.names().size(), 3);
    EXPECT_FALSE(w.watch->isStale());

    // Never shown yet and without a first search of its own: the first show refreshes.
    QWidget panel;
    int refills = 0;
    new TableWatch(&panel, {QStringLiteral("KIT_ROWS")}, [&] { ++refills; });
    saveElsewhere(31, QStringLiteral("라"));
    settle();
    EXPECT_EQ(refills, 0);
    panel.show();
    EXPECT_EQ(refills, 1);
}

TEST_F(TableWatchTest, AWindowsOwnSaveIsLeftToItAndOtherWindowsRefresh) {
    ListWindow w(db.conn());
    w.show();
    ListWindow other(db.conn());
    other.show();
    // Its save reloads as its handler says: no second search after it.
    qz::ui::Guarded::save(&w, db.conn()).afterCommit([&] { w.search(); }).run([&] { saveElsewhere(40, QStringLiteral("마")); });
    settle();
    EXPECT_EQ(w.refreshes, 0);
    EXPECT_EQ(w.names().size(), 3);
    EXPECT_EQ(other.refreshes, 1);
    EXPECT_EQ(other.names().size(), 3);
    // Also when the handler reloads after the action, or from a panel of the window.
    auto *panel = new QWidget(&w);
    qz::ui::Guarded::save(panel, db.conn()).run([&] { saveElsewhere(41, QStringLiteral("바")); });
    w.search();
    settle();
    EXPECT_EQ(w.refreshes, 0);
    EXPECT_EQ(other.refreshes, 2);
    EXPECT_EQ(other.names().size(), 4);
    // A dialog the window owns is a window of its own: the owner hears of its save.
    QDialog editor(&w);
    qz::ui::Guarded::save(&editor, db.conn()).run([&] { saveElsewhere(42, QStringLiteral("사")); });
    settle();
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.names().size(), 5);
}

TEST_F(TableWatchTest, ARefreshWaitsForAnOpenTransactionButNotForADialogOverTheWindow) {
    ListWindow w(db.conn());
    w.show();
    saveElsewhere(50, QStringLiteral("아"));
    EXPECT_TRUE(TableWatch::anyDue());
    db.conn().startTransaction();   // another action is in the middle of its work
    settle();
    EXPECT_EQ(w.refreshes, 0);
    EXPECT_TRUE(w.watch->isStale());
    EXPECT_FALSE(TableWatch::anyDue()) << "held back while the transaction is open";
    db.conn().rollback();
    EXPECT_TRUE(TableWatch::anyDue()) << "free to run once it tries again";
    settle();
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.names().size(), 3);

    // A guarded action whose progress panel lets the event loop turn (a long search of
    // the window itself): nothing reads in the middle of it.
    saveElsewhere(52, QStringLiteral("야"));
    qz::ui::guarded(&w, QString(), [&] {
        settle();
        EXPECT_EQ(w.refreshes, 1);
    });
    settle();
    EXPECT_EQ(w.refreshes, 2);
    EXPECT_EQ(w.names().size(), 4);

    // A dialog over the window saves (a code list opened from it): the window behind
    // it shows the new rows when the dialog closes.
    QDialog dialog(&w);
    dialog.setModal(true);
    dialog.show();
    qz::ui::Guarded::save(&dialog, db.conn()).run([&] { saveElsewhere(51, QStringLiteral("자")); });
    settle();
    dialog.hide();
    EXPECT_EQ(w.refreshes, 3);
    EXPECT_EQ(w.names().size(), 5);
}

TEST_F(TableWatchTest, ARefreshThatFailsKeepsTheRowsAndSaysNothing) {
    ListWindow w(db.conn());
    w.show();
    w.failNext = true;
    saveElsewhere(60, QStringLiteral("차"));
    settle();
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.names().size(), 2);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
    saveElsewhere(61, QStringLiteral("카"));
    settle();
    EXPECT_EQ(w.names().size(), 4);

    // Nor does the window's own search, when the refresh runs it: nobody asked.
    w.failGuarded = true;
    saveElsewhere(62, QStringLiteral("타"));
    settle();
    EXPECT_EQ(w.refreshes, 3);
    EXPECT_EQ(w.names().size(), 4);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    // A search the user asks for says it as ever.
    qz::ui::guarded(&w, QString(), [] { throw std::runtime_error("search failed"); });
    EXPECT_EQ(MessageBox::Script::shownTexts().size(), 1);
}

// A reopen of the lost connection reads every shown list again, whatever tables it
// shows, as a change of all of them would; a hidden window reads when it is shown.
// The window whose own action reopened the connection reads what it needs itself,
// as do those that share its reconnects, whether that action went through or not.
TEST_F(TableWatchTest, AReopenedConnectionRefreshesEveryWindowButTheOneWhoseActionReopenedIt) {
    ListWindow searching(db.conn());
    searching.show();
    CountingWindow partner(QStringLiteral("kit_rows"));
    partner.show();
    TableWatch::shareReconnects(searching.grid, QStringLiteral("one entry panel"));
    TableWatch::shareReconnects(&partner, QStringLiteral("one entry panel"));
    CountingWindow other(QStringLiteral("other_rows"));
    other.show();
    CountingWindow hidden(QStringLiteral("kit_rows"));
    hidden.show();
    hidden.hide();
    settle();
    ASSERT_EQ(searching.refreshes + partner.refreshes + other.refreshes + hidden.refreshes, 0);

    db.conn().disconnect();
    const qz::ui::SearchOutcome found =
        qz::ui::searchWithReconnect(&searching, db.conn(), [&] { searching.search(); }, QString());
    ASSERT_TRUE(found.ok && found.reconnected);
    EXPECT_EQ(other.refreshes, 0) << "not from inside the connect";
    settle();
    EXPECT_EQ(searching.refreshes, 0) << "its own search read the list";
    EXPECT_EQ(partner.refreshes, 0);
    EXPECT_EQ(other.refreshes, 1);
    EXPECT_EQ(hidden.refreshes, 0);
    EXPECT_TRUE(hidden.watch->isStale());
    hidden.show();
    EXPECT_EQ(hidden.refreshes, 1);

    // A guarded action that meets the connection closed opens it again first; its
    // failure afterwards changes nothing of that.
    db.conn().disconnect();
    qz::ui::guarded(&other, QString(), [] { throw std::runtime_error("refused"); });
    EXPECT_EQ(MessageBox::Script::shownTexts().size(), 1);
    settle();
    EXPECT_EQ(other.refreshes, 1);
    EXPECT_EQ(searching.refreshes, 1);
    EXPECT_EQ(partner.refreshes, 1);
    EXPECT_EQ(hidden.refreshes, 2);

    // A connection that was never lost reopens nothing.
    qz::ui::guarded(&other, QString(), [] {});
    settle();
    EXPECT_EQ(searching.refreshes + partner.refreshes + hidden.refreshes, 4);
}

// A window behind the one the user works in, whose refresh takes the focus (a handler
// that focuses a field of its own, one that brings its window forward), leaves the
// user where they work: the workspace's active window on top, the field with its text,
// cursor and selection, and the field never hears that it lost the focus. The window
// the user works in keeps its own moves of the focus.
TEST_F(TableWatchTest, ARefreshBehindLeavesTheUserWhereTheyWork) {
    QMdiArea area;
    area.resize(800, 600);
    auto *user = new QWidget;
    auto *typed = new QLineEdit(user);
    auto *next = new QLineEdit(user);
    next->move(0, 40);
    int finished = 0;
    QObject::connect(typed, &QLineEdit::editingFinished, [&] { ++finished; });
    auto *behind = new QWidget;
    auto *own = new QLineEdit(behind);
    std::function<void()> refreshBehind;
    new TableWatch(behind, {u"KIT_ROWS"}, [&] { refreshBehind(); });
    QMdiSubWindow *userChild = area.addSubWindow(user);
    QMdiSubWindow *behindChild = area.addSubWindow(behind);
    area.show();
    userChild->show();
    behindChild->show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.setActiveSubWindow(userChild);
    typed->setFocus(Qt::MouseFocusReason);
    qz::test::typeText(typed, QStringLiteral("판교 현장"));
    typed->setSelection(1, 2);
    ASSERT_EQ(QApplication::focusWidget(), typed);

    const struct {
        const char *what;
        std::function<void()> refresh;
    } cases[] = {
        {"focuses a field of its own", [&] { own->setFocus(); }},
        {"brings its window forward", [&] { qz::ui::bringToFront(behind); }},
        {"activates its window, then focuses a field", [&] {
             area.setActiveSubWindow(behindChild);
             own->setFocus();
         }},
        {"focuses a field, then gives the user's back", [&] {
             own->setFocus();
             typed->setFocus();
         }},
    };
    int id = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        refreshBehind = c.refresh;
        saveElsewhere(++id, QStringLiteral("x"));
        settle();
        EXPECT_EQ(area.activeSubWindow(), userChild);
        EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), userChild);
        EXPECT_EQ(QApplication::focusWidget(), typed);
        EXPECT_EQ(typed->text(), QStringLiteral("판교 현장"));
        EXPECT_EQ(typed->selectedText(), QStringLiteral("교 "));
        EXPECT_EQ(typed->cursorPosition(), 3);
        EXPECT_EQ(finished, 0) << "the field never heard it lost the focus";
    }

    // The window the user works in moves its own focus as it will.
    new TableWatch(user, {u"KIT_ROWS"}, [&] { next->setFocus(); });
    refreshBehind = [] {};
    saveElsewhere(++id, QStringLiteral("y"));
    settle();
    EXPECT_EQ(area.activeSubWindow(), userChild);
    EXPECT_EQ(QApplication::focusWidget(), next);
}
