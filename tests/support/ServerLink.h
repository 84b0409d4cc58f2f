#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace qz::test {

// A relay on 127.0.0.1 in front of the test's Firebird server (127.0.0.1:3050),
// so that a test can take "the server" away under open windows and bring it back
// without touching the real one: cut() drops every relayed connection at once, as
// a server that died or a pulled cable would (the client's next read or write
// fails), and turns new connections away until restore().
class ServerLink {
public:
    explicit ServerLink(quint16 serverPort = 3050);
    ~ServerLink();
    ServerLink(const ServerLink &) = delete;
    ServerLink &operator=(const ServerLink &) = delete;

    // The port the client connects to instead of the server's.
    quint16 port() const { return m_port; }
    void cut();
    void restore();
    // Connections relayed so far (every connect, the refused ones not counted).
    int connectionsMade() const { return m_made; }

private:
    struct Pair {
        int client;
        int server;
    };
    void run();
    void closeAll();

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_down{false};
    std::atomic<bool> m_cutNow{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_made{0};
    std::vector<Pair> m_pairs;
    std::thread m_thread;
};

} // namespace qz::test
