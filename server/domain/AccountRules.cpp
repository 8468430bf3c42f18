// What an account's fields must be.
#include "server/domain/AccountRules.h"

#include "server/core/Text.h"

namespace agente::server {

// Expects trimmed text: a name of spaces alone is not empty and would pass. UTF-8 is checked
// before the length because Utf8Length counts only valid text. The limit is in characters, so 100
// times "ã" passes although it takes 200 bytes.
Status AccountRules::Name(std::string_view v) {
    if (v.empty()) return Status::Fail("O nome é obrigatório.");
    if (!Text::IsValidUtf8(v)) return Status::Fail("O nome contém caracteres inválidos.");
    if (Text::Utf8Length(v) > 100)
        return Status::Fail("O nome é demasiado longo (máximo 100 caracteres).");
    return Status::Ok();
}

// The same order of checks as Name, with a limit of 30 characters.
Status AccountRules::Nickname(std::string_view v) {
    if (v.empty()) return Status::Fail("A alcunha é obrigatória.");
    if (!Text::IsValidUtf8(v)) return Status::Fail("A alcunha contém caracteres inválidos.");
    if (Text::Utf8Length(v) > 30)
        return Status::Fail("A alcunha é demasiado longa (máximo 30 caracteres).");
    return Status::Ok();
}

Status AccountRules::Email(std::string_view v) {
    if (v.empty()) return Status::Fail("O email é obrigatório.");
    // This limit is in bytes, unlike the character limits of the other fields.
    if (v.size() > 254 || !Text::IsValidUtf8(v) || !Text::IsValidEmail(v))
        return Status::Fail("Email inválido.");
    return Status::Ok();
}

// Not trimmed: spaces at the ends count towards the length, and only a wholly blank password is
// refused as missing. Lengths are in characters, 8 and 128 both included.
Status AccountRules::Password(std::string_view v) {
    if (Text::IsBlank(v)) return Status::Fail("A password é obrigatória.");
    if (!Text::IsValidUtf8(v)) return Status::Fail("A password contém caracteres inválidos.");
    size_t n = Text::Utf8Length(v);
    if (n < kMinPassword) return Status::Fail("A password deve ter pelo menos 8 caracteres.");
    if (n > kMaxPassword)
        return Status::Fail("A password é demasiado longa (máximo 128 caracteres).");
    return Status::Ok();
}

// `today` comes from the caller, so the result does not depend on the clock. Born 2009-05-10, a
// player is 17 on 2027-05-09 and refused, and 18 the next day and accepted.
Status AccountRules::BirthDate(std::string_view text, const CalendarDate& today) {
    auto d = DateTime::ParseDate(Text::Trim(text));
    if (!d) return Status::Fail("Data de nascimento inválida.");
    int age = DateTime::AgeOn(*d, today);
    // An age of 130 still passes. A birth date in the future gives an age below 18 and is refused
    // by the next check.
    if (age > 130) return Status::Fail("Data de nascimento inválida.");
    if (age < kMinAge) return Status::Fail("É necessário ter pelo menos 18 anos.");
    return Status::Ok();
}

// Empty text passes, as the field is optional. `label` is put into the message the player reads.
Status AccountRules::FreeText(std::string_view v, size_t max, std::string_view label) {
    if (!Text::IsValidUtf8(v))
        return Status::Fail("O campo " + std::string(label) + " contém caracteres inválidos.");
    if (Text::Utf8Length(v) > max)
        return Status::Fail("O campo " + std::string(label) + " é demasiado longo (máximo " +
                            std::to_string(max) + " caracteres).");
    return Status::Ok();
}

// Folds ASCII letters only: "Ana" and "ANA" share a key, while "É" and "é" stay distinct. It does
// not trim, so the caller must.
std::string AccountRules::NicknameKey(std::string_view trimmed) {
    return Text::AsciiLower(trimmed);
}

// Trims by itself, so an address as typed gives the same key as its trimmed form.
std::string AccountRules::EmailKey(std::string_view email) {
    return Text::AsciiLower(Text::Trim(email));
}

}  // namespace agente::server
