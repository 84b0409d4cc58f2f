#pragma once

// What the benchmarks print besides their times.

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <vector>

namespace qz::bench {

// The process's peak resident memory in kB (VmHWM), 0 where it cannot be read.
inline long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The middle one of the rounds' times.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace qz::bench
