// One HTTP request as the server read it.
#include "server/http/HttpRequest.h"

#include "server/core/Text.h"

namespace agente::server {

namespace {

// Folds only ASCII A-Z, so the result does not depend on the locale; other bytes must match
// exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

HttpRequest::HttpRequest(std::string m, std::string t)
    : method(std::move(m)), target(std::move(t)) {
    // The split comes before decoding, so an escaped %3F stays in the path: "/a%3Fb?x=1" gives
    // path "/a?b" and query "x=1". Without a '?', q is npos and substr takes the whole target.
    size_t q = target.find('?');
    path = Text::PercentDecode(std::string_view(target).substr(0, q), false);
    if (q != std::string::npos)
        FormDecoder::Decode(std::string_view(target).substr(q + 1), fields_);
}

void HttpRequest::AddHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
}

bool HttpRequest::HasHeader(std::string_view name) const {
    for (const auto& [k, v] : headers_)
        if (SameNameIgnoringCase(k, name)) return true;
    return false;
}

// The first match wins; an absent header and an empty one both give "", and HasHeader tells them
// apart.
std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [k, v] : headers_)
        if (SameNameIgnoringCase(k, name)) return v;
    return {};
}

std::string HttpRequest::JoinedHeader(std::string_view name) const {
    std::string all;
    for (const auto& [k, v] : headers_) {
        if (!SameNameIgnoringCase(k, name)) continue;
        // Values "a" and "b" give "a,b"; leading empty values add no comma.
        if (!all.empty()) all += ',';
        all += v;
    }
    return all;
}

// Call after the headers are added: without a Content-Type the body is ignored.
void HttpRequest::AddBody(std::string_view body) {
    std::string type = Header("Content-Type");
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    // Compares only the prefix, so parameters such as "; charset=utf-8" may follow.
    if (type.size() >= kForm.size() && SameNameIgnoringCase(type.substr(0, kForm.size()), kForm))
        FormDecoder::Decode(body, fields_);
}

bool HttpRequest::Has(std::string_view name) const {
    for (const auto& [k, v] : fields_)
        if (k == name) return true;
    return false;
}

// Unlike header names, field names are case-sensitive; of duplicates, the first in fields_ is
// returned.
std::string HttpRequest::Field(std::string_view name) const {
    for (const auto& [k, v] : fields_)
        if (k == name) return v;
    return {};
}

}  // namespace agente::server
