#pragma once

#include "platform/View.h"

namespace tovel {

class Platform;

// The study-group request form (`StudyGroups`) of the Study Groups tab: the student's details, a
// course and what kind of group they want, posted to the makers' server.
class StudyGroupForm : public View {
    Q_OBJECT
public:
    explicit StudyGroupForm(Platform& platform, QGraphicsItem* parent = nullptr);

    // The request, or the note that an entry is missing: the handler `sendData` of a tap on
    // `submitbtn`.
    void sendData();
    void completed();

private:
    void showNote(const QString& text);

    Platform& platform_;
};

} // namespace tovel
