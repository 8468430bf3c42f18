// The few rewrites SQL written for both backends needs on PostgreSQL: ? and ?N placeholders
// become $N, INSERT OR IGNORE becomes ON CONFLICT DO NOTHING, and the schema's SQLite types
// (INTEGER, INTEGER PRIMARY KEY, BLOB) become BIGINT, an identity key and BYTEA.
#pragma once
#include <string>
#include <string_view>

namespace agente::server {

class PgSql {
public:
    static std::string Query(std::string_view sql);
    static std::string Ddl(std::string_view ddl);
};

}  // namespace agente::server
