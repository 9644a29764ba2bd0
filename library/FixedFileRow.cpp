#include "library/FixedFileRow.h"

#include "platform/Label.h"
#include "platform/Platform.h"

namespace tovel {

FixedFileRow::FixedFileRow(Platform& platform, QGraphicsItem* parent)
    : DownloadRow(platform, QStringLiteral("eng"), parent)
    , file_(platform.settings().engFile) {
    child<Label>(u"nam")->setText(Downloads::suggestedName(file_));
}

} // namespace tovel
