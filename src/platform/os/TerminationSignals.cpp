/*
 * Carries SIGTERM, SIGINT and SIGHUP from a signal handler to the event loop through a nonblocking
 * socket pair. The handler writes the signal number as one byte to one end. A QSocketNotifier on
 * the other end calls readPipe, which empties the socket and emits the last number. The
 * constructor publishes the write end, install() sets the handlers, and the destructor restores
 * default handling.
 */
#include "platform/os/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qz::os {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

TerminationSignals *g_instance = nullptr;
volatile std::sig_atomic_t g_received = 0;
std::atomic<int> g_writeFd{-1};

// Only a flag store, an atomic load and write happen here, and errno is restored for the
// interrupted code. When the socket is full, the nonblocking write drops the byte, but g_received
// is already set.
extern "C" void onTerminationSignal(int signo) {
    const int savedErrno = errno;
    g_received = 1;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = char(signo);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    Q_ASSERT_X(!g_instance, "TerminationSignals", "one instance at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) {
        qWarning("Cannot watch for termination signals: %s", strerror(errno));
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    g_received = 0;
    g_writeFd.store(m_fds[1]);
    g_instance = this;
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals() {
    if (g_instance != this) return;
    // Default handling comes back before the write end is withdrawn and closed, so no handler
    // writes to a closed descriptor.
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
    g_writeFd.store(-1);
    g_instance = nullptr;
    delete m_notifier;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void TerminationSignals::install() {
    if (g_instance != this) return;
    struct sigaction act = {};
    act.sa_handler = onTerminationSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    for (int sig : kSignals) sigaction(sig, &act, nullptr);
}

void TerminationSignals::reinstall() {
    if (g_instance) g_instance->install();
}

bool TerminationSignals::received() { return g_received != 0; }

void TerminationSignals::readPipe() {
    char bytes[16];
    int last = 0;
    for (;;) {
        const ssize_t n = ::read(m_fds[0], bytes, sizeof bytes);
        if (n > 0) {
            // Several signals read together report only the most recent one.
            last = static_cast<unsigned char>(bytes[n - 1]);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    if (last) emit terminationRequested(last);
}

} // namespace qz::os
