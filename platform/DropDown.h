#pragma once

#include <QGraphicsProxyWidget>
#include <QStringList>

class QComboBox;

namespace tovel {

// A drop-down list: the system's own, in the scene. The selected index is -1 while no item
// is selected.
class DropDown : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    DropDown(const QString& name, QGraphicsItem* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);
    QString selectedLabel() const;
    void setSize(qreal width, qreal height);

    QComboBox* comboBox() const { return combo_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QComboBox* combo_ = nullptr;
};

} // namespace tovel
