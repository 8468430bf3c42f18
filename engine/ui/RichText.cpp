// A plain scanner for the label markup (no regular expressions).
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Scans label text once from left to right, cutting it at each '<' or '&', and keeps a stack of
// the open tags. Each piece of text takes its style from that stack when it is emitted, and joins
// the previous span if the style is the same. Whatever is not recognised as markup is emitted as
// written. Escape is the counterpart that makes arbitrary text pass through Parse unchanged.
struct OpenTag {
    bool bold;  // else a colour
    Color color;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Removes the innermost open tag of the kind; false when none is open.
bool Close(std::vector<OpenTag>& open, bool bold) {
    // Searches from the newest tag and may remove one from beneath others, so a bold tag closed
    // inside a still open colour leaves the colour in force.
    for (size_t i = open.size(); i-- > 0;)
        if (open[i].bold == bold) {
            open.erase(open.begin() + long(i));
            return true;
        }
    return false;
}

struct Reference {
    std::string_view written;
    std::string_view shown;
};
constexpr Reference kReferences[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};

}  // namespace

// Works character by character, so the '&' of a reference it has just written is not escaped
// again.
std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

RichText::Parsed RichText::Parse(std::string_view text) {
    Parsed out;
    Parse(text, out);
    return out;
}

// The text must not point into `out`, whose strings are overwritten during the scan.
void RichText::Parse(std::string_view text, Parsed& out) {
    // Reused from call to call (a label that changes every frame parses without allocating).
    static thread_local std::vector<OpenTag> open;
    // The stack outlives the call, so tags left open by the previous text must be dropped here.
    open.clear();
    out.plain.clear();
    out.hadMarkup = false;
    size_t used = 0;  // spans of `out` written so far; the rest are old ones, reused in place

    auto style = [&] {
        Span s;
        // Runs from the outermost tag to the innermost, so the innermost colour wins.
        for (const auto& t : open) {
            if (t.bold)
                s.bold = true;
            else
                s.color = t.color;
        }
        return s;
    };
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        out.plain.append(piece);
        Span s = style();
        if (used > 0 && out.spans[used - 1].bold == s.bold &&
            out.spans[used - 1].color == s.color) {
            out.spans[used - 1].text.append(piece);
            return;
        }
        // Spans are added only once the old ones are used up; assign then reuses each old string's
        // storage.
        if (used == out.spans.size()) out.spans.emplace_back();
        Span& into = out.spans[used++];
        into.text.assign(piece);
        into.color = s.color;
        into.bold = s.bold;
    };

    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find_first_of("<&", i);
        if (lt == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        if (text[lt] == '&') {
            std::string_view rest = text.substr(lt);
            // Without a match, the '&' itself is shown and the scan moves on by one character.
            size_t length = 1;
            std::string_view shown = "&";
            for (auto [reference, character] : kReferences)
                if (rest.substr(0, reference.size()) == reference) {
                    length = reference.size();
                    shown = character;
                    out.hadMarkup = true;
                    break;
                }
            emit(shown);
            // The shown character is not scanned again: "&amp;lt;" gives '&' followed by the plain
            // text "lt;", not '<'.
            i = lt + length;
            continue;
        }
        size_t gt = text.find('>', lt + 1);
        size_t nextLt = text.find('<', lt + 1);
        // In "1 < 2 <b>x</b>" the second '<' comes before any '>', so the first is plain text and
        // the bold tag is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            emit("<");  // not a tag: shown as written
            i = lt + 1;
            continue;
        }
        std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        bool consumed = false;
        if (EqualsNoCase(tag, "b")) {
            open.push_back({true, {}});
            consumed = true;
        } else if (EqualsNoCase(tag, "/b")) {
            // With nothing open, Close returns false and the tag is shown as written.
            consumed = Close(open, true);
        } else if (EqualsNoCase(tag, "/color")) {
            consumed = Close(open, false);
        } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
            std::string_view value = tag.substr(6);
            // The length check keeps a lone quote from counting as both its opening and closing
            // one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            if (!value.empty() && value[0] == '#')
                if (auto c = Color::FromHex(value)) {
                    open.push_back({false, *c});
                    consumed = true;
                }
        }
        if (consumed) {
            out.hadMarkup = true;
            i = gt + 1;
        } else {
            emit(text.substr(lt, gt - lt + 1));
            i = gt + 1;
        }
    }
    // Drops spans left from a longer earlier text.
    out.spans.resize(used);
}

}  // namespace engine
