#pragma once

#include "library/DownloadRow.h"

namespace tovel {

// The download row `eng`: it always downloads one fixed file, which the settings name
// (AppSettings::engFile), on the makers' server unless a deployment says otherwise.
class FixedFileRow : public DownloadRow {
    Q_OBJECT
public:
    explicit FixedFileRow(Platform& platform, QGraphicsItem* parent = nullptr);

protected:
    QUrl address() const override { return file_; }

private:
    QUrl file_;
};

} // namespace tovel
