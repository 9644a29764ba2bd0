#include "catalogue/Buttons3.h"

#include "platform/Theme.h"

namespace tovel {

Buttons3::Buttons3(QGraphicsItem* parent)
    : View(QStringLiteral("Buttons3"), parent) {
    auto* engA = new View(QStringLiteral("engA"), this);
    engA->setSize(theme::stageWidth, theme::contentHeight);
    auto* engB = new View(QStringLiteral("engB"), this);
    engB->setSize(theme::stageWidth, theme::contentHeight);
    engA->show();
    engB->hide();
}

} // namespace tovel
