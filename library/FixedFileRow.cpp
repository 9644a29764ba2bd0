#include "library/FixedFileRow.h"

#include "platform/Label.h"
#include "platform/Platform.h"

namespace tovel {

FixedFileRow::FixedFileRow(Platform& platform, QGraphicsItem* parent)
    : DownloadRow(platform, QStringLiteral("eng"), parent)
    , file_(file(platform.settings())) {
    child<Label>(u"nam")->setText(Downloads::suggestedName(file_));
}

AppSettings::AddressSetting FixedFileRow::setting() {
    return {QStringLiteral("EngFileUrl"),
            QStringLiteral("the fixed file of the sample download row, which no screen shows"),
            QStringLiteral("files/sample.pdf under ServerBaseUrl")};
}

QUrl FixedFileRow::file(const AppSettings& settings) {
    return settings.address(
        setting().key, settings.serverBaseUrl.resolved(QUrl(QStringLiteral("files/sample.pdf"))));
}

} // namespace tovel
