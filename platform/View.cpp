#include "platform/View.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace tovel {

QGraphicsObject* findChildNamed(const QGraphicsItem* parent, QStringView name) {
    const auto items = parent->childItems();
    for (QGraphicsItem* item : items) {
        QGraphicsObject* object = item->toGraphicsObject();
        // Deeper levels are not searched, and if two children share a name, the first in
        // childItems() order wins.
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}

QGraphicsObject* childNamed(const QGraphicsItem* parent, QStringView name) {
    QGraphicsObject* found = findChildNamed(parent, name);
    if (!found) {
        const QGraphicsObject* owner = parent->toGraphicsObject();
        qFatal("screen tree: %s has no child named %s",
               owner ? qPrintable(owner->objectName()) : "(item)", qPrintable(name.toString()));
    }
    return found;
}

QString namePath(std::initializer_list<std::string_view> names) {
    QString path;
    for (const std::string_view name : names) {
        if (!path.isEmpty())
            path += u'/';
        path += nameText(name);
    }
    return path;
}

QGraphicsObject* descendantAt(const QGraphicsItem* parent, QStringView path) {
    const QGraphicsItem* current = parent;
    QGraphicsObject* found = nullptr;
    // "Engineering/EngMenus" looks up Engineering under parent, then EngMenus under Engineering.
    // Empty parts are skipped, so "/a//b" walks like "a/b", while "" or "/" finds no part and ends
    // in the qFatal below.
    for (const auto part : path.tokenize(u'/', Qt::SkipEmptyParts)) {
        found = childNamed(current, part);
        current = found;
    }
    if (!found)
        qFatal("screen tree: empty path");
    return found;
}

// The typed() template does the cast and passes the outcome in as matches. The item must not be
// null, as its name goes into the message.
QGraphicsObject* requireType(QGraphicsObject* item, bool matches, const char* typeName) {
    if (!matches)
        qFatal("screen tree: %s is not a %s", qPrintable(item->objectName()), typeName);
    return item;
}

View::View(const QString& name, QGraphicsItem* parent)
    : QGraphicsObject(parent) {
    setObjectName(name);
    // A plain view only groups and decorates; taps go to the buttons inside it.
    setAcceptedMouseButtons(Qt::NoButton);
}

void View::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!fill_.isValid() && !border_.isValid())
        return;
    // Most views are plain rectangles (screens, bars, panels): filled as such, without the
    // cost of an antialiased path the size of the stage.
    if (radius_ == 0 && !border_.isValid()) {
        painter->fillRect(rect_, fill_);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(border_.isValid() ? QPen(border_, borderWidth_) : QPen(Qt::NoPen));
    painter->setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
    const qreal inset = border_.isValid() ? borderWidth_ / 2 : 0;
    painter->drawRoundedRect(rect_.adjusted(inset, inset, -inset, -inset), radius_, radius_);
}

void View::setRect(const QRectF& rect) {
    if (rect == rect_)
        return;
    // Has to come before rect_ changes: the scene still needs the old bounds to repaint that area
    // and keep its index right.
    prepareGeometryChange();
    rect_ = rect;
}

void View::setFill(const QColor& fill, qreal radius) {
    fill_ = fill;
    radius_ = radius;
    update();
}

void View::setBorder(const QColor& border, qreal width) {
    border_ = border;
    borderWidth_ = width;
    update();
}

void View::setBlocksTaps(bool blocks) {
    blocksTaps_ = blocks;
    setAcceptedMouseButtons(blocks ? Qt::AllButtons : Qt::NoButton);
    // The scene hands the focus of a click to the topmost field under it, through views that
    // take no focus themselves; a covered field must not start taking keys.
    setFlag(ItemStopsClickFocusPropagation, blocks);
}

void View::defineHandler(const QString& name, std::function<void()> handler) {
    // Names are unique within a view; where asserts are compiled out, a second handler replaces
    // the first.
    Q_ASSERT_X(!handlers_.contains(name), "View::defineHandler", qPrintable(name));
    handlers_.insert(name, std::move(handler));
}

void View::runHandler(const QString& name) const {
    const auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd())
        qFatal("screen tree: %s has no handler named %s", qPrintable(objectName()),
               qPrintable(name));
    (*it)();
}

// An accepted press stops here, while an ignored one is offered to the next item beneath.
void View::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (blocksTaps_)
        event->accept();
    else
        event->ignore();
}

} // namespace tovel
