// The operator's admin subcommands.
#include "server/app/AdminCommand.h"

#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "server/api/AccountApi.h"
#include "server/app/ServerApp.h"
#include "server/core/DateTime.h"
#include "server/core/Text.h"
#include "server/domain/AccountRules.h"
#include "server/domain/FairAudit.h"
#include "server/domain/ImageStore.h"
#include "server/domain/QuestionBank.h"
#include "server/domain/QuestionReports.h"
#include "server/domain/Settings.h"
#include "server/domain/TokenLedger.h"
#include "server/storage/DatabaseTarget.h"
#include "server/storage/SqliteBackup.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Positional words and "--name value" options; a repeated option keeps every value.
struct Parsed {
    // The command itself is words[0], so its arguments start at words[1]. A command that takes one
    // argument therefore checks for a size of 2.
    std::vector<std::string> words;
    std::multimap<std::string, std::string> options;
    // An option that was not given reads as empty text, the same as one given an empty value.
    // Callers reject the empty text where the option is required.
    std::string One(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() ? std::string() : it->second;
    }
    bool Has(const std::string& name) const { return options.count(name) > 0; }
};

// Splits the command line without knowing any command. A word starting with "--" takes the word
// after it as its value, whatever that looks like, and fails when none follows. A single dash is
// not an option, so in "add-tokens EMAIL -50" the -50 stays a positional word.
Result<Parsed> ParseArgs(const std::vector<std::string>& args) {
    Parsed out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) return Result<Parsed>::Fail(args[i] + " precisa de um valor");
            // The key is stored without its two dashes, so "--nome" is looked up as "nome".
            out.options.emplace(args[i].substr(2), args[i + 1]);
            // Steps over the value just taken, which would otherwise be read again as a word or an
            // option.
            ++i;
        } else {
            out.words.push_back(args[i]);
        }
    }
    return Result<Parsed>::Ok(std::move(out));
}

// Returns exit code 1 so that a command can report and leave in one statement. The message goes in
// as an argument, not as the format, so a percent sign in an email or a path prints as it is.
int Fail(const std::string& msg) {
    std::fprintf(stderr, "agente-server admin: %s\n", msg.c_str());
    return 1;
}

int Confirm(Connection& db, const Parsed& p) {
    if (p.words.size() != 2) return Fail("uso: admin confirm EMAIL --db FICHEIRO");
    if (!AccountApi::ConfirmEmail(db, p.words[1]))
        return Fail("conta não encontrada: " + p.words[1]);
    // Prints the normalised form of the email, which can differ from what the operator typed.
    std::printf("conta confirmada: %s\n", AccountRules::EmailKey(p.words[1]).c_str());
    return 0;
}

// Settings::Set decides whether the key and value are acceptable, and its message is what the
// operator sees on refusal.
int SetConfig(Connection& db, const Parsed& p, const std::string& now) {
    if (p.words.size() != 3) return Fail("uso: admin set-config CHAVE VALOR --db FICHEIRO");
    Status s = Settings::Set(db, p.words[1], p.words[2], now);
    if (!s) return Fail(s.message);
    // The value is read back through Settings::Get instead of echoing the argument, so the line
    // shows what is now in force.
    std::printf("%s = %s\n", p.words[1].c_str(), Settings::Get(db, p.words[1]).c_str());
    return 0;
}

int ShowConfig(Connection& db) {
    for (const auto& d : Settings::Definitions())
        std::printf("%s = %s\n    %s\n", d.key, Settings::Get(db, d.key).c_str(), d.description);
    return 0;
}

// Reads every option first, then checks them one by one and returns at the first that fails. The
// only write is the INSERT at the end, so a refused prize leaves the database as it was.
int AddPrize(Connection& db, const Parsed& p, const std::string& now) {
    std::string nome = Text::Trim(p.One("nome"));
    std::string inicio = Text::Trim(p.One("inicio"));
    std::string fim = Text::Trim(p.One("fim"));
    auto custo = Text::ParseInt(p.One("custo"));
    auto minimo = Text::ParseInt(p.One("minimo"));
    auto valor = Text::ParseHundredths(Text::Trim(p.One("valor")));
    // Validity comes before length because the limit counts UTF-8 characters, not bytes: a name of
    // 100 accented letters fits although it takes more than 100 bytes.
    if (nome.empty() || !Text::IsValidUtf8(nome) || Text::Utf8Length(nome) > 100)
        return Fail("--nome é obrigatório (até 100 caracteres)");
    if (!DateTime::Parse(inicio) || !DateTime::Parse(fim))
        return Fail("--inicio e --fim têm a forma \"aaaa-mm-dd hh:mm:ss\"");
    // Plain text comparison orders times here because the form checked above runs from year to
    // second in fixed widths: "2030-01-02 00:00:00" sorts after "2030-01-01 23:59:59". The
    // comparison with now below relies on the same form.
    if (fim <= inicio) return Fail("--fim tem de ser depois de --inicio");
    if (inicio <= now)
        return Fail("--inicio já passou; as inscrições têm de abrir antes do início");
    // The game reads a paid mission whose start and end share a day, with too few sign-ups,
    // as cancelled: a paid mission must end on a later day than it starts.
    if (DateTime::DayOf(fim) == DateTime::DayOf(inicio))
        return Fail("--fim tem de ser num dia posterior ao de --inicio");
    // The null test must come first, since dereferencing an empty value is undefined. The cost has
    // to be at least 1, while the minimum number of sign-ups below may be 0.
    if (!custo || *custo < 1 || *custo > 100000) return Fail("--custo em tokens, de 1 a 100000");
    if (!minimo || *minimo < 0 || *minimo > 1000000)
        return Fail("--minimo de inscrições, 0 ou mais");
    // The amount is kept in whole cents, so 149.90 goes into valor_centimos as 14990 with no
    // floating-point rounding.
    if (!valor) return Fail("--valor em euros com ponto decimal (ex.: 149.90)");
    std::string descricao = Text::Trim(p.One("descricao"));
    if (!Text::IsValidUtf8(descricao) || Text::Utf8Length(descricao) > 4000)
        return Fail("--descricao até 4000 caracteres");
    std::vector<std::string> images;
    // A multimap keeps equal keys in the order they were inserted, so the first --imagem on the
    // command line becomes imagem1, the second imagem2, and so on.
    for (auto [it, end] = p.options.equal_range("imagem"); it != end; ++it)
        images.push_back(it->second);
    // Has to run before the resize below, which would silently drop a seventh picture.
    if (images.size() > 6) return Fail("no máximo 6 --imagem");
    for (const std::string& img : images) {
        bool remote = img.rfind("http://", 0) == 0 || img.rfind("https://", 0) == 0;
        std::string prefix = ImageStore::kPathPrefix;
        // The prefix test guards the substr call, and what follows the prefix must name a picture
        // already stored in this database. A local picture is therefore added with add-image
        // before the prize that shows it. A URL is accepted on its scheme alone and is not
        // fetched.
        bool stored = img.rfind(prefix, 0) == 0 && ImageStore::Has(db, img.substr(prefix.size()));
        if (!remote && !stored)
            return Fail("imagem desconhecida: " + img +
                        " (use /imagens/NOME de uma imagem adicionada com add-image, ou um URL)");
    }
    // Pads with empty strings so that images[0] to images[5] all exist for the Bind below. With
    // two pictures given, imagem3 to imagem6 are stored as empty text.
    images.resize(6);
    // The Bind arguments must follow the order of the question marks. The end is bound twice, so
    // data_termino and data_termino_original start out equal; the prize is created active (1) and
    // not settled (0).
    db.Prepare(
          "INSERT INTO premios (nome_premio, descricao, numero_inscricoes, valor_centimos, "
          "custo_tokens, ativo, imagem1, imagem2, imagem3, imagem4, imagem5, imagem6, "
          "data_inicio, data_termino, data_termino_original, liquidado, criado_em) "
          "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)")
        .Bind(nome, descricao, *minimo, *valor, *custo, images[0], images[1], images[2], images[3],
              images[4], images[5], inicio, fim, fim, now)
        .Run();
    // Run's outcome is not returned here, so a failed INSERT shows only in the connection's error
    // state. It is checked before LastInsertId, which means nothing after a failure.
    if (db.HasError()) return Fail(db.ErrorText());
    std::printf("prémio criado com o id %lld\n", static_cast<long long>(db.LastInsertId()));
    return 0;
}

int AddQuestion(Connection& db, const Parsed& p) {
    std::string certa = Text::AsciiUpper(Text::Trim(p.One("certa")));
    // Turns the letter into the 1 to 3 that the question bank takes, with 0 for anything else. "b"
    // is upper-cased first and gives 2; a missing option is empty and gives 0, which the next line
    // refuses.
    int right = certa == "A" ? 1 : certa == "B" ? 2 : certa == "C" ? 3 : 0;
    if (right == 0) return Fail("--certa A, B ou C");
    // The region, question and answers are passed on as typed; QuestionBank::Add is what accepts
    // or refuses them.
    auto r = QuestionBank::Add(
        db, {0, p.One("regiao"), p.One("pergunta"), p.One("a"), p.One("b"), p.One("c"), right});
    if (!r) return Fail(r.message);
    std::printf("pergunta com o id %lld\n", static_cast<long long>(*r));
    return 0;
}

int AddImage(Connection& db, const Parsed& p) {
    if (p.words.size() != 2)
        return Fail("uso: admin add-image FICHEIRO [--nome NOME] --db FICHEIRO");
    std::ifstream in(p.words[1], std::ios::binary);
    if (!in) return Fail("não foi possível ler " + p.words[1]);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string name = p.One("nome");
    if (name.empty()) {
        // Without --nome the picture takes the file's own name: "fotos/a.png" is stored as
        // "a.png", and a path with no slash is used whole.
        size_t slash = p.words[1].find_last_of('/');
        name = slash == std::string::npos ? p.words[1] : p.words[1].substr(slash + 1);
    }
    Status s = ImageStore::Put(db, name, bytes);
    if (!s) return Fail(s.message);
    // Prints the path in the form that add-prize accepts for --imagem.
    std::printf("%s%s\n", ImageStore::kPathPrefix, name.c_str());
    return 0;
}

int AddTokens(Connection& db, const Parsed& p, const std::string& now) {
    if (p.words.size() != 3) return Fail("uso: admin add-tokens EMAIL N --db FICHEIRO");
    auto n = Text::ParseInt(p.words[2]);
    // Zero is refused because it would move nothing; the limit of 1000000 applies to credits and
    // debits alike.
    if (!n || *n == 0 || *n > 1000000 || *n < -1000000) return Fail("N inválido");
    // The column is searched by the normalised email, so the typed address goes through EmailKey
    // first.
    Statement& st = db.Prepare("SELECT id FROM utilizadores WHERE email = ?")
                        .Bind(AccountRules::EmailKey(p.words[1]));
    // An id of 0 stands for no such account.
    int64_t id = st.Step() ? st.Int(0) : 0;
    // The id is already copied out, so the read is finished before the transaction begins to
    // write.
    st.Reset();
    if (id == 0) return Fail("conta não encontrada: " + p.words[1]);
    Transaction tx(db);
    // The change goes through the ledger because check compares numero_tokens with the sum of the
    // account's movements; an update of the balance alone would break that invariant. Commit is
    // reached only when Apply has given a balance.
    auto balance = TokenLedger::Apply(db, id, *n, "ajuste_admin", "", now);
    if (!balance || !tx.Commit()) return Fail("o saldo não pode ficar negativo");
    std::printf("saldo de %s: %lld tokens\n", p.words[1].c_str(), static_cast<long long>(*balance));
    return 0;
}

// The database's own invariants, one line each; 0 when every one holds. A broken one names how
// many rows break it, so a killed server's leftovers can be looked at.
int Check(Connection& db, bool sqlite) {
    struct Invariant {
        const char* name;
        const char* sql;  // counts the rows that break it
    };
    // Each query returns one row holding one number, and 0 means the rule holds. An account with
    // movements of +50 and -20 must show 30, and one with none must show 0. A captured order needs
    // exactly one credit, so 0 or 2 count as broken, as does 1 for an order in another state. Best
    // results rank by right answers, then points, then the shorter time.
    const Invariant invariants[] = {
        {"saldo de cada conta igual ao seu registo de movimentos",
         "SELECT COUNT(*) FROM utilizadores u WHERE u.numero_tokens <> "
         "COALESCE((SELECT SUM(m.delta) FROM movimentos_tokens m WHERE m.id_usuario = u.id), 0)"},
        {"uma inscrição por jogador e prémio",
         "SELECT COUNT(*) FROM (SELECT id_usuario, id_premio FROM inscricoes "
         "GROUP BY id_usuario, id_premio HAVING COUNT(*) > 1) x"},
        {"um resultado por sessão de missão",
         "SELECT COUNT(*) FROM (SELECT id_sessao FROM resultados GROUP BY id_sessao "
         "HAVING COUNT(*) > 1) x"},
        // A finish closes the session and writes its result and answers in one transaction: a
        // write cut short would leave one without the others.
        {"cada sessão terminada com o seu resultado, cada resultado na sua sessão terminada",
         "SELECT (SELECT COUNT(*) FROM sessoes_missao s WHERE s.estado = 'terminada' AND NOT "
         "EXISTS (SELECT 1 FROM resultados r WHERE r.id_sessao = s.id_sessao)) + (SELECT COUNT(*) "
         "FROM resultados r WHERE NOT EXISTS (SELECT 1 FROM sessoes_missao s WHERE s.id_sessao = "
         "r.id_sessao AND s.estado = 'terminada' AND s.id_usuario = r.id_usuario AND "
         "s.id_premio = r.id_premio))"},
        {"cada resultado com as suas oito respostas",
         "SELECT COUNT(*) FROM resultados r WHERE (SELECT COUNT(*) FROM respostas a WHERE "
         "a.id_resultado = r.id_resultado AND a.indice BETWEEN 1 AND 8) <> 8"},
        // Kept by a trigger on each counting result: every player's line of a prize is one of
        // their counting results there, with its figures and their nickname, and none of their
        // others ranks above it (of results with equal figures, any one may be the kept one).
        {"melhores resultados iguais aos resultados que contam",
         "SELECT (SELECT COUNT(*) FROM (SELECT DISTINCT r.id_premio, r.id_usuario FROM resultados "
         "r WHERE r.conta_ranking = 1 AND NOT EXISTS (SELECT 1 FROM melhores_resultados m WHERE "
         "m.id_premio = r.id_premio AND m.id_usuario = r.id_usuario)) x) + (SELECT COUNT(*) FROM "
         "melhores_resultados m WHERE NOT EXISTS (SELECT 1 FROM resultados r JOIN utilizadores u "
         "ON u.id = r.id_usuario WHERE r.id_resultado = m.id_resultado AND r.id_premio = "
         "m.id_premio AND r.id_usuario = m.id_usuario AND r.conta_ranking = 1 AND "
         "r.numero_respostas_certas = m.numero_respostas_certas AND r.numero_pontos_total = "
         "m.numero_pontos_total AND r.tempo_total_cs = m.tempo_total_cs AND r.data_resultado = "
         "m.data_resultado AND u.nickname = m.nickname) OR EXISTS (SELECT 1 FROM resultados b "
         "WHERE b.id_premio = m.id_premio AND b.id_usuario = m.id_usuario AND b.conta_ranking = 1 "
         "AND (b.numero_respostas_certas > m.numero_respostas_certas OR "
         "(b.numero_respostas_certas = m.numero_respostas_certas AND (b.numero_pontos_total > "
         "m.numero_pontos_total OR (b.numero_pontos_total = m.numero_pontos_total AND "
         "b.tempo_total_cs < m.tempo_total_cs))))))"},
        {"um crédito por encomenda capturada, nenhum por outra",
         "SELECT COUNT(*) FROM encomendas e WHERE (SELECT COUNT(*) FROM movimentos_tokens m "
         "WHERE m.motivo = 'compra_tokens' AND m.referencia = e.paypal_order_id) <> "
         "CASE WHEN e.estado = 'capturada' THEN 1 ELSE 0 END"},
    };
    // Counts failed checks, not rows. A failure does not stop the run, so one call reports on
    // every invariant.
    int broken = 0;
    if (sqlite) {
        Statement& st = db.Prepare("PRAGMA integrity_check");
        std::string verdict = st.Step() ? st.Text(0) : db.ErrorText();
        st.Reset();
        bool ok = verdict == "ok";
        if (ok)
            std::printf("ok: integridade do ficheiro SQLite\n");
        else
            std::printf("FALHOU: integridade do ficheiro SQLite: %s\n", verdict.c_str());
        if (!ok) ++broken;
    }
    for (const Invariant& inv : invariants) {
        Statement& st = db.Prepare(inv.sql);
        bool read = st.Step();
        // An unreadable count becomes -1, so a query that fails is never taken for a rule that
        // holds.
        int64_t rows = read ? st.Int(0) : -1;
        st.Reset();
        if (!read || rows != 0) {
            ++broken;
            if (!read)
                std::printf("FALHOU: %s (não foi possível ler: %s)\n", inv.name,
                            db.ErrorText().c_str());
            else
                std::printf("FALHOU: %s (%lld linhas)\n", inv.name, static_cast<long long>(rows));
        } else {
            std::printf("ok: %s\n", inv.name);
        }
    }
    return broken == 0 ? 0 : 1;
}

// A copy of the live database, without migrating it: the copy is what the servers are using.
int Backup(const Parsed& p, const std::string& dbPath) {
    if (p.words.size() != 2) return Fail("uso: backup FICHEIRO --db FICHEIRO");
    auto target = DatabaseTarget::Parse(dbPath);
    if (!target) return Fail(target.message);
    // Refused before anything is written; the message builds the pg_dump command from the parsed
    // location and the requested file name.
    if (target->IsPostgres())
        return Fail(
            "a cópia de uma base de dados PostgreSQL faz-se com as ferramentas do PostgreSQL: "
            "pg_dump -Fc -f " +
            p.words[1] + " '" + target->location +
            "' (a password em PGPASSWORD ou ~/.pgpass); esta cópia é só para SQLite");
    // Works from the file's location, without the connection pool that the other commands use.
    Status s = SqliteBackup::Copy(target->location, p.words[1]);
    if (!s) return Fail(s.message);
    std::printf("cópia de %s escrita em %s\n", target->location.c_str(), p.words[1].c_str());
    return 0;
}

int AuditResult(Connection& db, const Parsed& p) {
    // A wrong number of words becomes an empty id, so it meets the same usage message as an id
    // that is not a positive number.
    auto id = p.words.size() == 2 ? Text::ParseInt(p.words[1]) : std::nullopt;
    if (!id || *id <= 0) return Fail("uso: admin audit-result ID --db FICHEIRO");
    auto timeline = FairAudit::Timeline(db, *id);
    if (!timeline) return Fail(timeline.message);
    // The timeline is data, so it is written with fputs: a percent sign in it is not read as a
    // format.
    std::fputs(timeline->c_str(), stdout);
    return 0;
}

int Reports(Connection& db, const Parsed& p) {
    if (p.words.size() != 1) return Fail("uso: admin reports --db FICHEIRO");
    std::string listing = QuestionReports::Listing(db);
    // Listing returns plain text with no status, so a failed read shows only in the connection's
    // error state. Without this check it could pass for a list with no reports.
    if (db.HasError()) return Fail(db.ErrorText());
    std::fputs(listing.c_str(), stdout);
    return 0;
}

}  // namespace

// Also printed after an unknown command. The list is kept by hand, so a command added to Run needs
// its lines here too.
const char* AdminCommand::Usage() {
    return "agente-server admin COMANDO ... --db FICHEIRO|postgresql://...\n"
           "  confirm EMAIL                         confirma o email de uma conta\n"
           "  set-config CHAVE VALOR                altera uma configuração (ver show-config)\n"
           "  show-config                           mostra as configurações e o que fazem\n"
           "  add-prize --nome N --inicio \"aaaa-mm-dd hh:mm:ss\" --fim \"...\" --custo TOKENS\n"
           "            --minimo INSCRICOES --valor EUROS [--descricao D] [--imagem "
           "/imagens/X]...\n"
           "  add-question --regiao R --pergunta P --a A --b B --c C --certa A|B|C\n"
           "  add-image FICHEIRO [--nome NOME]      guarda uma imagem PNG/JPEG em /imagens/NOME\n"
           "  add-tokens EMAIL N                    credita (ou debita, N negativo) tokens\n"
           "  audit-result ID                       a cronologia de um resultado: GO, cada OVNI, "
           "quando\n"
           "                                        foi servido e respondido, o stock refeito\n"
           "  reports                               as perguntas reportadas pelos jogadores, com "
           "os motivos\n"
           "  check                                 verifica a integridade e os invariantes "
           "(0: todos valem)\n"
           "  backup FICHEIRO                       cópia consistente da base de dados SQLite em "
           "uso\n"
           "                                        (um FICHEIRO que já existe é recusado)\n";
}

// Handles what needs no open database first (help, the missing --db, backup), then opens it and
// hands over to the command named by words[0]. The command's return value becomes the exit code.
int AdminCommand::Run(const std::vector<std::string>& args) {
    auto parsed = ParseArgs(args);
    if (!parsed) return Fail(parsed.message);
    const Parsed& p = *parsed;
    // Asking for help prints to stdout and exits 0; giving no command prints the same text to
    // stderr and exits 2. Neither needs --db.
    if (p.words.empty() || p.words[0] == "help") {
        std::fputs(Usage(), p.words.empty() ? stderr : stdout);
        return p.words.empty() ? 2 : 0;
    }
    std::string dbPath = p.One("db");
    if (dbPath.empty()) return Fail("falta --db FICHEIRO");
    // Must stay ahead of OpenDatabase, which migrates the schema; backup copies the database as it
    // stands.
    if (p.words[0] == "backup") return Backup(p, dbPath);
    // libsodium returns 1 when it was already initialised, so only a negative value is a failure.
    if (sodium_init() < 0) return Fail("libsodium não inicializou");
    ServerContext ctx(1);
    // One connection is enough, since a single command runs and exits. OpenDatabase borrows that
    // same connection to migrate and gives it back on return, so the Acquire below can have it.
    if (Status opened = ServerApp::OpenDatabase(ctx, dbPath, 1); !opened)
        return Fail(opened.message);
    auto db = ctx.pool.Acquire();
    // Read once, so add-prize checks the start against the same instant that it stores as
    // criado_em.
    std::string now = ctx.clock.NowText();
    const std::string& cmd = p.words[0];
    if (cmd == "confirm") return Confirm(*db, p);
    if (cmd == "set-config") return SetConfig(*db, p, now);
    if (cmd == "show-config") return ShowConfig(*db);
    if (cmd == "add-prize") return AddPrize(*db, p, now);
    if (cmd == "add-question") return AddQuestion(*db, p);
    if (cmd == "add-image") return AddImage(*db, p);
    if (cmd == "add-tokens") return AddTokens(*db, p, now);
    if (cmd == "audit-result") return AuditResult(*db, p);
    if (cmd == "reports") return Reports(*db, p);
    if (cmd == "check") {
        auto target = DatabaseTarget::Parse(dbPath);
        return Check(*db, target && !target->IsPostgres());
    }
    return Fail("comando desconhecido: " + cmd + "\n" + Usage());
}

}  // namespace agente::server
