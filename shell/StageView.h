#pragma once

#include <QGraphicsView>

namespace tovel {

// The app's window: shows the portrait stage scaled to fit, letter-boxed in the margins.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit StageView(QGraphicsScene* scene, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tovel
