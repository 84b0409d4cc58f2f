// The captions as the window system sees them: this program runs on a virtual X
// display of its own (Xvfb) and reads each window's _NET_WM_NAME, which is what a
// desktop's title bar and task bar show.

#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "registers/FmID.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "shell/Startup.h"
#include "support/AppFixture.h"
#include "support/Opened.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using qz::ui::MessageBox;

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The title the window system holds for a top-level widget (UTF-8, so that a
// failure prints readably).
std::string systemTitle(QWidget *w) {
    QCoreApplication::processEvents();
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle()) return "<no X window>";
    xcb_connection_t *c = x11->connection();
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, xcb_window_t(w->windowHandle()->winId()),
                                                              atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 4096);
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, cookie, nullptr);
    std::string title;
    if (r) title.assign(static_cast<const char *>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    free(r);
    return title;
}

class WindowTitles : public ::testing::Test {
protected:
    void TearDown() override {
        delete qz::test::opened<TFmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows a real message box (no script) and reads its title while it is up.
    template <class Show>
    std::string boxTitle(Show show, QMessageBox::StandardButton press) {
        std::string seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll.stop();
            seen = QTest::qWaitForWindowExposed(box) ? systemTitle(box) : std::string("<not shown>");
            box->button(press)->click();
        });
        poll.start();
        show();
        return seen;
    }

    qz::test::AppFixture app;
};

} // namespace

TEST_F(WindowTitles, TheWindowSystemSeesExactlyTheCaptions) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    auto *login = new TFmLogIn;
    login->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
    EXPECT_EQ(systemTitle(login), "사용자 로그인");
    delete login;

    TFmMain *main = CreateMainWindow();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(systemTitle(main), std::string("eQINT reze (") + QZ_VERSION + ")");

    app.loginAs(QStringLiteral("BOSS"), QStringLiteral("HI"));
    auto *id = new TFmID(main);
    id->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(id));
    EXPECT_EQ(systemTitle(id), "관리자 등록");
    delete id;

    // A box without a caption of its own carries the program's title, and one with
    // a caption exactly that.
    EXPECT_EQ(boxTitle([main] { MessageBox::information(main, QStringLiteral("SOVEL.INI 화일이 존재하지 않아 더 이상 진행을 할 수 없습니다.")); },
                       QMessageBox::Ok),
              "QINT reze");
    EXPECT_EQ(boxTitle([main] { MessageBox::question(main, QStringLiteral("정말로 종료 하시겠습니까?"), QStringLiteral("종료확인")); },
                       QMessageBox::No),
              "종료확인");
}

namespace {

// Xvfb reports its display number on the pipe once it accepts clients, and writes
// the number and the newline in two writes: the pipe stays open until the newline
// is read, or Xvfb fails on the second write and ends. Empty when Xvfb ended or
// said nothing in time.
std::string readDisplayNumber(int fd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    std::string got;
    while (got.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || got.size() > 16) return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        char buf[16];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return {};   // Xvfb ended before it was ready
        got.append(buf, size_t(n));
    }
    got.erase(got.find('\n'));
    if (got.empty() || got.find_first_not_of("0123456789") != std::string::npos) return {};
    return got;
}

void stopXvfb(pid_t xvfb) {
    kill(xvfb, SIGTERM);
    while (waitpid(xvfb, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

// A virtual display of this program's own, so that nothing else on the machine is
// touched and parallel runs do not meet.
int main(int argc, char **argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return 1;
    const pid_t xvfb = fork();
    if (xvfb == 0) {
        // Xvfb goes with this program, even when it is killed (a test run's time limit).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        // The write end is handed on to Xvfb: only it loses close-on-exec.
        fcntl(fds[1], F_SETFD, 0);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = xvfb > 0 ? readDisplayNumber(fds[0]) : std::string();
    close(fds[0]);
    if (number.empty()) {
        if (xvfb > 0) stopXvfb(xvfb);
        std::fprintf(stderr, "The window titles need Xvfb (Debian package xvfb), which did not start.\n");
        return 1;
    }
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    int rc = 1;
    {
        QApplication a(argc, argv);
        QApplication::setApplicationName(QStringLiteral("qintreze-tests"));
        SetUpApplication();
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    stopXvfb(xvfb);
    return rc;
}
