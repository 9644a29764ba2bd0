#include "tools/ToolPanel.h"

#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Theme.h"

namespace tovel {

ToolPanel::ToolPanel(const QString& name, const QString& title, QGraphicsItem* parent)
    : View(name, parent) {
    setSize(theme::stageWidth, theme::contentHeight);
    setFill(theme::background());
    // The panel lies over the menu: taps on its empty parts must not reach what is beneath.
    setBlocksTaps(true);
    auto* close = new Button(nameText(name::closeButton), QStringLiteral("\u2039 Close"), this);
    close->setStyle(Button::Style::Secondary);
    close->setSize(96, theme::touchSize);
    close->setPos(theme::margin, 10);
    // Leaves room on the right for Home's About button, which stands over every panel.
    addLabel(this, QStringLiteral("title"), title, QRectF(120, 14, 240, 40),
             {.type = theme::Type::Title, .alignment = Qt::AlignCenter});
}

} // namespace tovel
