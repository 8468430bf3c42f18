// A write transaction: a check and the write that depends on it (balance and debit, open session
// and its result) see the same state, whichever process runs them. Rolled back unless
// committed, and never committed after a storage error.
#pragma once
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
    bool open_ = false;
};

}  // namespace agente::server
