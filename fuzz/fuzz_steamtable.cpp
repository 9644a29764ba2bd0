// Any text given as a steam table must parse without a crash into thirteen columns of equal
// length, read from no more than the first 9,999 characters.
#include "common/NumberText.h"
#include "tools/SteamTableText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tovel::SteamColumns columns = tovel::parseSteamTable(value);
    const qsizetype rows = columns[0].size();
    for (const QStringList& column : columns) {
        if (column.size() != rows)
            std::abort();
    }
    // A row takes at least its line feed, so there cannot be more rows than characters read.
    if (rows > tovel::steamValueLimit)
        std::abort();
    for (qsizetype r = 0; r < rows; ++r)
        tovel::fiveDigitText(tovel::readNumber(columns[1][r].toStdString()));
    return 0;
}
