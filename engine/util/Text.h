// Text helpers shared by every screen: white-space trimming and blank checks over UTF-8 text, and
// culture-invariant upper/lower casing of the Latin letters European Portuguese uses.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// White space is ASCII tab to carriage return and space, plus the Unicode space characters
// (no-break space, the U+2000 block, ideographic space and the line/paragraph separators).
std::string_view Trim(std::string_view text);
// True when the text is empty or only white space.
bool IsBlank(std::string_view text);

// Invariant casing: ASCII, Latin-1 and Latin Extended-A letters change case ("ÇÃO" <-> "ção");
// every other character, and any byte that is not valid UTF-8, is copied unchanged.
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text);

// A count with its word in the right number: "1 certa", "0 certas", "3 certas".
std::string Contagem(long long n, std::string_view singular, std::string_view plural);

}  // namespace engine
