#pragma once

#include "library/DownloadRow.h"

namespace tovel {

class Label;

// The download row of one entry of a course's list: the course page writes the entry's name
// into nam and its address into urll, and each tap downloads what urll holds at that moment.
class db : public DownloadRow {
    Q_OBJECT
public:
    db(Platform& platform, const QString& name, QGraphicsItem* parent = nullptr);

protected:
    QUrl address() const override;

private:
    Label* urll_ = nullptr;
};

} // namespace tovel
