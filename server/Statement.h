#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tovel::server {

// One prepared statement, owned; move-only so that it is finalized exactly once. Values are
// only ever bound, never spliced into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite. The text is copied with its length, so a
    // string_view need not end in NUL and may hold one.
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);

    // Runs to the next row: true when a row is there, false when the statement is done.
    bool step();
    std::string columnText(int column) const;
    std::int64_t columnInt64(int column) const;

    // Makes the statement ready for its next use and drops its bound values.
    void reset() noexcept;

    // Resets the statement when the scope that used it ends, on every path out.
    class Use {
    public:
        explicit Use(Statement& statement)
            : statement_(statement) {}
        ~Use() { statement_.reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Statement* operator->() { return &statement_; }

    private:
        Statement& statement_;
    };

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
};

} // namespace tovel::server
