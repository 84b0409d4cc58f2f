// Every window goes away cleanly while it shows, whichever field has the focus and
// was just typed into: deleted by itself (its workspace going) and with the main
// window (the program ending by a signal). A field leaving the focus as it is
// destroyed must reach no handler of a window or panel whose own part is gone
// already; the sanitized build (QZ_SANITIZE) reports any such access.

#include "platform/ui/MessageBox.h"
#include "app/WindowOpen.h"
#include "shell/FmAlarmShow.h"
#include "shell/FmLoGo.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "shell/WindowTable.h"
#include "support/AppFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// What a window needs from its opener to show as a user has it, where the opener's
// defaults do not do: the photo manager shows one vehicle.
qz::app::WindowArgs openingArgs(const QString &className) {
    if (className == QLatin1String("TFmThumbs")) return {{QStringLiteral("carNo"), QStringLiteral("서울12가3456")}};
    return {};
}

// The windows the start-up makes before the main window is there, outside the opener;
// here they are shown without a loop of their own.
using MakeDialog = std::function<QWidget *(QWidget *parent)>;
const std::pair<const char *, MakeDialog> kStartupWindows[] = {
    {"TFmLogIn", [](QWidget *p) { return new TFmLogIn(p); }},
    {"TFmLoGo", [](QWidget *p) { return new TFmLoGo(p); }},
    {"TFmAlarmShow", [](QWidget *p) { return new TFmAlarmShow({}, QDate(2026, 4, 30), p); }},
};

// What a user can type into, in the window's own order.
QList<QWidget *> inputFields(QWidget *window) {
    QList<QWidget *> fields;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QTextEdit *>(w))
            fields << w;
    }
    return fields;
}

// While it lives, the first modal dialog that comes up is handed to `caught`, once.
class ModalCatcher {
public:
    explicit ModalCatcher(std::function<void(QWidget *)> caught) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, caught = std::move(caught)] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) return;
            m_timer.stop();
            caught(modal);
        });
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

class WindowTeardown : public ::testing::Test {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    }
    void TearDown() override {
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showMain() {
        if (main) return;
        main = new TFmMain;
        main->resize(1024, 700);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // Gives the field the focus and types into it, as a user leaves it mid-entry.
    static void typeInto(QWidget *field) {
        QApplication::setActiveWindow(field->window());
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_1);
        QCoreApplication::processEvents();
    }

    // Deletes the window (or the main window with it); nothing is shown while it goes.
    void deleteShowing(QWidget *doomed, const std::string &what) {
        SCOPED_TRACE(what);
        const auto before = MessageBox::Script::shown().size();
        QPointer<QWidget> guard(doomed);
        delete doomed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(MessageBox::Script::shown().size(), before);
        MessageBox::Script::clear();
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmMain> main;
};

// The rows of the window table that show as `shows`.
QList<TableWindow> tableWindows(WindowShows shows) {
    QList<TableWindow> windows;
    for (const TableWindow &w : TableWindows())
        if (w.shows == shows) windows.append(w);
    return windows;
}

} // namespace

// Every window of the table that opens into the workspace or as a window of its own.
TEST_F(WindowTeardown, OpenedWindowsGoWithAnyFieldJustTyped) {
    const QList<TableWindow> windows = tableWindows(WindowShows::InWorkspace) + tableWindows(WindowShows::OwnWindow);
    ASSERT_GT(windows.size(), 20);
    for (const TableWindow &row : windows) {
        const QString &className = row.className;
        for (int field = 0;; ++field) {
            showMain();
            ASSERT_TRUE(qz::app::OpenWindow(className, openingArgs(className))) << className.toStdString();
            QCoreApplication::processEvents();
            QWidget *window = qz::app::OpenedWindow(className);
            ASSERT_NE(window, nullptr) << className.toStdString() << " opened nothing";
            const QList<QWidget *> fields = inputFields(window);
            if (field < fields.size()) typeInto(fields[field]);
            const std::string what = className.toStdString() + " field " + std::to_string(field);
            // The first field also with the whole program going, the others with the window alone.
            if (field == 0) deleteShowing(main, what + " with the main window");
            else deleteShowing(window, what);
            if (field + 1 >= fields.size()) break;
        }
    }
}

// Every window of the table that is a modal dialog, deleted while it is up; and the
// start-up's windows.
TEST_F(WindowTeardown, DialogsGoWithAnyFieldJustTyped) {
    showMain();
    const QList<TableWindow> dialogs = tableWindows(WindowShows::Dialog);
    ASSERT_GT(dialogs.size(), 20);
    for (const TableWindow &row : dialogs) {
        const QString &className = row.className;
        for (int field = 0;; ++field) {
            int fieldCount = 0;
            bool up = false;
            ModalCatcher catcher([&](QWidget *dialog) {
                up = true;
                const QList<QWidget *> fields = inputFields(dialog);
                fieldCount = int(fields.size());
                if (field < fields.size()) typeInto(fields[field]);
                deleteShowing(dialog, className.toStdString() + " field " + std::to_string(field));
            });
            ASSERT_TRUE(qz::app::OpenWindow(className, openingArgs(className))) << className.toStdString();
            catcher.stop();
            ASSERT_TRUE(up) << className.toStdString() << " came up as no dialog";
            if (field + 1 >= fieldCount) break;
        }
    }
    for (const auto &[className, make] : kStartupWindows) {
        for (int field = 0;; ++field) {
            QWidget *dialog = make(main);
            dialog->show();
            QApplication::setActiveWindow(dialog);
            QCoreApplication::processEvents();
            const QList<QWidget *> fields = inputFields(dialog);
            if (field < fields.size()) typeInto(fields[field]);
            deleteShowing(dialog, std::string(className) + " field " + std::to_string(field));
            if (field + 1 >= fields.size()) break;
        }
    }
}
