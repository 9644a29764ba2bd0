#pragma once

#include "platform/TextFit.h"
#include "platform/View.h"

namespace tovel {

// The Courses Map screen: a picture of how the courses lead on to one another.
class CoursesMap : public View {
    Q_OBJECT
public:
    explicit CoursesMap(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Every course that the map shows, and how its name lies in its box.
    static QStringList courseNames();
    static FittedText courseText(const QString& course);
};

} // namespace tovel
