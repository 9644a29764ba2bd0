#pragma once

#include "library/DownloadRow.h"

namespace tovel {

// A download row for the one fixed file that the settings name (AppSettings::engFile), on
// the makers' server unless a deployment says otherwise.
class eng : public DownloadRow {
    Q_OBJECT
public:
    explicit eng(Platform& platform, QGraphicsItem* parent = nullptr);

protected:
    QUrl address() const override { return file_; }

private:
    QUrl file_;
};

} // namespace tovel
