#pragma once

// Waiting for a process a test started: the program in a folder of its own, the database
// maker, the backup window, and the system's tools (pdftotext, bash, python3). A wait for
// a condition costs nothing when the condition comes early, so each gives the child the
// room it needs at valgrind's pace on a loaded machine (memcheck follows the program's own
// children at some fifty times their time) instead of a limit a slow child runs into.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>

#include <chrono>

namespace qz::test {

inline constexpr std::chrono::minutes kChildRoom{10};

inline QDeadlineTimer childDeadline() { return QDeadlineTimer(kChildRoom); }

inline int msecsLeft(const QDeadlineTimer &deadline) { return int(qMax<qint64>(deadline.remainingTime(), 0)); }

// Whether the child started.
inline bool childStarted(QProcess &child) { return child.waitForStarted(msecsLeft(childDeadline())); }

// Whether the child ended by itself within the room; one that did not is killed, so that
// nothing of the test lives on.
inline bool childEnded(QProcess &child, QDeadlineTimer deadline = childDeadline()) {
    if (child.state() == QProcess::NotRunning || child.waitForFinished(msecsLeft(deadline))) return true;
    child.kill();
    child.waitForFinished();
    return false;
}

// Reads the child's standard output into `out` while it runs, until `text` came or the
// room is spent: whether it came.
inline bool childPrinted(QProcess &child, const QByteArray &text, QByteArray &out,
                         QDeadlineTimer deadline = childDeadline()) {
    out += child.readAllStandardOutput();
    while (!out.contains(text) && child.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        child.waitForReadyRead(msecsLeft(deadline));
        out += child.readAllStandardOutput();
    }
    return out.contains(text);
}

} // namespace qz::test
