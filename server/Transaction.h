#pragma once

#include "server/Database.h"

namespace tovel::server {

// A write transaction that takes the write lock at its start (BEGIN IMMEDIATE), so that two
// writers queue on the busy timeout instead of one failing at its first write. It rolls back
// unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Returns once the rows are durable (the connection runs with synchronous=FULL).
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

} // namespace tovel::server
