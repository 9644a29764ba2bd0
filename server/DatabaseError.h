#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace tovel::server {

// A failed SQLite call: its result code, SQLite's own message and the statement it ran, so
// that the log says what went wrong without a debugger.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, std::string_view message, std::string_view sql);
    // Takes the message from the connection that failed.
    static DatabaseError from(sqlite3* db, int code, std::string_view sql);

    int code() const { return code_; }
    const std::string& sql() const { return sql_; }

private:
    int code_;
    std::string sql_;
};

} // namespace tovel::server
