// libsecret's password calls with a schema of our own (data directory + key).
#include "engine/storage/KeyringStore.h"

#include <libsecret/secret.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Product.h"

namespace engine {
namespace {

// The schema takes the program's name at first use (the program sets its names at start-up).
const SecretSchema* Schema() {
    // The schema keeps only a pointer to the name, so the string is static too and is initialised
    // first. Both are fixed after the first call.
    static const std::string name = Product::Get().keyringSchema;
    static const SecretSchema schema = {
        name.c_str(),
        SECRET_SCHEMA_NONE,
        {{"data_dir", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    };
    return &schema;
}

// Takes ownership of the error and frees it; null is accepted and gives a generic text.
std::string TakeError(GError* error) {
    std::string text = error && error->message ? error->message : "erro desconhecido";
    if (error) g_error_free(error);
    return text;
}

}  // namespace

Status KeyringStore::Answers() const {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "data_dir",
                                               scope_.c_str(), "key", "(probe)", nullptr);
    // A value really stored under the probe name is freed and ignored.
    if (found) secret_password_free(found);
    // A lookup that finds nothing returns null without setting an error, so the error alone tells
    // whether the keyring answered.
    if (!error) return Status::Ok();
    return Status::Fail(TakeError(error));
}

std::optional<std::string> KeyringStore::Get(std::string_view key) {
    // libsecret expects NUL-terminated text, which a string_view does not guarantee, hence the
    // copy.
    std::string k(key);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "data_dir",
                                               scope_.c_str(), "key", k.c_str(), nullptr);
    if (error) {
        Log::Warning("[CredentialStore] o porta-chaves não respondeu: " + TakeError(error));
        return std::nullopt;
    }
    // Null without an error means no such item, so nothing is logged.
    if (!found) return std::nullopt;
    std::string value(found);
    secret_password_free(found);
    return value;
}

Status KeyringStore::Set(std::string_view key, std::string_view value) {
    // Passed as C text, "ab\0cd" would be stored as "ab" and read back shortened, so it is refused
    // before anything is written.
    if (value.find('\0') != std::string_view::npos)
        return Status::Fail("o porta-chaves não guarda valores com o byte 0");
    // The label is the readable item title and includes the key's name; lookups go by the
    // attributes, not by it.
    std::string k(key), v(value), label = Product::Get().title + ": " + k;
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 v.c_str(), nullptr, &error, "data_dir",
                                                 scope_.c_str(), "key", k.c_str(), nullptr);
    // Blanks the local copy of the value once the call is over, on success and failure alike.
    std::fill(v.begin(), v.end(), '\0');
    if (!stored || error)
        return Status::Fail("não foi possível guardar no porta-chaves: " + TakeError(error));
    return Status::Ok();
}

Status KeyringStore::Delete(std::string_view key) {
    std::string k(key);
    GError* error = nullptr;
    // The return value is false when nothing matched, so it is ignored and only the error decides;
    // deleting an absent key succeeds.
    secret_password_clear_sync(Schema(), nullptr, &error, "data_dir", scope_.c_str(), "key",
                               k.c_str(), nullptr);
    if (error) return Status::Fail("não foi possível apagar do porta-chaves: " + TakeError(error));
    return Status::Ok();
}

}  // namespace engine
