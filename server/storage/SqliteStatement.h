// One prepared SQLite statement.
#pragma once
#include <sqlite3.h>

#include "server/storage/Statement.h"

namespace agente::server {

// Declared only, because SqliteConnection.h includes this header.
class SqliteConnection;

class SqliteStatement final : public Statement {
public:
    // Takes over stmt, which the destructor finalizes.
    SqliteStatement(SqliteConnection& owner, sqlite3_stmt* stmt) : owner_(owner), stmt_(stmt) {}
    ~SqliteStatement() override;

    bool Step() override;
    bool Run() override;
    void Reset() override;

    // Columns count from 0, parameters from 1. Values are there to read only while the last Step
    // returned true.
    int64_t Int(int col) const override;
    double Real(int col) const override;
    std::string Text(int col) const override;
    // Ask this before reading the column as another type, since a conversion leaves SQLite's
    // reported type undefined.
    bool IsNull(int col) const override;
    std::vector<unsigned char> Blob(int col) const override;

protected:
    void BindInt(int i, int64_t v) override;
    void BindReal(int i, double v) override;
    void BindText(int i, std::string_view v) override;
    void BindNull(int i) override;
    void BindBlob(int i, const std::vector<unsigned char>& blob) override;

private:
    void Check(int rc, const char* what);

    // Used by every bind and step, so the connection must outlive them.
    SqliteConnection& owner_;
    sqlite3_stmt* stmt_;
    bool started_ = false;  // stepped since its last reset (counted once per execution)
};

}  // namespace agente::server
