// Sets the right answer of every question in a test server's bank, straight in its SQLite file,
// so that a fair mission's answers can be chosen by letter knowing which is right: the server
// serves each question without its key, and a test plays as a person who knows them. Header
// only: a test program that includes it links SQLite.
#pragma once
#include <sqlite3.h>

#include <string>

namespace testsupport {

// Every question's key becomes `letra` (1 for A, 2 for B, 3 for C); false with the reason.
inline bool SetEveryRightAnswer(const std::string& dbPath, int letra, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open " + dbPath;
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    std::string sql = "UPDATE perguntas SET resposta_certa = " + std::to_string(letra);
    char* error = nullptr;
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK &&
              sqlite3_changes(db) > 0;
    if (!ok) why = error ? error : "no question in the bank";
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

}  // namespace testsupport
