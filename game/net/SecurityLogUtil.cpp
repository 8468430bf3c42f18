// Log redaction as a plain scanner (no regular expressions, linear time).
//
// The masking is defined as six replacements applied one after the other, each to every
// leftmost match, keys matched in any letter case:
// (a JSON value is a string literal, escaped quotes included: "(?:[^"\\]|\\.)*")
//   1 "auth_token"\s*:\s*"[^"]*"    -> "auth_token":"[REDACTED]"
//   2 "token_sessao"\s*:\s*"[^"]*"  -> "token_sessao":"[REDACTED]"
//   3 "password"\s*:\s*"[^"]*"      -> "password":"[REDACTED]"
//   4 "nova_password"\s*:\s*"[^"]*" -> "nova_password":"[REDACTED]"
//   5 auth_token=[^&\s]+            -> auth_token=[REDACTED]
//   6 token_sessao=[^&\s]+          -> token_sessao=[REDACTED]
// Later replacements see the output of earlier ones, and that matters (a "password" member
// whose value starts an "auth_token" member is masked differently than in one combined pass),
// so the passes stay separate. What makes them cheap: every match starts at a fixed offset from
// one of three words (auth_token, token_sessao, password), and a replacement never creates a new
// occurrence of these words (it writes the matched key back, and "[REDACTED]" holds none). So
// one scan finds the words, each pass tries its matches only there, and after a pass the word
// positions are moved to where its output put them.
#include "game/net/SecurityLogUtil.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace agente {
namespace {

enum Word { kAuthToken, kTokenSessao, kPassword, kWordCount };

struct Rule {
    Word word;
    size_t wordOffset;  // from the match's first character to the word
    std::string_view key;
    bool json;  // "key" : "value"  or  key=value
};

constexpr Rule kRules[] = {
    {kAuthToken, 1, "auth_token", true},  {kTokenSessao, 1, "token_sessao", true},
    {kPassword, 1, "password", true},     {kPassword, 6, "nova_password", true},
    {kAuthToken, 0, "auth_token", false}, {kTokenSessao, 0, "token_sessao", false},
};

// What each rule writes, in kRules' order.
constexpr std::string_view kReplacement[] = {
    R"("auth_token":"[REDACTED]")", R"("token_sessao":"[REDACTED]")",
    R"("password":"[REDACTED]")",   R"("nova_password":"[REDACTED]")",
    "auth_token=[REDACTED]",        "token_sessao=[REDACTED]",
};

// The white space of \s: space, tab, line feed, vertical tab, form feed, carriage return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// `key` (lower case) at `at`, in any letter case.
bool KeyAt(std::string_view s, size_t at, std::string_view key) {
    if (at > s.size() || s.size() - at < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char c = s[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        if (c != key[i]) return false;
    }
    return true;
}

using WordLists = std::vector<size_t>[kWordCount];

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// Non-zero when some byte of `x` equals `b` (may also flag a byte above a true hit).
uint64_t HasByte(uint64_t x, unsigned char b) {
    uint64_t v = x ^ (kEveryByte * b);
    return (v - kEveryByte) & ~v & (kEveryByte * 0x80);
}

// Every place where one of the words starts. Each occurrence is found from one character of it
// that has no other case: '_' for auth_token and token_sessao (memchr finds them), and for
// password its 'w', which is rare in this game's texts (eight bytes are tested at a time).
void FindWords(std::string_view s, WordLists& words) {
    if (s.empty()) return;
    const char* data = s.data();
    const size_t n = s.size();
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '_', data + n - p)));
         ++p) {
        size_t i = static_cast<size_t>(p - data);
        if (i >= 4 && KeyAt(s, i - 4, "auth_token")) words[kAuthToken].push_back(i - 4);
        if (i >= 5 && KeyAt(s, i - 5, "token_sessao")) words[kTokenSessao].push_back(i - 5);
    }
    auto notePassword = [&](size_t i) {
        if ((data[i] | 0x20) == 'w' && i >= 4 && KeyAt(s, i - 4, "password"))
            words[kPassword].push_back(i - 4);
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, data + i, 8);
        if (HasByte(x | (kEveryByte * 0x20), 'w'))
            for (size_t k = i; k < i + 8; ++k) notePassword(k);
    }
    for (; i < n; ++i) notePassword(i);
}

// The length of the rule's match starting at `start`, or 0 when it does not match there.
size_t MatchLength(std::string_view s, size_t start, const Rule& rule) {
    const size_t n = s.size();
    size_t i = start;
    if (rule.json) {
        if (i >= n || s[i] != '"') return 0;
        if (!KeyAt(s, ++i, rule.key)) return 0;
        i += rule.key.size();
        if (i >= n || s[i] != '"') return 0;
        for (++i; i < n && IsSpace(s[i]);) ++i;
        if (i >= n || s[i] != ':') return 0;
        for (++i; i < n && IsSpace(s[i]);) ++i;
        if (i >= n || s[i] != '"') return 0;
        // The value runs to its closing quote; an escaped quote (\") does not end it, so no
        // part of a secret that holds one is left in the log.
        const size_t value = ++i;
        for (size_t from = value;;) {
            const void* close = std::memchr(s.data() + from, '"', n - from);
            if (!close) return 0;
            size_t quote = static_cast<size_t>(static_cast<const char*>(close) - s.data());
            size_t backslashes = 0;
            while (quote - backslashes > value && s[quote - backslashes - 1] == '\\') ++backslashes;
            if (backslashes % 2 == 0) return quote + 1 - start;
            from = quote + 1;
        }
    }
    if (!KeyAt(s, i, rule.key)) return 0;
    i += rule.key.size();
    if (i >= n || s[i] != '=') return 0;
    const size_t value = ++i;
    while (i < n && s[i] != '&' && !IsSpace(s[i])) ++i;
    return i > value ? i - start : 0;
}

struct Replaced {
    size_t start;   // in the pass's input
    size_t end;     // in the pass's input
    size_t length;  // of what was written instead
};

// Moves word positions from a pass's input to its output. A word inside a replaced match keeps
// its offset from the match's start when the replacement is long enough to hold it there.
void MoveWords(std::vector<size_t>& words, const std::vector<Replaced>& replaced) {
    size_t kept = 0, k = 0;
    ptrdiff_t shift = 0;
    for (size_t p : words) {
        while (k < replaced.size() && p >= replaced[k].end) {
            shift += static_cast<ptrdiff_t>(replaced[k].length) -
                     static_cast<ptrdiff_t>(replaced[k].end - replaced[k].start);
            ++k;
        }
        if (k < replaced.size() && p >= replaced[k].start) {
            size_t offset = p - replaced[k].start;
            if (offset < replaced[k].length) words[kept++] = replaced[k].start + shift + offset;
            continue;
        }
        words[kept++] = p + shift;
    }
    words.resize(kept);
}

bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!IsSpace(c)) return false;
    return true;
}

}  // namespace

std::string SecurityLogUtil::Redact(std::optional<std::string_view> text) {
    if (!text) return {};
    WordLists words;
    FindWords(*text, words);

    // Each pass reads `source` (the text itself until a pass changes it) and writes `next`.
    std::string current, next;
    std::string_view source = *text;
    std::vector<Replaced> replaced;
    for (size_t r = 0; r < std::size(kRules); ++r) {
        const Rule& rule = kRules[r];
        replaced.clear();
        size_t resume = 0;  // a pass looks for its next match after the end of the last one
        for (size_t w : words[rule.word]) {
            if (w < rule.wordOffset || w - rule.wordOffset < resume) continue;
            size_t start = w - rule.wordOffset;
            size_t length = MatchLength(source, start, rule);
            if (length == 0) continue;
            if (replaced.empty()) {
                next.clear();
                next.reserve(source.size() + 256);
            }
            next.append(source.substr(resume, start - resume));
            next.append(kReplacement[r]);
            replaced.push_back({start, start + length, kReplacement[r].size()});
            resume = start + length;
        }
        if (replaced.empty()) continue;
        next.append(source.substr(resume));
        current.swap(next);
        source = current;
        for (auto& list : words) MoveWords(list, replaced);
    }
    if (source.data() == text->data()) return std::string(*text);
    return current;
}

std::string SecurityLogUtil::MaskToken(std::optional<std::string_view> token) {
    return !token || IsBlank(*token) ? "(vazio)" : "[REDACTED]";
}

}  // namespace agente
