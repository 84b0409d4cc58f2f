// The windows behind the one the user works in read their lists again when another
// window saves or the connection comes back; none of them may take the user away
// from the window, the field and the text being typed.

#include "app/DM.h"
#include "app/WindowOpen.h"
#include "dispatch/DispatchEntry.h"
#include "dispatch/FmCarRun.h"
#include "platform/db/Connection.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "parts/FmPumMok.h"
#include "platform/ui/ItemCombo.h"
#include "registers/FmCarAdd.h"
#include "shell/FmMain.h"
#include "shell/Startup.h"
#include "support/AppFixture.h"
#include "support/Opened.h"
#include "support/TempDb.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using qz::ui::MessageBox;

namespace {

// Where the user is: the window, the workspace's window, the field, its text and cursor.
struct UserPlace {
    QWidget *active = nullptr;
    QMdiSubWindow *activeChild = nullptr;
    QMdiSubWindow *frontChild = nullptr;   // on top of the workspace's stack
    Qt::WindowStates state;                // of the workspace's window
    int tab = -1;                          // the tab bar's selection
    QWidget *focus = nullptr;
    QString text;
    int cursor = -1;

    static UserPlace of(TFmMain *main, QLineEdit *edit) {
        const QList<QMdiSubWindow *> stack = main->MdiArea->subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow *child = main->MdiArea->activeSubWindow();
        return {QApplication::activeWindow(), child, stack.isEmpty() ? nullptr : stack.last(),
                child ? child->windowState() : Qt::WindowStates(), main->MDITab->currentIndex(), QApplication::focusWidget(),
                edit->text(), edit->cursorPosition()};
    }
    bool operator==(const UserPlace &) const = default;
};

std::string nameOf(const QObject *o) {
    if (!o) return "none";
    const QWidget *w = qobject_cast<const QWidget *>(o);
    const QWidget *form = w ? qz::ui::formOf(const_cast<QWidget *>(w)) : nullptr;
    QString name = QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName();
    if (form && form != o) name += QStringLiteral(" in ") + QString::fromLatin1(form->metaObject()->className());
    return name.toStdString();
}

void PrintTo(const UserPlace &p, std::ostream *os) {
    *os << "active " << nameOf(p.active) << ", workspace " << nameOf(p.activeChild ? p.activeChild->widget() : nullptr)
        << ", front " << nameOf(p.frontChild ? p.frontChild->widget() : nullptr) << ", state " << int(p.state) << ", tab "
        << p.tab << ", focus " << nameOf(p.focus)
        << ", text \"" << p.text.toStdString() << "\" at " << p.cursor;
}

// The window the user works in and the field typed into.
struct Worked {
    const char *name;
    const char *windowClass;
    std::function<QLineEdit *(QWidget *)> field;
};

const Worked kWorked[] = {
    {"vehicle register", "TFmCarAdd", [](QWidget *w) { return static_cast<TFmCarAdd *>(w)->edBoss; }},
    {"daily dispatch", "TFmCarRun", [](QWidget *w) { return static_cast<TFmCarRun *>(w)->Panel3->EdJobSpot; }},
};

void PrintTo(const Worked &w, std::ostream *os) { *os << w.name; }

class BackgroundRefreshTest : public ::testing::TestWithParam<Worked> {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        // Something in the lists to read again.
        for (const char *sql : {"insert into Car (CARNO, CARNAME) values ('경기12가3456', '크레인')",
                                "insert into BupumClass (BupumClass) values ('엔진')",
                                "insert into BupumCom (CUSTNO, CUSTCOM) values ('2026-03-01-00001', '한빛부품')",
                                "insert into Bupum (SCODE, SBUNRYU, SNAME) values ('A-1', '엔진', '오일필터')",
                                "insert into CONSULTANT (NAME, SCODE) values ('김기사', '101')"})
            app.conn().executeRaw(qz::db::kStatementKey, QString::fromUtf8(sql));
        main = CreateMainWindow();
        main->resize(1400, 800);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every window the opener knows, opened as its menu entry opens it; a modal one is
    // closed again as soon as it is up, the others stay open.
    void openEveryWindow() {
        QList<QPointer<QWidget>> closing;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || closing.contains(modal)) return;
            closing.append(modal);
            modal->close();
        });
        closer.start();
        for (const QString &cls : qz::app::RegisteredWindows()) {
            qz::app::OpenWindow(cls);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        closer.stop();
        qz::test::settle();
        MessageBox::Script::clear();
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmMain> main;
};

TEST_P(BackgroundRefreshTest, OtherWindowsRefreshWithoutTakingTheUserAway) {
    const Worked &worked = GetParam();
    openEveryWindow();
    const QList<QMdiSubWindow *> children = main->MdiArea->subWindowList();
    ASSERT_GT(children.size(), 1);
    QWidget *window = qz::app::OpenedWindow(QString::fromLatin1(worked.windowClass));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(qz::ui::mdiSubWindowOf(window), nullptr);

    // The user goes to the window, clicks into the field and types, the cursor a
    // little back from the end.
    QApplication::setActiveWindow(main);
    qz::ui::bringToFront(window);
    QLineEdit *edit = worked.field(window);
    edit->setFocus(Qt::MouseFocusReason);
    qz::test::typeText(edit, QStringLiteral("판교 현장 2층"));
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    const UserPlace before = UserPlace::of(main, edit);
    ASSERT_EQ(before.activeChild, qz::ui::mdiSubWindowOf(window));
    ASSERT_EQ(before.frontChild, before.activeChild);
    ASSERT_EQ(before.focus, edit);

    // The server came back: the window's own search reopened the connection, and
    // every other window reads its list again, with what another PC saved meanwhile.
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into BupumClass (BupumClass) values ('타이어')"));
    const quint64 told = qz::db::TableChanges::instance().lastCommit();
    DM->AdoConnR.disconnect();
    ASSERT_TRUE(qz::ui::searchWithReconnect(window, DM->AdoConnR, [] {}, QString()).reconnected);
    ASSERT_GT(qz::db::TableChanges::instance().lastCommit(), told);
    qz::test::settle();
    EXPECT_EQ(UserPlace::of(main, edit), before) << "after the reconnect";
    const QPointer<TFmPumMok> parts = qz::test::opened<TFmPumMok>();
    ASSERT_FALSE(parts.isNull());
    EXPECT_TRUE(parts->NaNumBox->items().contains(QStringLiteral("타이어"))) << "the part register behind read its classes";

    // A save of the window that nobody can name the tables of: every list is read again.
    ASSERT_TRUE(qz::ui::guarded(window, DM->AdoConnR, QString(),
                                [] { DM->AdoConnR.executeRaw(qz::db::kStatementKey, QStringLiteral("execute block as begin end")); }));
    ASSERT_GT(qz::db::TableChanges::instance().lastCommit(), told + 1);
    qz::test::settle();
    EXPECT_EQ(UserPlace::of(main, edit), before) << "after a save that changed every table";
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, BackgroundRefreshTest, ::testing::ValuesIn(kWorked));

} // namespace
