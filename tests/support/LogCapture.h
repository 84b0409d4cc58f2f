#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qz::test {

// What the program writes to the log (qWarning and the like) while one lives.
class LogCapture {
public:
    LogCapture() : m_previous(qInstallMessageHandler(collect)) { s_lines.clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    static QString text() { return s_lines.join(u'\n'); }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &line) { s_lines << line; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace qz::test
