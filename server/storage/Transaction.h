// A write transaction: a check and the write that depends on it (balance and debit, open session
// and its result) see the same state, whichever process runs them. Rolled back unless
// committed, and never committed after a storage error.
#pragma once
#include "server/storage/Connection.h"

namespace agente::server {

class Transaction {
public:
    enum class Isolation {
        Serializable,
        // For a transaction whose every write states its own condition (UPDATE ... WHERE the
        // state it expects, then a check of the rows changed) or meets a unique key: it needs
        // no snapshot of its earlier reads, and so never clashes with its neighbours.
        WritesRecheck,
    };
    explicit Transaction(Connection& db, Isolation isolation = Isolation::Serializable);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Commit();

private:
    Connection& db_;
    bool open_ = false;
};

}  // namespace agente::server
