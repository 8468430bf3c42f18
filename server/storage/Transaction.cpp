// A write transaction.
#include "server/storage/Transaction.h"

namespace agente::server {

Transaction::Transaction(Connection& db, Isolation isolation) : db_(db) {
    db_.ResetAll();
    open_ = db_.BeginWrite(isolation == Isolation::Serializable);
}

Transaction::~Transaction() {
    if (open_) {
        db_.ResetAll();
        // A rollback must run even after an error, so it bypasses the sticky error.
        std::string kept = db_.ErrorText();
        bool conflict = db_.Conflicted();
        db_.ClearError();
        db_.RollbackWrite();
        db_.RestoreError(std::move(kept), conflict);
    }
}

bool Transaction::Commit() {
    if (!open_) return false;
    if (db_.HasError()) return false;
    db_.ResetAll();
    if (!db_.CommitWrite()) return false;
    open_ = false;
    return true;
}

}  // namespace agente::server
