// A write transaction.
#include "server/storage/Transaction.h"

namespace agente::server {

Transaction::Transaction(Connection& db) : db_(db) {
    if (db_.WriterLock()) turn_ = std::unique_lock<std::mutex>(*db_.WriterLock());
    db_.ResetAll();
    open_ = !db_.HasError() && db_.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        db_.ResetAll();
        // A rollback must run even after an error, so it bypasses the sticky error.
        std::string kept = db_.ErrorText();
        db_.ClearError();
        db_.Exec("ROLLBACK");
        db_.RestoreError(std::move(kept));
    }
}

bool Transaction::Commit() {
    if (!open_) return false;
    if (db_.HasError()) return false;
    db_.ResetAll();
    if (!db_.Exec("COMMIT")) return false;
    open_ = false;
    if (turn_.owns_lock()) turn_.unlock();
    return true;
}

}  // namespace agente::server
