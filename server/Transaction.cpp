#include "server/Transaction.h"

#include "server/DatabaseError.h"

namespace tovel::server {

Transaction::Transaction(Database& db)
    : db_(db) {
    db_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        db_.execute("ROLLBACK");
    } catch (const DatabaseError&) {
        // SQLite may already have rolled back on the error that brought us here.
    }
}

void Transaction::commit() {
    db_.execute("COMMIT");
    open_ = false;
}

} // namespace tovel::server
