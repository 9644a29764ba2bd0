#pragma once

#include "library/DownloadRow.h"
#include "platform/AppSettings.h"

namespace tovel {

// The download row `eng`: it always downloads one fixed file, which the setting EngFileUrl
// names, on the makers' server unless a deployment says otherwise.
class FixedFileRow : public DownloadRow {
    Q_OBJECT
public:
    explicit FixedFileRow(Platform& platform, QGraphicsItem* parent = nullptr);

    static AppSettings::AddressSetting setting();
    // The file of EngFileUrl, by default "files/sample.pdf" under ServerBaseUrl.
    static QUrl file(const AppSettings& settings);

protected:
    QUrl address() const override { return file_; }

private:
    QUrl file_;
};

} // namespace tovel
