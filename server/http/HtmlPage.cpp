// The few pages a browser opens.
#include "server/http/HtmlPage.h"

#include "server/core/Text.h"

namespace agente::server {

// Wraps a body in a complete styled page, with the escaped title used for both the tab and the
// heading. The body is inserted as it is, so callers must escape the text in it, as Paragraph
// does.
std::string HtmlPage::Render(std::string_view title, std::string_view bodyHtml) {
    std::string t = Text::HtmlEscape(title);
    return "<!DOCTYPE html>\n<html lang=\"pt-PT\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           t +
           "</title><style>body{font-family:sans-serif;background:#0b1630;color:#fff;"
           "max-width:32em;margin:2em auto;padding:0 1em}h1{color:#ffd400}"
           "input,button{font-size:1.1em;padding:.5em;margin:.3em 0;width:100%;"
           "box-sizing:border-box}button{background:#ffd400;border:0;color:#000;"
           "font-weight:bold}.caixa{background:#14244a;padding:1em;border-radius:8px}"
           "</style></head><body><h1>" +
           t + "</h1><div class=\"caixa\">" + std::string(bodyHtml) + "</div></body></html>\n";
}

// Takes plain text, not markup: a tag passed here appears on the page as written. Paragraphs can
// be joined to form Render's body.
std::string HtmlPage::Paragraph(std::string_view text) {
    return "<p>" + Text::HtmlEscape(text) + "</p>";
}

}  // namespace agente::server
