#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>

namespace tovel {

// Item types of our own, so that qgraphicsitem_cast and tests can tell our items apart.
enum ItemType {
    ViewType = QGraphicsItem::UserType + 1,
    ButtonType,
    LabelType,
    ClipType,
    DropDownType,
};

// Finds a direct child item by its instance name (the objectName). A missing name is a
// programming error in the screen tree, so it stops the app with the name in the message
// rather than letting a handler silently do nothing.
QGraphicsObject* childNamed(const QGraphicsItem* parent, QStringView name);
// The same, or null when there is no such child.
QGraphicsObject* findChildNamed(const QGraphicsItem* parent, QStringView name);
// A view's own shown flag, whatever the views that hold it: hiding a view leaves the flags of
// the views inside it as they were, and they count again once it is shown.
inline bool isShown(const QGraphicsItem* item) {
    return item->isVisibleTo(item->parentItem());
}
// Walks a path of instance names separated by "/" ("Engineering/EngMenus").
QGraphicsObject* descendantAt(const QGraphicsItem* parent, QStringView path);

// An instance or handler name of the app's own tables, which are plain ASCII, as Qt text.
inline QString nameText(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
// Such names joined into a path for descendantAt(): {"Files", "Engineering", "EngMenus"}.
QString namePath(std::initializer_list<std::string_view> names);

// A named view of the screen tree: a light item with a size, an optional rounded fill, and
// named children. Screens derive from it and build their designed children in their
// constructors; what a handler shows or hides it reaches by name.
class View : public QGraphicsObject {
    Q_OBJECT
public:
    enum { Type = ViewType };

    explicit View(const QString& name, QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return rect_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setRect(const QRectF& rect);
    void setSize(qreal width, qreal height) { setRect(QRectF(0, 0, width, height)); }
    QRectF rect() const { return rect_; }

    // A rounded background; an invalid colour draws nothing.
    void setFill(const QColor& fill, qreal radius = 0);
    void setBorder(const QColor& border, qreal width = 1);

    // A view over the rest of the app takes every tap on its area, so nothing under it
    // reacts; other views let taps through to what lies beneath.
    void setBlocksTaps(bool blocks);

    QGraphicsObject* child(QStringView name) const { return childNamed(this, name); }
    template <class T> T* child(QStringView name) const;
    QGraphicsObject* at(QStringView path) const { return descendantAt(this, path); }
    template <class T> T* at(QStringView path) const;

    // Handlers that a table of names drives (one per course, say) are registered here under
    // their names, so that the name the screen's designer gave stays reachable.
    void defineHandler(const QString& name, std::function<void()> handler);
    bool hasHandler(const QString& name) const { return handlers_.contains(name); }
    void runHandler(const QString& name) const;
    // Runs the handler of that name on every emission of the sender's signal (a tap).
    template <class Sender, class Signal>
    void runHandlerOn(Sender* sender, Signal signal, const QString& name);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF rect_;
    QColor fill_;
    qreal radius_ = 0;
    QColor border_;
    qreal borderWidth_ = 0;
    bool blocksTaps_ = false;
    QHash<QString, std::function<void()>> handlers_;
};

// Resolves a child to the expected class, stopping the app when the tree is not as designed.
QGraphicsObject* requireType(QGraphicsObject* item, bool matches, const char* typeName);

template <class T> T* typed(QGraphicsObject* item) {
    T* result = qobject_cast<T*>(item);
    requireType(item, result != nullptr, T::staticMetaObject.className());
    return result;
}

template <class T> T* View::child(QStringView name) const {
    return typed<T>(child(name));
}

template <class T> T* View::at(QStringView path) const {
    return typed<T>(at(path));
}

template <class Sender, class Signal>
void View::runHandlerOn(Sender* sender, Signal signal, const QString& name) {
    connect(sender, signal, this, [this, name] { runHandler(name); });
}

} // namespace tovel
