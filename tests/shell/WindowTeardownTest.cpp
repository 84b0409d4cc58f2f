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
#include "support/AppFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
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

// Names the opener knows that open no window of their own (a report's preview of
// what another window selected).
const char *const kOpensNoWindow[] = {"TFmPrCarFee"};

bool opensNoWindow(const QString &className) {
    return std::any_of(std::begin(kOpensNoWindow), std::end(kOpensNoWindow),
                       [&](const char *n) { return className == QLatin1String(n); });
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

} // namespace

// Every window the opener knows that opens into the workspace or as a window of its own.
TEST_F(WindowTeardown, OpenedWindowsGoWithAnyFieldJustTyped) {
    showMain();
    const QStringList names = qz::app::RegisteredWindows();
    ASSERT_GT(names.size(), 40);
    for (const QString &className : names) {
        for (int field = 0;; ++field) {
            showMain();
            // A dialog is the next test's: closed again at once.
            bool modal = false;
            ModalCatcher catcher([&](QWidget *dialog) {
                modal = true;
                dialog->close();
            });
            ASSERT_TRUE(qz::app::OpenWindow(className, openingArgs(className))) << className.toStdString();
            catcher.stop();
            QCoreApplication::processEvents();
            if (modal) break;
            QWidget *window = qz::app::OpenedWindow(className);
            if (opensNoWindow(className)) {
                EXPECT_EQ(window, nullptr) << className.toStdString();
                break;
            }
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

// Every window the opener shows as a modal dialog, deleted while it is up; and the
// start-up's windows.
TEST_F(WindowTeardown, DialogsGoWithAnyFieldJustTyped) {
    showMain();
    int dialogs = 0;
    for (const QString &className : qz::app::RegisteredWindows()) {
        for (int field = 0;; ++field) {
            int fieldCount = 0;
            bool modal = false;
            ModalCatcher catcher([&](QWidget *dialog) {
                modal = true;
                const QList<QWidget *> fields = inputFields(dialog);
                fieldCount = int(fields.size());
                if (field < fields.size()) typeInto(fields[field]);
                deleteShowing(dialog, className.toStdString() + " field " + std::to_string(field));
            });
            ASSERT_TRUE(qz::app::OpenWindow(className, openingArgs(className))) << className.toStdString();
            catcher.stop();
            if (!modal) {
                // The previous test's: closed again.
                delete qz::app::OpenedWindow(className);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                break;
            }
            if (field == 0) ++dialogs;
            if (field + 1 >= fieldCount) break;
        }
    }
    EXPECT_GT(dialogs, 20);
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
