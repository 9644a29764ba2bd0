#include "members/StudyGroups.h"

#include "platform/Platform.h"
#include "platform/Theme.h"

namespace tovel {

StudyGroups::StudyGroups(Platform&, QGraphicsItem* parent)
    : View(QStringLiteral("StudyGroups"), parent) {
    setSize(theme::stageWidth, theme::contentHeight);
    setFill(theme::background());
}

} // namespace tovel
