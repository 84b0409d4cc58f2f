#pragma once

#include <QObject>

class QSocketNotifier;

namespace qz::os {

// Turns SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the end of a desktop session)
// into a Qt signal on the GUI thread, so that the program ends through its normal
// exit path instead of dying half-way or not at all. The handler itself only
// writes one byte into a pipe that the event loop watches.
//
// The database client library installs handlers of its own for SIGINT and
// SIGTERM when the first attachment is made (they shut the connections down and
// leave the program running): call install() again after that.
// One instance at a time, on the GUI thread.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;   // the default handling comes back

    void install();
    // Installs the handlers again if an instance exists (after the first connect).
    static void reinstall();
    // A signal has arrived in this run (set by the handler itself, before the event
    // loop has seen it).
    static bool received();

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace qz::os
