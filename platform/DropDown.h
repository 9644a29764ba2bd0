#pragma once

#include "platform/Button.h"

#include <QStringList>

namespace tovel {

// A drop-down list drawn by the app itself: a box that shows the selected item and, on a tap,
// opens the scene's one list of items (DropDownList) above everything else, where a tap on an
// item selects it. The selected index is -1 while no item is selected.
class DropDown : public Button {
    Q_OBJECT
public:
    enum { Type = DropDownType };

    DropDown(const QString& name, QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The first item is selected, or none when there are no items.
    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    int selectedIndex() const { return selected_; }
    // An index outside the items selects none.
    void setSelectedIndex(int index);
    // The selected item's text, empty while none is selected.
    QString selectedLabel() const;

signals:
    void selectionChanged(int index);

private:
    QStringList items_;
    int selected_ = -1;
};

} // namespace tovel
