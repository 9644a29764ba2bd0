#pragma once

// What the benchmark programs share: reading their own memory figures.

#include <QByteArray>
#include <QFile>

namespace tovel::bench {

// A figure of /proc/self/status in kB (VmRSS, VmHWM, ...), or -1 when it cannot be read.
inline long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace tovel::bench
