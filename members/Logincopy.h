#pragma once

#include "platform/Clip.h"

namespace tovel {

class Platform;

// The sign-up screen.
class Logincopy : public Clip {
    Q_OBJECT
public:
    explicit Logincopy(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
