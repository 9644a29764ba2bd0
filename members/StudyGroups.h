#pragma once

#include "platform/View.h"

namespace tovel {

class Platform;

// The study-group request form of the Study Groups tab: the student's details, a course and
// what kind of group they want, posted to the makers' server.
class StudyGroups : public View {
    Q_OBJECT
public:
    explicit StudyGroups(Platform& platform, QGraphicsItem* parent = nullptr);

    void sendData();
    void completed();

private:
    void showNote(const QString& text);

    Platform& platform_;
};

} // namespace tovel
