#pragma once

#include "platform/Label.h"

namespace tovel {

// The navigation state is the text of the root's pagecontroller; every writer reaches it
// from its own place in the screen tree.
inline Label* navigationState(const QGraphicsItem* anyView) {
    return typed<Label>(childNamed(anyView->topLevelItem(), u"pagecontroller"));
}

} // namespace tovel
