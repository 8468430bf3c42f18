// Log redaction as a plain scanner (no regular expressions), linear in the length of the text.
//
// Three shapes carry a secret: a JSON member ("key" : value), a form or query pair (key=value)
// and a bearer credential (Bearer value). A key is read as the receiver reads it before it is
// compared: JSON escapes decoded in a JSON key ("auth\u005ftoken" is auth_token), %XX decoded
// and a trailing [] dropped in a form key (auth%5Ftoken[]= is auth_token), letters lowered. A
// secret's value is masked whatever its type, and to the end of the text when it has no end (a
// body cut short inside it), so no part of it reaches the log.
//
// The scan goes left to right once. A candidate whose value would start inside what is already
// masked adds nothing and is skipped; so the value scans never overlap, and each key read is
// bounded by the longest secret name.
#include "game/net/SecurityLogUtil.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace agente {
namespace {

// The keys whose values are secret: a JSON key is compared with them exactly, a form key too.
// The server's redactor keeps the same list (server/core/Redactor.cpp); a test reads both and
// fails when they differ, so a key added to one is added to the other. The question bank's right
// answers are the mission's key: a log that kept them would hand every answer to whoever reads it.
constexpr std::string_view kSecretKeys[] = {
    "auth_token",         "token_sessao",   "token",         "password",       "nova_password",
    "confirmar_password", "password_atual", "authorization", "saved_password", "resposta_certa",
};
// Form keys with these endings are secret as well (xauth_token=, old_password=).
constexpr std::string_view kFormSecretEndings[] = {"auth_token", "token_sessao", "password"};
// Blanks the server's form reader drops around a key ("password = x" is its password).
constexpr size_t kMaxBlanksAroundEquals = 16;

// Room for the longest secret name (with a form key's [] suffix), and the most raw characters it
// can take when every character is escaped (\u005f in JSON, %5F in a form): reading stops beyond.
constexpr size_t kMaxName = 48;
constexpr size_t kMaxRawJsonKey = kMaxName * 6;
constexpr size_t kMaxRawFormKey = kMaxName * 3 + 8;

constexpr std::string_view kMasked = "[REDACTED]";

// The white space of \s: space, tab, line feed, vertical tab, form feed, carriage return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsAlnum(char c) {
    c = Lower(c);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// A character that can be part of a form key as written on the wire.
bool IsFormKeyChar(char c) {
    return IsAlnum(c) || c == '_' || c == '%' || c == '.' || c == '-' || c == '+' || c == '[' ||
           c == ']';
}

// A short name being decoded; longer than any secret name means it is none of them.
struct Name {
    std::array<char, kMaxName + 1> text{};
    size_t size = 0;
    bool tooLong = false;

    void Add(char c) {
        if (size == kMaxName) {
            tooLong = true;
            return;
        }
        text[size++] = Lower(c);
    }
    std::string_view View() const { return {text.data(), size}; }
};

// The canonical spelling of a JSON secret key, or empty.
std::string_view JsonSecret(const Name& name) {
    if (name.tooLong) return {};
    for (std::string_view key : kSecretKeys)
        if (name.View() == key) return key;
    return {};
}

bool IsFormSecret(std::string_view name) {
    while (name.size() >= 2 && name.back() == ']') {
        size_t open = name.rfind('[');
        if (open == std::string_view::npos) break;
        name = name.substr(0, open);
    }
    for (std::string_view key : kSecretKeys)
        if (name == key) return true;
    for (std::string_view ending : kFormSecretEndings)
        if (name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending)
            return true;
    return false;
}

// Past the closing quote of the JSON string whose opening quote is at `open`; the end of the
// text when it has none. An escaped quote (\") does not close it.
size_t StringEnd(std::string_view s, size_t open) {
    const size_t n = s.size();
    for (size_t from = open + 1; from < n;) {
        const void* hit = std::memchr(s.data() + from, '"', n - from);
        if (!hit) return n;
        size_t quote = static_cast<size_t>(static_cast<const char*>(hit) - s.data());
        size_t backslashes = 0;
        while (quote - backslashes > open + 1 && s[quote - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return quote + 1;
        from = quote + 1;
    }
    return n;
}

// Past the bracket that closes the array or object opened at `open` (strings inside skipped);
// the end of the text when it is never closed.
size_t CompositeEnd(std::string_view s, size_t open) {
    size_t depth = 0;
    for (size_t i = open; i < s.size();) {
        char c = s[i];
        if (c == '"') {
            i = StringEnd(s, i);
            continue;
        }
        if (c == '[' || c == '{') ++depth;
        if ((c == ']' || c == '}') && --depth == 0) return i + 1;
        ++i;
    }
    return s.size();
}

// Past the JSON value that starts at `at` (at < size); `at` itself when there is nothing to
// mask there (null, or no value at all).
size_t JsonValueEnd(std::string_view s, size_t at) {
    const char c = s[at];
    if (c == '"') return StringEnd(s, at);
    if (c == '[' || c == '{') return CompositeEnd(s, at);
    size_t i = at;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != ',' && s[i] != '}' && s[i] != ']') ++i;
    if (s.substr(at, i - at) == "null") return at;
    return i;
}

enum class MaskKind { JsonMember, FormPair, Bearer };

// [start, end) of the text is written as the mask: for a JSON member the canonical key and a
// masked string, for a form pair the key as written (lowered) and the masked value, for a
// bearer credential the masked value alone.
struct Mask {
    size_t start;
    size_t end;
    MaskKind kind;
    std::string_view key;  // canonical JSON key, or the form key as written
};

// The characters a secret JSON key can start with as written: its first letter in either case,
// or the backslash of an escape.
struct FirstOfJsonKey {
    std::array<bool, 256> at{};
    constexpr FirstOfJsonKey() {
        at['\\'] = true;
        for (std::string_view key : kSecretKeys) {
            at[static_cast<unsigned char>(key[0])] = true;
            at[static_cast<unsigned char>(key[0] - ('a' - 'A'))] = true;
        }
    }
    bool operator[](unsigned char c) const { return at[c]; }
};
constexpr FirstOfJsonKey kFirstOfJsonKey;

// A secret JSON member whose key opens at `quote`, its value starting at or after `masked`.
bool TryJsonMember(std::string_view s, size_t quote, size_t masked, Mask& out) {
    const size_t n = s.size();
    // Most strings are no secret key: turn them away on their first character.
    if (quote + 1 >= n || !kFirstOfJsonKey[static_cast<unsigned char>(s[quote + 1])]) return false;
    Name name;
    size_t i = quote + 1;
    const size_t limit = std::min(n, quote + 1 + kMaxRawJsonKey);
    for (;; ++i) {
        if (i >= limit || name.tooLong) return false;
        const char c = s[i];
        if (c == '"') break;
        if (c != '\\') {
            name.Add(c);
            continue;
        }
        if (++i >= n) return false;
        switch (s[i]) {
            case 'u': {
                if (i + 4 >= n) return false;
                int code = 0;
                for (size_t k = 1; k <= 4; ++k) {
                    int h = HexValue(s[i + k]);
                    if (h < 0) return false;
                    code = code * 16 + h;
                }
                // Outside ASCII it is none of the secret names; keep it as a non-matching mark.
                name.Add(code < 0x80 ? static_cast<char>(code) : '\x80');
                i += 4;
                break;
            }
            case '"':
            case '\\':
            case '/':
                name.Add(s[i]);
                break;
            case 'b':
                name.Add('\b');
                break;
            case 'f':
                name.Add('\f');
                break;
            case 'n':
                name.Add('\n');
                break;
            case 'r':
                name.Add('\r');
                break;
            case 't':
                name.Add('\t');
                break;
            default:
                return false;
        }
    }
    std::string_view key = JsonSecret(name);
    if (key.empty()) return false;
    for (++i; i < n && IsSpace(s[i]);) ++i;
    if (i >= n || s[i] != ':') return false;
    for (++i; i < n && IsSpace(s[i]);) ++i;
    if (i >= n || i < masked) return false;
    size_t end = JsonValueEnd(s, i);
    if (end == i) return false;
    out = {quote, end, MaskKind::JsonMember, key};
    return true;
}

// HTTP's optional white space.
bool IsOws(char c) {
    return c == ' ' || c == '\t';
}

// A secret form pair whose '=' is at `eq`, its value starting at or after `masked`. Blanks
// around the '=' are read as the server's form reader reads them: dropped, so the value then
// runs to the next '&' or line end, blanks inside included.
bool TryFormPair(std::string_view s, size_t eq, size_t masked, Mask& out) {
    size_t value = eq + 1;
    size_t keyEnd = eq;
    while (keyEnd > 0 && eq - keyEnd < kMaxBlanksAroundEquals && IsOws(s[keyEnd - 1])) --keyEnd;
    while (value < s.size() && value - eq <= kMaxBlanksAroundEquals && IsOws(s[value])) ++value;
    const bool spaced = keyEnd != eq || value != eq + 1;
    if (value < masked || value >= s.size()) return false;
    size_t start = keyEnd;
    while (start > 0 && keyEnd - start < kMaxRawFormKey && IsFormKeyChar(s[start - 1])) --start;
    if (start == keyEnd || (start > 0 && IsFormKeyChar(s[start - 1]))) return false;
    Name name;
    for (size_t i = start; i < keyEnd && !name.tooLong; ++i) {
        if (s[i] == '%' && i + 2 < keyEnd && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            name.Add(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
            i += 2;
        } else {
            name.Add(s[i] == '+' ? ' ' : s[i]);
        }
    }
    if (name.tooLong || !IsFormSecret(name.View())) return false;
    size_t end = value;
    if (spaced)
        while (end < s.size() && s[end] != '&' && s[end] != '\n' && s[end] != '\r') ++end;
    else
        while (end < s.size() && s[end] != '&' && !IsSpace(s[end])) ++end;
    if (end == value || IsSpace(s[value])) return false;
    out = {start, end, MaskKind::FormPair, s.substr(start, keyEnd - start)};
    return true;
}

// A bearer credential whose scheme word starts at `b`, its value starting at or after `masked`.
bool TryBearer(std::string_view s, size_t b, size_t masked, Mask& out) {
    constexpr std::string_view kWord = "bearer";
    const size_t n = s.size();
    if (b > 0 && IsAlnum(s[b - 1])) return false;
    if (n - b <= kWord.size()) return false;
    for (size_t k = 0; k < kWord.size(); ++k)
        if (Lower(s[b + k]) != kWord[k]) return false;
    size_t value = b + kWord.size();
    if (s[value] != ' ' && s[value] != '\t') return false;
    while (value < n && (s[value] == ' ' || s[value] == '\t')) ++value;
    if (value >= n || value < masked) return false;
    size_t end = value;
    while (end < n && !IsSpace(s[end]) && s[end] != '"' && s[end] != ',' && s[end] != ';') ++end;
    if (end == value) return false;
    out = {value, end, MaskKind::Bearer, {}};
    return true;
}

bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!IsSpace(c)) return false;
    return true;
}

// The bytes where a candidate can start.
struct Starts {
    std::array<bool, 256> at{};
    constexpr Starts() { at['"'] = at['='] = at['b'] = at['B'] = true; }
};
constexpr Starts kStarts;

void WriteMask(std::string& out, const Mask& m) {
    switch (m.kind) {
        case MaskKind::JsonMember:
            out += '"';
            out += m.key;
            out += "\":\"";
            out += kMasked;
            out += '"';
            break;
        case MaskKind::FormPair:
            for (char c : m.key) out += Lower(c);
            out += '=';
            out += kMasked;
            break;
        case MaskKind::Bearer:
            out += kMasked;
            break;
    }
}

}  // namespace

std::string SecurityLogUtil::Redact(std::optional<std::string_view> text) {
    if (!text) return {};
    const std::string_view s = *text;
    std::vector<Mask> masks;
    size_t masked = 0;  // everything before this is already masked
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!kStarts.at[c]) continue;
        Mask m{};
        bool found = c == '"'   ? TryJsonMember(s, i, masked, m)
                     : c == '=' ? TryFormPair(s, i, masked, m)
                                : TryBearer(s, i, masked, m);
        if (!found) continue;
        masks.push_back(m);
        masked = m.end;
    }
    if (masks.empty()) return std::string(s);

    std::string out;
    out.reserve(s.size());
    size_t cursor = 0;
    for (const Mask& m : masks) {
        // A mask that starts inside the one before only widens it: its text is already hidden.
        if (m.start >= cursor) {
            out.append(s.substr(cursor, m.start - cursor));
            WriteMask(out, m);
        }
        cursor = std::max(cursor, m.end);
    }
    out.append(s.substr(cursor));
    return out;
}

std::string SecurityLogUtil::MaskToken(std::optional<std::string_view> token) {
    return !token || IsBlank(*token) ? "(vazio)" : "[REDACTED]";
}

}  // namespace agente
