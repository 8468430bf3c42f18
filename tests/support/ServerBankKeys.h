// Changes a test server's question bank straight in its SQLite file: every right answer set to
// one letter, so that a fair mission's answers can be chosen knowing which is right (the server
// serves each question without its key, and a test plays as a person who knows them), or the
// whole bank taken out of play and put back. Header only: a test program that includes it
// links SQLite.
#pragma once
#include <sqlite3.h>

#include <string>

namespace testsupport {

// Runs `sql` on the database at `dbPath`; false with the reason, or when it changed no row.
inline bool ChangeServerBank(const std::string& dbPath, const std::string& sql, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open " + dbPath;
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK &&
              sqlite3_changes(db) > 0;
    if (!ok) why = error ? error : "no question in the bank";
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// Every question's key becomes `letra` (1 for A, 2 for B, 3 for C).
inline bool SetEveryRightAnswer(const std::string& dbPath, int letra, std::string& why) {
    return ChangeServerBank(dbPath,
                            "UPDATE perguntas SET resposta_certa = " + std::to_string(letra), why);
}

// Every question in play, or none.
inline bool SetBankInPlay(const std::string& dbPath, bool emJogo, std::string& why) {
    return ChangeServerBank(
        dbPath, std::string("UPDATE perguntas SET ativo = ") + (emJogo ? "1" : "0"), why);
}

}  // namespace testsupport
