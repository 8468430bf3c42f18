// One HTTP request as the server read it, independent of the network layer: method, target,
// decoded path, headers (names compared without case), the fields of the query and of a form
// body, and the peer's address.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/http/FormDecoder.h"

namespace agente::server {

class HttpRequest {
public:
    HttpRequest() = default;
    // Splits `target` into its path (percent-decoded, '+' kept) and its query, whose pairs
    // become the first fields.
    HttpRequest(std::string method, std::string target);

    std::string method;
    std::string target;
    std::string path;
    std::string clientAddress;

    void AddHeader(std::string name, std::string value);
    bool HasHeader(std::string_view name) const;
    // The first header of that name, or the empty text.
    std::string Header(std::string_view name) const;
    // Every header of that name in the order they came, joined with commas (one list, as a
    // header sent several times means), or the empty text.
    std::string JoinedHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }

    // Reads `body` as a form when the request says it is one (Content-Type
    // application/x-www-form-urlencoded); its pairs follow the query's.
    void AddBody(std::string_view body);
    bool Has(std::string_view name) const;
    // The first value sent under that name (the query's before the body's), or the empty text.
    std::string Field(std::string_view name) const;
    const FormFields& Fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> headers_;
    FormFields fields_;
};

}  // namespace agente::server
