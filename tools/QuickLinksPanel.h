#pragma once

#include "tools/ToolPanel.h"

namespace tovel {

class Platform;

// The quick-links panel (`QuickLinks`): ten buttons, each opening one page of the university, its
// lecturers or the makers in the system browser. The addresses are settings; the handlers (fun,
// fun2 to fun10) are registered under their names.
class QuickLinksPanel : public ToolPanel {
    Q_OBJECT
public:
    explicit QuickLinksPanel(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
