#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace tovel {

// A named, persistent key-value store on the device. Writes are kept in memory until the
// store is flushed (or the app ends); flush() says whether they reached the disk.
class LocalStore {
public:
    LocalStore(const QString& directory, const QString& name);

    std::optional<QString> get(const QString& key) const;
    void set(const QString& key, const QString& value);
    [[nodiscard]] bool flush();

    QString fileName() const { return settings_->fileName(); }

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace tovel
