#include "platform/LocalStore.h"

#include <QDir>

namespace tovel {

LocalStore::LocalStore(const QString& directory, const QString& name)
    : settings_(std::make_unique<QSettings>(QDir(directory).filePath(name + QStringLiteral(".ini")),
                                            QSettings::IniFormat)) {}

std::optional<QString> LocalStore::get(const QString& key) const {
    const QVariant value = settings_->value(key);
    // Only an absent key is invalid; a stored empty string comes back as a value.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void LocalStore::set(const QString& key, const QString& value) {
    settings_->setValue(key, value);
}

bool LocalStore::flush() {
    QDir().mkpath(QFileInfo(settings_->fileName()).absolutePath());
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace tovel
