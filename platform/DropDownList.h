#pragma once

#include "platform/DropDown.h"
#include "platform/Theme.h"
#include "platform/View.h"

#include <QPointer>

class QGraphicsScene;

namespace tovel {

class Label;

// The list that a drop-down opens: one for each scene, made the first time a drop-down of the
// scene opens. It lies over the whole stage, above every other item, and shows the items of
// the drop-down that opened it in rows a thumb can hit, below the box where they fit, above
// it where they fit there, and otherwise over it, scrolling when the stage cannot hold them
// all. A tap on a row selects its item; a tap beside the list, Back or Menu closes it and
// changes nothing. While it is open it is the scene's active modal panel, which is how the
// app-wide key listener knows to leave the keys to it.
class DropDownList : public View {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = theme::touchSize;

    // Opens the scene's list for this drop-down, in place of any drop-down it showed before.
    static DropDownList* open(DropDown* owner);
    // The scene's list, or null while no drop-down of the scene has opened one.
    static DropDownList* of(const QGraphicsScene* scene);
    static bool isOpenFor(const DropDown* owner);

    DropDown* owner() const { return owner_; }
    bool isOpen() const { return isVisible() && owner_; }
    // One row for each item of the drop-down, in its order.
    QList<Label*> rows() const { return rows_; }
    // Where on the stage the rows show; rows scrolled out of it are not drawn.
    QRectF shownArea() const { return viewport_->sceneBoundingRect(); }
    // Scrolls by that many units (positive: towards the last rows), held to the list's ends.
    void scrollBy(qreal dy);
    void close();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit DropDownList(QGraphicsScene* scene);

    void show(DropDown* owner);
    void fillRows();
    void place();
    qreal maxScroll() const;
    void setScroll(qreal offset);

    QPointer<DropDown> owner_;
    View* card_ = nullptr;
    View* viewport_ = nullptr;
    View* content_ = nullptr;
    View* scrollMark_ = nullptr;
    QList<Label*> rows_;
    qreal scroll_ = 0;
    QPointF pressAt_;
    qreal lastDragY_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
};

} // namespace tovel
