#include "platform/DropDownList.h"

#include "platform/DropDown.h"
#include "platform/Keys.h"
#include "platform/Label.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace tovel {

namespace {

constexpr qreal padding = 6;    // between the card's edge and its rows
constexpr qreal gap = 4;        // between the box and the list
constexpr qreal dragStart = 10; // how far a finger moves before a press becomes a scroll

// One item of the open list: its text, a hairline under it, and a check mark on the one
// that is selected.
class Row : public Label {
public:
    Row(const QString& text, bool selected, bool last, QGraphicsItem* parent)
        : Label(QStringLiteral("row"), text, parent)
        , selected_(selected)
        , last_(last) {
        setPadding(16);
        setElide(true);
        if (selected) {
            setFill(theme::surfaceAlt(), 8);
            setFont(theme::font(theme::Type::BodyStrong));
            setColor(theme::primary());
        }
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        Label::paint(painter, option, widget);
        const QRectF r = rect();
        if (!last_ && !selected_) {
            painter->setPen(QPen(theme::outline(), 1));
            painter->drawLine(QPointF(r.left() + 16, r.bottom() - 0.5),
                              QPointF(r.right() - 16, r.bottom() - 0.5));
        }
        if (selected_) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(
                QPen(theme::primary(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c(r.right() - 24, r.center().y());
            painter->drawPolyline(
                QList<QPointF>{c + QPointF(-7, 0), c + QPointF(-2, 5), c + QPointF(7, -5)});
        }
    }

private:
    bool selected_;
    bool last_;
};

} // namespace

DropDownList::DropDownList(QGraphicsScene* scene)
    : View(QStringLiteral("DropDownList")) {
    // Found again through the scene, and gone with it.
    setParent(scene);
    setVisible(false);
    setRect(scene->sceneRect());
    setZValue(1e6);
    setFlag(ItemIsPanel);
    setFlag(ItemIsFocusable);
    setPanelModality(SceneModal);
    setBlocksTaps(true);
    // The app behind stays in view, a shade darker, so the list reads as on top of it.
    setFill(QColor(0x10, 0x16, 0x22, 96));

    card_ = new View(QStringLiteral("card"), this);
    card_->setFill(theme::surface(), theme::radius);
    card_->setBorder(theme::outline());
    viewport_ = new View(QStringLiteral("viewport"), card_);
    viewport_->setFlag(ItemClipsChildrenToShape);
    content_ = new View(QStringLiteral("content"), viewport_);
    scrollMark_ = new View(QStringLiteral("scrollmark"), card_);
    scrollMark_->setFill(theme::textMuted(), 2);
    scene->addItem(this);
}

DropDownList* DropDownList::of(const QGraphicsScene* scene) {
    return scene ? scene->findChild<DropDownList*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

DropDownList* DropDownList::open(DropDown* owner) {
    QGraphicsScene* scene = owner->scene();
    if (!scene || owner->items().isEmpty())
        return nullptr;
    DropDownList* list = of(scene);
    if (!list)
        list = new DropDownList(scene);
    list->show(owner);
    return list;
}

bool DropDownList::isOpenFor(const DropDown* owner) {
    const DropDownList* list = of(owner->scene());
    return list && list->isOpen() && list->owner_ == owner;
}

void DropDownList::show(DropDown* owner) {
    if (owner_)
        owner_->update();
    owner_ = owner;
    fillRows();
    place();
    setVisible(true);
    scene()->setActivePanel(this);
    setFocus(Qt::PopupFocusReason);
    owner->update();
}

void DropDownList::close() {
    if (owner_)
        owner_->update();
    owner_ = nullptr;
    setVisible(false);
}

void DropDownList::fillRows() {
    qDeleteAll(rows_);
    rows_.clear();
    const QStringList items = owner_->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* row =
            new Row(items[i], i == owner_->selectedIndex(), i + 1 == items.size(), content_);
        row->setPos(0, static_cast<qreal>(i) * rowHeight);
        rows_ << row;
    }
}

void DropDownList::place() {
    const QRectF stage = rect().adjusted(theme::margin / 2, theme::margin / 2, -theme::margin / 2,
                                         -theme::margin / 2);
    const QRectF box = owner_->mapRectToScene(owner_->rect());
    const qreal width = std::min(std::max<qreal>(box.width(), 200), stage.width());
    const qreal left = std::clamp(box.left(), stage.left(), stage.right() - width);
    const qreal whole = static_cast<qreal>(rows_.size()) * rowHeight + 2 * padding;
    const qreal height = std::min(whole, stage.height());
    qreal top = 0;
    if (box.bottom() + gap + height <= stage.bottom())
        top = box.bottom() + gap;
    else if (box.top() - gap - height >= stage.top())
        top = box.top() - gap - height;
    else // no room on either side: over the box, as far down as the stage lets it
        top = std::clamp(box.top(), stage.top(), stage.bottom() - height);

    card_->setRect(QRectF(0, 0, width, height));
    card_->setPos(left, top);
    const QRectF inner(padding, padding, width - 2 * padding, height - 2 * padding);
    viewport_->setRect(QRectF(QPointF(), inner.size()));
    viewport_->setPos(inner.topLeft());
    content_->setRect(QRectF(0, 0, inner.width(), whole - 2 * padding));
    for (Label* row : std::as_const(rows_))
        row->setRect(QRectF(0, 0, inner.width(), rowHeight));
    // The selected row in sight, as near the middle as the ends allow.
    const int selected = owner_->selectedIndex();
    setScroll(selected < 0 ? 0 : selected * rowHeight - (inner.height() - rowHeight) / 2);
}

qreal DropDownList::maxScroll() const {
    return std::max<qreal>(0, content_->rect().height() - viewport_->rect().height());
}

void DropDownList::setScroll(qreal offset) {
    scroll_ = std::clamp<qreal>(offset, 0, maxScroll());
    content_->setPos(0, -scroll_);
    const qreal shown = viewport_->rect().height();
    const qreal total = content_->rect().height();
    scrollMark_->setVisible(total > shown);
    if (total > shown) {
        const qreal length = std::max<qreal>(24, shown * shown / total);
        const qreal travel = shown - length;
        scrollMark_->setRect(QRectF(0, 0, 4, length));
        scrollMark_->setPos(viewport_->pos().x() + viewport_->rect().width() - 6,
                            viewport_->pos().y() + travel * scroll_ / maxScroll());
    }
}

void DropDownList::scrollBy(qreal dy) {
    setScroll(scroll_ + dy);
}

void DropDownList::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    dragging_ = false;
    pressAt_ = event->scenePos();
    lastDragY_ = pressAt_.y();
    event->accept();
}

void DropDownList::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!pressed_)
        return;
    const qreal y = event->scenePos().y();
    if (!dragging_ && maxScroll() > 0 && std::abs(y - pressAt_.y()) > dragStart)
        dragging_ = true;
    if (dragging_) {
        scrollBy(lastDragY_ - y);
        lastDragY_ = y;
    }
}

void DropDownList::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    const bool tap = pressed_ && !dragging_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    dragging_ = false;
    if (!tap || !owner_)
        return;
    const QPointF at = event->scenePos();
    if (shownArea().contains(at)) {
        const qreal y = content_->mapFromScene(at).y();
        const int index = static_cast<int>(y / rowHeight);
        if (index >= 0 && index < rows_.size()) {
            DropDown* owner = owner_;
            close();
            owner->setSelectedIndex(index);
        }
    } else if (!card_->sceneBoundingRect().contains(at)) {
        close();
    }
}

void DropDownList::wheelEvent(QGraphicsSceneWheelEvent* event) {
    scrollBy(-event->delta() / 120.0 * rowHeight);
    event->accept();
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    if (Keys::isBack(event->key()) || Keys::isMenu(event->key())) {
        close();
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace tovel
