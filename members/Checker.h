#pragma once

#include "platform/Clip.h"

namespace tovel {

class Platform;

// The start-up check-in with the makers' server.
class Checker : public Clip {
    Q_OBJECT
public:
    explicit Checker(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
