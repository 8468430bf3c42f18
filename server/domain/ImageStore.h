// Prize pictures kept in the database and served under /imagens/NAME. Names are plain
// (letters, digits, '-', '_', '.'), so no request can reach a file outside the store.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

struct StoredImage {
    std::string contentType;
    std::vector<unsigned char> bytes;
};

class ImageStore {
public:
    static constexpr const char* kPathPrefix = "/imagens/";
    static bool IsValidName(std::string_view name);
    // "image/png" or "image/jpeg" from the file's first bytes; nothing for anything else.
    static std::optional<std::string> ContentTypeOf(const std::vector<unsigned char>& bytes);
    static Status Put(Connection& db, std::string_view name,
                      const std::vector<unsigned char>& bytes);
    static bool Has(Connection& db, std::string_view name);
    static std::optional<StoredImage> Get(Connection& db, std::string_view name);
};

}  // namespace agente::server
