#pragma once

#include "server/Statement.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace tovel::server {

// One SQLite connection, owned; move-only, closed on every path, a failed open included.
// A connection serves one thread at a time.
class Database {
public:
    // Opens or creates the file, and waits up to busyTimeout for a lock that another
    // connection holds instead of failing at once.
    Database(const std::string& path, std::chrono::milliseconds busyTimeout);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL without parameters (pragmas, schema, transaction control); several statements
    // may follow one another.
    void execute(std::string_view sql);
    Statement prepare(std::string_view sql);
    // Calls watcher after every commit of this connection with the pages that the log then
    // holds, and no longer copies them back into the database file itself: that is left to
    // checkpoint(), on another connection.
    void watchLog(std::function<void(int pages)> watcher);
    // Copies the log back into the database file as far as no reader still needs it, without
    // waiting for anyone, writers included.
    void checkpoint();
    // True when the file this connection has open is no longer the one at its path: removed,
    // or replaced by another.
    bool hasMoved() const;
    // Rows that the last INSERT, UPDATE or DELETE changed.
    int changes() const;
    // False once a transaction ended, by a commit or by SQLite rolling it back on an error.
    bool inTransaction() const;
    // The text of the first column of the first row, for pragmas that answer with a value.
    std::string queryText(std::string_view sql);

private:
    sqlite3* db_ = nullptr;
    // Where SQLite calls back; on the heap, so that it stays put when the connection moves.
    std::unique_ptr<std::function<void(int)>> logWatcher_;
};

} // namespace tovel::server
