#pragma once

#include "support/ChildProcess.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qz::test {

// Runs one of poppler's tools on a PDF and returns what it printed (UTF-8).
inline QString popplerOutput(const QString &tool, const QStringList &args) {
    QProcess process;
    process.start(tool, args);
    if (!childEnded(process) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString &path) {
    return popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace qz::test
