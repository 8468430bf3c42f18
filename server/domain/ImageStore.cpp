// Prize pictures kept in the database.
#include "server/domain/ImageStore.h"

namespace agente::server {

// Keeps pictures as database rows keyed by name, with the content type worked out from the leading
// bytes, not from the name. Put checks name, type and size before it writes, and a second Put
// under the same name replaces the picture. Get returns the stored type with the bytes, so they
// need not be inspected again.
bool ImageStore::IsValidName(std::string_view name) {
    // Refusing a leading dot rules out "." and ".."; a slash fails the character test below.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Each size test comes before the indexing, so short or empty input falls through to nullopt
// without reading past the end.
std::optional<std::string> ImageStore::ContentTypeOf(const std::vector<unsigned char>& b) {
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return "image/png";
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "image/jpeg";
    return std::nullopt;
}

Status ImageStore::Put(Connection& db, std::string_view name,
                       const std::vector<unsigned char>& bytes) {
    if (!IsValidName(name))
        return Status::Fail("Nome de imagem inválido (use letras, algarismos, '-', '_' e '.').");
    auto type = ContentTypeOf(bytes);
    if (!type) return Status::Fail("A imagem tem de ser PNG ou JPEG.");
    // The limit is 5,242,880 bytes, and a picture of exactly that size passes.
    if (bytes.size() > 5 * 1024 * 1024) return Status::Fail("Imagem demasiado grande (máx. 5 MB).");
    db.Prepare(
          "INSERT INTO imagens (nome, tipo, dados) VALUES (?, ?, ?) "
          "ON CONFLICT (nome) DO UPDATE SET tipo = excluded.tipo, dados = excluded.dados")
        .Bind(name, *type, bytes)
        .Run();
    if (db.HasError()) return Status::Fail("Erro ao gravar a imagem: " + db.ErrorText());
    return Status::Ok();
}

bool ImageStore::Has(Connection& db, std::string_view name) {
    Statement& st = db.Prepare("SELECT 1 FROM imagens WHERE nome = ?").Bind(name);
    bool found = st.Step();
    st.Reset();
    return found;
}

std::optional<StoredImage> ImageStore::Get(Connection& db, std::string_view name) {
    // Put stores no such name, so the query can be skipped.
    if (!IsValidName(name)) return std::nullopt;
    Statement& st = db.Prepare("SELECT tipo, dados FROM imagens WHERE nome = ?").Bind(name);
    if (!st.Step()) return std::nullopt;
    // Type and bytes are taken while the statement is still on the row; Reset leaves it.
    StoredImage img{st.Text(0), st.Blob(1)};
    st.Reset();
    return img;
}

}  // namespace agente::server
