// Every window as a user opens it on a 1280x900 screen: the title of every column of
// every list and every value a list shows (the rows a window finds in a database with
// rows) show whole, the last column of a list scrolled to its end stands clear of the
// list's scroll bar, the lists of a few columns beside a window's fields show every
// column, every hint shows whole, and every number field has room for the widest number
// it takes, sign and separators included.

#include "dispatch/FmCarRun.h"
#include "dispatch/MainForm.h"
#include "parts/FMBupum.h"
#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/os/Today.h"
#include "app/WindowOpen.h"
#include "shell/FmAlarmShow.h"
#include "shell/FmMain.h"
#include "shell/WindowTable.h"
#include "support/AppFixture.h"
#include "support/Fits.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

using qz::ui::MessageBox;

namespace {

// The widest text a number field takes from the user.
QString widestTyped(const qz::ui::NumberEdit *edit) {
    if (auto *money = qobject_cast<const qz::ui::MoneyEdit *>(edit))
        return qz::db::formatWon(money->negativeAllowed() ? -money->limit() : money->limit());
    const auto *decimal = qobject_cast<const qz::ui::DecimalEdit *>(edit);
    qint64 scale = 1;
    for (int d = 0; d < decimal->decimals(); ++d) scale *= 10;
    return qz::ui::DecimalEdit::format(decimal->limit() * scale - 1, decimal->decimals());
}

QString nothingCutOffNameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Lists of a few columns that sit beside a window's fields: all of their columns show
// without scrolling sideways.
const char *const kListsShownWhole[] = {"GridCheck"};

QString titleOf(const QTableView *view, int column) {
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

// The list's last column and by how much it ends past the room of the rows (behind
// the scroll bar down the side), as the list is scrolled now; nothing when it ends within.
std::optional<std::pair<int, int>> lastColumnPastRoom(const QTableView *view) {
    const QHeaderView *header = view->horizontalHeader();
    for (int v = header->count() - 1; v >= 0; --v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
        const int past = header->sectionViewportPosition(c) + header->sectionSize(c) - view->viewport()->width();
        if (past > 0) return std::pair{c, past};
        return std::nullopt;
    }
    return std::nullopt;
}

// What is cut off in one list as it stands.
void cutOffInList(QTableView *view, const QString &where, QStringList &found) {
    const QHeaderView *header = view->horizontalHeader();
    // The list is known by its name, or that of the grid it is the rows of.
    const QWidget *list = view;
    while (list && list->objectName().isEmpty()) list = list->parentWidget();
    const QString name = nothingCutOffNameOf(list ? list : view);
    const int columns = header->count();
    for (int c = 0; c < columns; ++c)
        if (!header->isSectionHidden(c) && header->sectionSize(c) > 0 && !qz::test::titleShowsWhole(header, c))
            found << QStringLiteral("%1: %2 title \"%3\" in %4 px").arg(where, name, titleOf(view, c)).arg(header->sectionSize(c));
    // The values of the rows in view.
    const int first = view->rowAt(0);
    const int below = view->rowAt(view->viewport()->height() - 1);
    const int last = first < 0 ? -1 : below < 0 ? view->model()->rowCount() - 1 : below;
    for (int r = std::max(first, 0); r <= last; ++r)
        for (int c = 0; c < columns; ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
            const QString text = view->model()->index(r, c).data(Qt::DisplayRole).toString();
            if (!text.isEmpty() && !qz::test::cellShowsWhole(view, c, text))
                found << QStringLiteral("%1: %2 \"%3\" under \"%4\" in %5 px")
                             .arg(where, name, text, titleOf(view, c))
                             .arg(header->sectionSize(c));
        }
    // Scrolled to its end, the last column ends before the scroll bar down the side begins.
    QScrollBar *across = view->horizontalScrollBar();
    const int was = across->value();
    across->setValue(across->maximum());
    if (const auto past = lastColumnPastRoom(view))
        found << QStringLiteral("%1: %2 last column \"%3\" ends %4 px past the rows' room at the list's end")
                     .arg(where, name, titleOf(view, past->first))
                     .arg(past->second);
    across->setValue(was);
    const bool frozenPart = qobject_cast<const QTableView *>(view->parentWidget()) != nullptr;
    if (list && !frozenPart && std::any_of(std::begin(kListsShownWhole), std::end(kListsShownWhole),
                            [&](const char *n) { return list->objectName() == QLatin1String(n); })) {
        int width = 0;
        for (int c = 0; c < columns; ++c)
            if (!header->isSectionHidden(c)) width += header->sectionSize(c);
        if (width > view->viewport()->width())
            found << QStringLiteral("%1: %2 shows %3 of its %4 px of columns").arg(where, name)
                         .arg(view->viewport()->width())
                         .arg(width);
    }
}

// What is cut off in the window as it stands, each page of its tabs in turn.
QStringList cutOff(QWidget *window, const QString &where) {
    QStringList found;
    const auto look = [&] {
        QCoreApplication::processEvents();
        for (QTableView *view : window->findChildren<QTableView *>()) {
            const QHeaderView *header = view->horizontalHeader();
            if (!view->isVisible() || !header->isVisible() || !view->model()) continue;
            cutOffInList(view, where, found);
        }
        for (QLineEdit *edit : window->findChildren<QLineEdit *>())
            if (edit->isVisible() && edit->text().isEmpty() && !edit->placeholderText().isEmpty()
                && !qz::test::placeholderShowsWhole(edit))
                found << QStringLiteral("%1: %2 hint \"%3\" in %4 px")
                             .arg(where, nothingCutOffNameOf(edit), edit->placeholderText())
                             .arg(edit->width());
        for (qz::ui::NumberEdit *edit : window->findChildren<qz::ui::NumberEdit *>()) {
            if (!edit->isVisible()) continue;
            const QString widest = widestTyped(edit);
            if (!qz::test::editShowsWhole(edit, widest))
                found << QStringLiteral("%1: %2 \"%3\" in %4 px").arg(where, nothingCutOffNameOf(edit), widest).arg(edit->width());
        }
    };
    look();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible()) continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            look();
        }
        tabs->setCurrentIndex(was);
    }
    found.removeDuplicates();
    return found;
}

class NothingCutOff : public ::testing::Test {
protected:
    void SetUp() override {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        app.loginAs(QStringLiteral("BOSS"), QStringLiteral("HI"));
        main = new TFmMain;
        main->resize(1280, 900);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        delete main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A window of its own, shown on the screen at the size it takes.
    static void expectWhole(QWidget *w, const QString &where) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QStringList found = cutOff(w, where);
        if (w->width() > 1280 || w->height() > 900)
            found << QStringLiteral("%1: %2 x %3 px").arg(where).arg(w->width()).arg(w->height());
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }

    // `count` dispatches of today, as another PC or an import writes them.
    void addDispatches(int count) {
        const QString today = qz::os::today().toString(QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < count; ++i)
            app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
                "insert into CarMile (STARTDAY, ENTERNAME, CARNO, CASHKEUM, REQKEUM, PAYKEUM, CASHFEE, REQFEE, USERNO, "
                "VATKEUM, SUKEUM, MISUKEUM, UNPAYKEUM, SUDAY, PAYDAY) values ('%1', '한빛건설', '경기12가3456', 0, 1200000, "
                "900000, 0, 0, 'BOSS', 120000, 0, 1320000, 900000, '%1', '%1')")
                                      .arg(today));
    }

    // Opens each window of the window table in turn, as its menu entry or its button
    // does, and tells what is cut off in it.
    QStringList cutOffInEveryWindow() {
        QStringList found;
        for (const TableWindow &row : TableWindows()) {
            const QString &cls = row.className;
            // A modal window is looked at while it is up, then closed as the user would.
            QTimer modal;
            modal.setInterval(10);
            QObject::connect(&modal, &QTimer::timeout, [&] {
                QWidget *m = QApplication::activeModalWidget();
                if (!m || !m->isVisible()) return;
                modal.stop();
                found << cutOff(m, cls);
                if (m->width() > 1280 || m->height() > 900)
                    found << QStringLiteral("%1: %2 x %3 px").arg(cls).arg(m->width()).arg(m->height());
                m->close();
            });
            modal.start();
            const bool opened = qz::app::OpenWindow(cls);
            modal.stop();
            EXPECT_TRUE(opened) << cls.toStdString();
            QCoreApplication::processEvents();
            found << cutOff(main, cls);
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != main && top->isVisible() && !top->inherits("QMenu")) {
                    found << cutOff(top, cls);
                    top->close();
                }
            for (QMdiSubWindow *sub : main->findChildren<QMdiSubWindow *>()) sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        found.removeDuplicates();
        return found;
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    TFmMain *main = nullptr;
};

} // namespace

TEST_F(NothingCutOff, EveryWindowOfTheMenus) {
    const QStringList found = cutOffInEveryWindow();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
}

// The same with rows the windows list at once: a vehicle with its numbers as long as
// they come, an inspection period, and a day of dispatches that fills the day's list.
TEST_F(NothingCutOff, EveryWindowOfTheMenusWithRows) {
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "insert into Car (CARNO, WORKSPOT, SANGHO, BOSS, BIZNO, TEL, JUMINNO, CARNAME, CARYEAR) values "
        "('경기12가3456', '본사', '한빛건설', '홍길동', '123-45-67890', '0505-1234-5678', '123456-1234567', '크레인', '2024')"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) values "
                                         "(7, '경기12가3456', '2024-01-01', '2024-12-31', '안산')"));
    addDispatches(60);
    const QStringList found = cutOffInEveryWindow();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
}

// The day's dispatches scrolled to their last columns; then the day fills up (here with
// another PC's rows) and the list grows its scroll bar down the side: the last column
// stays clear of it.
TEST_F(NothingCutOff, TheDaysListScrolledToItsEndKeepsItsLastColumnInView) {
    addDispatches(1);
    ASSERT_TRUE(qz::app::OpenWindow(QStringLiteral("TFmCarRun")));
    auto *day = main->findChild<TFmCarRun *>();
    ASSERT_NE(day, nullptr);
    QCoreApplication::processEvents();
    QTableView *rows = day->GridCarFix->view();
    ASSERT_FALSE(rows->verticalScrollBar()->isVisible());
    // The scroll bar the user drags, under the list's totals.
    QScrollBar *across = nullptr;
    for (QScrollBar *b : day->GridCarFix->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
        if (b->orientation() == Qt::Horizontal && b->isVisible()) across = b;
    ASSERT_NE(across, nullptr);
    across->setValue(across->maximum());
    EXPECT_FALSE(lastColumnPastRoom(rows));

    addDispatches(60);
    QTest::keyClick(day, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(rows->verticalScrollBar()->isVisible());
    const auto past = lastColumnPastRoom(rows);
    EXPECT_FALSE(past) << "\"" << titleOf(rows, past->first).toStdString() << "\" ends " << past->second
                       << " px behind the scroll bar";
    EXPECT_EQ(across->value(), across->maximum());
}

TEST_F(NothingCutOff, WindowsOpenedByOtherWindows) {
    // The start-up alarms, with a head wider than its given width in the program's fonts.
    {
        const std::vector<DueAlarm> alarms{{QStringLiteral("경기12가3456"), QStringLiteral("엔진오일 교환"), QStringLiteral("일수"),
                                            QStringLiteral("90"), QStringLiteral("2024-01-10"), QStringLiteral("2024-01-11"),
                                            QStringLiteral("2024-01-10")}};
        TFmAlarmShow window(alarms, QDate(2024, 1, 11));
        expectWhole(&window, QStringLiteral("TFmAlarmShow"));
    }
    // The tax invoice of the statistics window and the parts issue of the repair window.
    {
        TMainForm invoice{TaxInvoiceOpening{}};
        invoice.setModal(false);
        expectWhole(&invoice, QStringLiteral("TMainForm"));
    }
    {
        TFMBupum issue{IssueTarget{}};
        expectWhole(&issue, QStringLiteral("TFMBupum"));
    }
}
