// Reads `application/x-www-form-urlencoded` text (a query string or a form body) into fields:
// pairs split on '&' and the first '=', percent escapes decoded, '+' read as a space.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace agente::server {

using FormFields = std::vector<std::pair<std::string, std::string>>;

class FormDecoder {
public:
    // Appends the pairs of `text` to `out` in the order written. Spaces and tabs around a name
    // or a value are dropped; a pair without a name is skipped; a malformed escape is kept as
    // written. A name sent twice stays twice: the first one is the field's value.
    static void Decode(std::string_view text, FormFields& out);
};

}  // namespace agente::server
