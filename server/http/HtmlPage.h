// The few pages a browser opens (payment checkout, e-mail confirmation, password reset): one
// plain, mobile-friendly layout; every outside text is escaped.
#pragma once
#include <string>
#include <string_view>

namespace agente::server {

class HtmlPage {
public:
    // `bodyHtml` is trusted markup built by the caller from escaped parts.
    static std::string Render(std::string_view title, std::string_view bodyHtml);
    static std::string Paragraph(std::string_view text);
};

}  // namespace agente::server
