/*
 * Builds the exception text for a failed SQLite call, once, at construction, and keeps the code
 * and statement beside it. Code 5 on COMMIT reads: sqlite error 5 (database is locked): database
 * is locked in "COMMIT".
 */
#include "server/DatabaseError.h"

#include <sqlite3.h>

namespace tovel::server {

namespace {

std::string describe(int code, std::string_view message, std::string_view sql) {
    std::string text = "sqlite error ";
    text += std::to_string(code);
    text += " (";
    text += sqlite3_errstr(code);
    text += "): ";
    text += message;
    if (!sql.empty()) {
        text += " in \"";
        text += sql;
        text += '"';
    }
    return text;
}

} // namespace

DatabaseError::DatabaseError(int code, std::string_view message, std::string_view sql)
    : std::runtime_error(describe(code, message, sql))
    , code_(code)
    , sql_(sql) {}

DatabaseError DatabaseError::from(sqlite3* db, int code, std::string_view sql) {
    // The handle is null when SQLite could not allocate a connection; the code's general text then
    // stands in.
    return DatabaseError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code), sql);
}

} // namespace tovel::server
