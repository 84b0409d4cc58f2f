/*
 * Runs a TCP relay on the loopback address in front of a server port, on its own thread. The
 * constructor binds a free port and starts run(). run() polls a wake pipe, the listening socket
 * and both ends of every pair, pairs new clients with new server connections and copies bytes each
 * way. cut() and the destructor set atomic flags, then write to the pipe so the poll returns at
 * once. Pairs are closed on the relay thread, or by the destructor after join.
 */
#include "support/ServerLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace qz::test {

namespace {

sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

int connectTo(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    const sockaddr_in a = loopback(port);
    if (::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Copies what is waiting on `from` to `to`; false when either end is gone.
bool pass(int from, int to) {
    char buf[16384];
    const ssize_t n = ::recv(from, buf, sizeof buf, 0);
    // A recv of 0 means the peer closed, so the pair is dropped. A negative result keeps the pair
    // only for EINTR or EAGAIN, which mean nothing could be read just now.
    if (n <= 0) return n < 0 && (errno == EINTR || errno == EAGAIN);
    // send may write less than asked, so the loop resumes at the offset until all n bytes are out.
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = ::send(to, buf + sent, size_t(n - sent), MSG_NOSIGNAL);
        if (m < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += m;
    }
    return true;
}

} // namespace

ServerLink::ServerLink(quint16 serverPort) : m_serverPort(serverPort) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the system choose a free port, which getsockname reads back for port().
    sockaddr_in a = loopback(0);
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0)
        throw std::runtime_error("relay: cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("relay: no pipe");
    m_thread = std::thread([this] { run(); });
}

ServerLink::~ServerLink() {
    m_stop = true;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], "x", 1);
    m_thread.join();
    closeAll();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void ServerLink::cut() {
    // m_down is set first, so new connections are refused from now on. m_cutNow makes the relay's
    // next round close every pair and clear the flag, and the wait below watches that flag.
    m_down = true;
    m_cutNow = true;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], "x", 1);
    // Returns once every relayed connection is closed.
    while (m_cutNow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ServerLink::restore() { m_down = false; }

void ServerLink::closeAll() {
    for (const Pair &p : m_pairs) {
        ::shutdown(p.client, SHUT_RDWR);
        ::close(p.client);
        ::close(p.server);
    }
    m_pairs.clear();
}

void ServerLink::run() {
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_listen, POLLIN, 0});
        for (const Pair &p : m_pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        // The one-second timeout makes the loop recheck m_stop even when no wake byte arrives.
        if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) return;
        if (fds[0].revents) {
            char drain[64];
            // The pipe is non-blocking, so reading until it is empty ends instead of blocking, and
            // drains every wake byte written since the last round.
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        // A cut skips this round's accept and transfer, because the polled descriptors belong to
        // pairs now closed.
        if (m_cutNow) {
            closeAll();
            m_cutNow = false;
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = m_down ? -1 : connectTo(m_serverPort);
                if (server < 0) {
                    ::close(client);   // the server is "down": the connect fails
                } else {
                    m_pairs.push_back({client, server});
                    ++m_made;
                }
            }
        }
        // The pairs as polled: new ones wait for the next round.
        const size_t polled = (fds.size() - 2) / 2;
        std::vector<Pair> kept;
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            const Pair p = m_pairs[i];
            bool alive = true;
            // Pairs accepted this round have no poll entry yet, so they are kept untouched. With 3
            // polled pairs and one new, indices 0 to 2 are serviced and 3 waits.
            if (i < polled) {
                const short c = fds[2 + 2 * i].revents, s = fds[3 + 2 * i].revents;
                // POLLHUP and POLLERR also go to pass(), whose recv then returns 0 or an error and
                // ends the pair.
                if (alive && (c & (POLLIN | POLLHUP | POLLERR))) alive = pass(p.client, p.server);
                if (alive && (s & (POLLIN | POLLHUP | POLLERR))) alive = pass(p.server, p.client);
            }
            if (alive) {
                kept.push_back(p);
            } else {
                ::close(p.client);
                ::close(p.server);
            }
        }
        m_pairs = kept;
    }
}

} // namespace qz::test
