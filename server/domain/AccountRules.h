// What an account's fields must be, checked on registration and on every profile change (the
// server checks again what the client checks: adults only, email form, password length).
#pragma once
#include <string>
#include <string_view>

#include "server/core/DateTime.h"
#include "server/core/Result.h"

namespace agente::server {

class AccountRules {
public:
    static constexpr size_t kMinPassword = 8;
    static constexpr size_t kMaxPassword = 128;
    static constexpr int kMinAge = 18;

    static Status Name(std::string_view trimmed);
    static Status Nickname(std::string_view trimmed);
    static Status Email(std::string_view trimmed);
    static Status Password(std::string_view asTyped);
    // "yyyy-MM-dd", a real day, and at least 18 years before `today`.
    static Status BirthDate(std::string_view text, const CalendarDate& today);
    // An optional free text field: valid UTF-8 and at most `max` characters.
    static Status FreeText(std::string_view value, size_t max, std::string_view label);
    // The form under which nicknames are compared for uniqueness.
    static std::string NicknameKey(std::string_view trimmed);
    // Emails are compared and stored trimmed and in lower case.
    static std::string EmailKey(std::string_view email);
};

}  // namespace agente::server
