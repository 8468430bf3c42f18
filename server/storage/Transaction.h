// A write transaction (BEGIN IMMEDIATE): writers queue here, so a check and the write that
// depends on it (balance and debit, open session and its result) see the same state.
// Rolled back unless committed, and never committed after a storage error.
#pragma once
#include <mutex>

#include "server/storage/Connection.h"

namespace agente::server {

class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Commit();

private:
    Connection& db_;
    std::unique_lock<std::mutex> turn_;
    bool open_ = false;
};

}  // namespace agente::server
