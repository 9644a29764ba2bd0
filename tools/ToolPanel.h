#pragma once

#include "platform/View.h"

namespace tovel {

class Button;

// The frame that every study tool shares: a full-screen panel with the tool's title and its
// close button `closeb`, which Home wires.
class ToolPanel : public View {
    Q_OBJECT
public:
    ToolPanel(const QString& name, const QString& title, QGraphicsItem* parent);

protected:
    // Top of the area below the title band, where a tool lays out its own controls.
    static constexpr qreal bodyTop = 68;
};

} // namespace tovel
