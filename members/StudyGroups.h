#pragma once

#include "platform/View.h"

namespace tovel {

class Platform;

// The study-group request form of the Study Groups tab.
class StudyGroups : public View {
    Q_OBJECT
public:
    explicit StudyGroups(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
