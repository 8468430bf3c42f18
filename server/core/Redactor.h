// Masks secrets in texts that reach the log: the values of query parameters that carry tokens
// or passwords, and bearer credentials.
#pragma once
#include <string>
#include <string_view>

namespace agente::server {

class Redactor {
public:
    // "/x?token=abc&id=3" -> "/x?token=[REDACTED]&id=3". Names are compared as the server reads
    // them: percent-decoded, without case.
    static std::string MaskTarget(std::string_view target);
    static bool IsSecretName(std::string_view name);
};

}  // namespace agente::server
