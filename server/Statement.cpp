/*
 * Compiles one SQL text and runs it through SQLite. A caller binds values, calls step() until it
 * returns false, reads columns after each true, and calls reset() before the next use. A failed
 * bind or step goes to fail(), which throws with the SQL text kept in sql_; reset() and the
 * destructor report nothing.
 */
#include "server/Statement.h"

#include "server/DatabaseError.h"

#include <sqlite3.h>

#include <utility>

namespace tovel::server {

Statement::Statement(sqlite3* db, std::string_view sql)
    : db_(db)
    , sql_(sql) {
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    // A constructor that throws gets no destructor call, so the handle has to be released here.
    if (code != SQLITE_OK) {
        // SQLite may hand back a statement even on failure; never leak it.
        sqlite3_finalize(statement_);
        throw DatabaseError::from(db, code, sql);
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

// The source keeps null handles, and finalizing null does nothing, so its destructor cannot
// release the statement twice.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr))
    , statement_(std::exchange(other.statement_, nullptr))
    , sql_(std::move(other.sql_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

void Statement::bind(int index, std::string_view text) {
    // An empty view may have no data pointer; SQLite would bind NULL for that.
    const char* data = text.empty() ? "" : text.data();
    const int code =
        sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        fail(code);
}

void Statement::bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK)
        fail(code);
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    fail(code);
}

std::string Statement::columnText(int column) const {
    // The text is fetched before its size, because fetching may convert the value to UTF-8 and the
    // byte count must match the converted form. SQL NULL comes out as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string{};
}

std::int64_t Statement::columnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

// sqlite3_reset repeats the error of the last failed step, which step() has already thrown, so its
// code is dropped.
void Statement::reset() noexcept {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void Statement::fail(int code) const {
    // The connection's message is the one for this statement's failure.
    throw DatabaseError::from(db_, code, sql_);
}

} // namespace tovel::server
