// One PostgreSQL statement: prepared on the server at its first run, with the parameter types
// of its first binding (BIGINT for whole numbers, BYTEA for blobs, text values left for the
// server to infer from the column they meet). Rows are read in text form.
#pragma once
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "server/storage/Statement.h"

namespace agente::server {

class PgConnection;

class PgStatement final : public Statement {
public:
    PgStatement(PgConnection& owner, std::string sql) : owner_(owner), sql_(std::move(sql)) {}
    ~PgStatement() override;

    bool Step() override;
    bool Run() override;
    void Reset() override;

    int64_t Int(int col) const override;
    double Real(int col) const override;
    std::string Text(int col) const override;
    bool IsNull(int col) const override;
    std::vector<unsigned char> Blob(int col) const override;

    // The server forgot its prepared statements (a new session after a lost connection).
    void Forget() { name_.clear(); }

protected:
    void BindInt(int i, int64_t v) override;
    void BindReal(int i, double v) override;
    void BindText(int i, std::string_view v) override;
    void BindNull(int i) override;
    void BindBlob(int i, const std::vector<unsigned char>& blob) override;

private:
    struct Param {
        std::string value;
        bool null = true;
        bool binary = false;
        Oid type = 0;
    };
    Param& At(int i);
    bool Execute();
    const char* Cell(int col) const;

    PgConnection& owner_;
    std::string sql_;
    std::string name_;
    std::vector<Param> params_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    bool executed_ = false;
};

}  // namespace agente::server
