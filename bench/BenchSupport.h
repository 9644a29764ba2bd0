#pragma once

// What the benchmark programs share: where they draw, and reading their own memory figures.

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace tovel::bench {

// Benchmarks draw offscreen unless told otherwise: no display is needed, and none is timed.
inline void offscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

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
