#include "server/Database.h"

#include "server/DatabaseError.h"

#include <sqlite3.h>

#include <utility>

namespace tovel::server {

Database::Database(const std::string& path, std::chrono::milliseconds busyTimeout) {
    // Each connection is used by one thread at a time, so SQLite's own mutexes only cost.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // The error copies the message out of the connection, so it must be built before the
        // close.
        DatabaseError error = DatabaseError::from(db_, code, "open " + path);
        // A failed open still hands back a handle that must be closed.
        sqlite3_close(std::exchange(db_, nullptr));
        throw error;
    }
    // Makes later errors specific: a broken UNIQUE rule reports 2067 instead of the general 19.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
}

Database::~Database() {
    sqlite3_close(db_);
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr))
    , logWatcher_(std::move(other.logWatcher_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        sqlite3_close(db_);
        db_ = std::exchange(other.db_, nullptr);
        logWatcher_ = std::move(other.logWatcher_);
    }
    return *this;
}

void Database::watchLog(std::function<void(int pages)> watcher) {
    logWatcher_ = std::make_unique<std::function<void(int)>>(std::move(watcher));
    // This takes the place of SQLite's own checkpoint after commits.
    sqlite3_wal_hook(
        db_,
        [](void* watcher, sqlite3*, const char*, int pages) {
            (*static_cast<std::function<void(int)>*>(watcher))(pages);
            return SQLITE_OK;
        },
        logWatcher_.get());
}

void Database::checkpoint() {
    const int code =
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy: another connection, in this process or another, is at it already.
    if (code != SQLITE_OK && code != SQLITE_BUSY)
        throw DatabaseError::from(db_, code, "checkpoint");
}

void Database::execute(std::string_view sql) {
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // The exception copies the message, so SQLite's buffer can be freed before the throw.
        DatabaseError error(code, message ? message : sqlite3_errstr(code), sql);
        sqlite3_free(message);
        throw error;
    }
}

bool Database::hasMoved() const {
    int moved = 0;
    const int code = sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return code != SQLITE_OK || moved != 0;
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

bool Database::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

Statement Database::prepare(std::string_view sql) {
    return Statement(db_, sql);
}

std::string Database::queryText(std::string_view sql) {
    Statement statement = prepare(sql);
    return statement.step() ? statement.columnText(0) : std::string{};
}

} // namespace tovel::server
