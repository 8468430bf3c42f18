// The options of agente-server: the table, the command line, the configuration file and --help.
#include "server/app/ServerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "server/core/Text.h"
#include "server/seed/DemoSeed.h"
#include "server/storage/DatabaseTarget.h"

namespace agente::server {
namespace {

using Option = ServerOptions::Option;

// A whole number in [least, most] into `out`; otherwise a failure with `bad` + the value.
Status ReadInt(const std::string& v, long long least, long long most, int& out,
               const std::string& bad) {
    // The comparison happens on the parsed number before narrowing, so a value too large for an
    // int is refused instead of wrapping. The bounds must themselves fit an int for the cast to be
    // exact. On failure `out` keeps its earlier value.
    auto n = Text::ParseInt(v);
    if (!n || *n < least || *n > most) return Status::Fail(bad + v);
    out = static_cast<int>(*n);
    return Status::Ok();
}

// Exact lower-case match: "True", "1" or "yes" are refused and `out` is left as it was. The
// message carries no option name. Only a value from the configuration file can fail here, because
// Parse supplies "true" itself for a switch on the command line.
Status ReadSwitch(const std::string& v, bool& out) {
    if (v == "true") {
        out = true;
    } else if (v == "false") {
        out = false;
    } else {
        return Status::Fail("esperava true ou false: " + v);
    }
    return Status::Ok();
}

using Apply = std::function<Status(ServerOptions&, const std::string&)>;

// The closure holds a pointer to member, not an object, so one entry of the shared table can fill
// whichever ServerOptions Parse is building. The text is stored unchecked; Parse looks at `db`,
// `seed` and the TLS pair once every value is in.
Apply TextInto(std::string ServerOptions::*field) {
    return [field](ServerOptions& o, const std::string& v) {
        o.*field = v;
        return Status::Ok();
    };
}

Apply SwitchInto(bool ServerOptions::*field) {
    return [field](ServerOptions& o, const std::string& v) { return ReadSwitch(v, o.*field); };
}

// A whole number of the HTTP front's limits, refused outside [least, most].
Apply LimitInto(int HttpLimits::*field, long long least, long long most, const char* name) {
    // `[=]` copies the pointer `name`, not its characters, so the text must live as long as the
    // table. The string literals passed in MakeOptions do.
    return [=](ServerOptions& o, const std::string& v) {
        return ReadInt(v, least, most, o.http.*field,
                       std::string("valor inválido para --") + name + ": ");
    };
}

// Each row follows the field order of Option: name, placeholder, default, description, repeatable,
// apply. The default column is only text for Help(); Parse never applies it. A changed default
// must therefore also change where the value really comes from, such as the `port = 8787`
// initialiser in ServerOptions. An empty placeholder is what makes a row a switch.
std::vector<Option> MakeOptions() {
    return {
        {"port", "N", "8787", "porta TCP; 0 escolhe uma livre", false,
         [](ServerOptions& o, const std::string& v) {
             // 0 is a valid value here and asks for a free port; 65536 is refused.
             return ReadInt(v, 0, 65535, o.port, "porta inválida: ");
         }},
        {"db", "FICHEIRO|postgresql://...", "",
         "a base de dados (obrigatória): um ficheiro SQLite, criado se faltar, ou um URL "
         "PostgreSQL (também postgres://); sem password no URL: PGPASSWORD ou ~/.pgpass",
         false, TextInto(&ServerOptions::db)},
        {"seed", "demo", "",
         "aplica a semente demo (conta demo, prémios, perguntas); vazio: nenhuma", false,
         TextInto(&ServerOptions::seed)},
        {"auto-confirm", "", "false",
         "contas novas confirmadas logo (jogo local); senão a ligação de confirmação vai para "
         "a caixa de saída",
         false, SwitchInto(&ServerOptions::autoConfirm)},
        {"outbox", "PASTA", "",
         "onde se escrevem as mensagens, uma por ficheiro; vazio: outbox/ ao lado do ficheiro "
         "da base de dados (na pasta de trabalho com PostgreSQL)",
         false, TextInto(&ServerOptions::outbox)},
        {"tls-cert", "CERT", "", "certificado PEM para servir HTTPS (com tls-key); vazio: HTTP",
         false, TextInto(&ServerOptions::tlsCert)},
        {"tls-key", "CHAVE", "",
         "a chave PEM do certificado, num ficheiro que só o servidor lê (o valor é o caminho)",
         false, TextInto(&ServerOptions::tlsKey)},
        {"host", "ENDERECO", "127.0.0.1", "endereço onde escuta", false,
         TextInto(&ServerOptions::host)},
        {"public-url", "URL", "",
         "base das ligações escritas nas mensagens; vazio: http(s)://HOST:PORTA", false,
         TextInto(&ServerOptions::publicUrl)},
        {"demo-email", "EMAIL", DemoSeed::kDefaultEmail,
         "o email da conta demo (também AGENTE_DEMO_EMAIL); a password só vem de "
         "AGENTE_DEMO_PASSWORD",
         false, TextInto(&ServerOptions::demoEmail)},
        {"db-connections", "N", "",
         "ligações à base de dados deste processo (1 a 1000); vazio: núcleos + 4; com vários"
         " processos a soma tem de caber no max_connections do PostgreSQL",
         false,
         [](ServerOptions& o, const std::string& v) {
             // The field uses 0 for "derive it", but 0 is refused as a given value, so leaving the
             // option out is how to get the default.
             return ReadInt(v, 1, 1000, o.dbConnections, "número de ligações inválido: ");
         }},
        {"request-timeout", "SEGUNDOS", std::to_string(HttpLimits::kDefaultRequestTimeoutSeconds),
         "segundos que a cabeça e o corpo de um pedido podem levar a chegar (1 a 3600); ao "
         "parar, as ligações ainda abertas este tempo mais cinco segundos depois são cortadas",
         false, LimitInto(&HttpLimits::requestTimeoutSeconds, 1, 3600, "request-timeout")},
        {"idle-timeout", "SEGUNDOS", std::to_string(HttpLimits::kDefaultIdleTimeoutSeconds),
         "segundos que uma ligação sem pedido em curso é mantida (1 a 3600)", false,
         LimitInto(&HttpLimits::idleTimeoutSeconds, 1, 3600, "idle-timeout")},
        {"max-connections", "N", std::to_string(HttpLimits::kDefaultMaxConnections),
         "ligações abertas ao mesmo tempo; uma a mais é fechada logo", false,
         LimitInto(&HttpLimits::maxConnections, 1, 1000000, "max-connections")},
        {"max-connections-per-address", "N", "",
         "ligações abertas ao mesmo tempo vindas de um endereço; vazio: um vigésimo de "
         "max-connections",
         false,
         LimitInto(&HttpLimits::maxConnectionsPerAddress, 1, 1000000,
                   "max-connections-per-address")},
        {"workers", "N", "",
         "threads que correm as rotas; vazio: em SQLite tantas como os núcleos (no máximo "
         "db-connections), em PostgreSQL tantas como db-connections",
         false, LimitInto(&HttpLimits::workers, 1, 1000000, "workers")},
        {"io-threads", "N", "",
         "threads que leem e escrevem as ligações; vazio: tantas como os núcleos, de 1 a 8", false,
         LimitInto(&HttpLimits::ioThreads, 1, 1000000, "io-threads")},
        {"trusted-proxy", "IP[,IP...]", "",
         "proxies ou balanceadores (endereços IPv4 ou IPv6 exatos) cujo X-Forwarded-For nomeia "
         "o cliente para os limites de pedidos; pode repetir-se; vazio: nenhum",
         true,
         [](ServerOptions& o, const std::string& v) {
             // One address, or several separated by commas.
             std::string_view list = v;
             // Each turn adds the piece before the next comma and drops it with the comma: "A,B"
             // adds "A", leaves "B", then finds no comma, adds the rest and stops. Pieces are
             // passed on as they stand, including surrounding blanks or the empty piece after a
             // trailing comma.
             while (true) {
                 size_t comma = list.find(',');
                 // Addresses ahead of a refused one have already been added by then. That does no
                 // harm, since Parse gives up on the whole object at the first failure.
                 if (Status added = o.trustedProxies.Add(list.substr(0, comma)); !added)
                     return Status::Fail("--trusted-proxy: " + added.message);
                 if (comma == std::string_view::npos) break;
                 list.remove_prefix(comma + 1);
             }
             return Status::Ok();
         }},
        {"client-scoring", "", "false",
         "sem jogo justo: o cliente recebe as respostas certas e envia os pontos (o servidor "
         "recalcula-os); por omissão o servidor sorteia a missão, serve cada pergunta sem a "
         "resposta e conta o tempo",
         false, SwitchInto(&ServerOptions::clientScoring)},
        {"quiet", "", "false", "sem linhas de informação (avisos e erros saem na mesma)", false,
         SwitchInto(&ServerOptions::quiet)},
        {"debug", "", "false",
         "linhas de depuração no registo: as instruções SQL que cada pedido enviou à base de "
         "dados",
         false, SwitchInto(&ServerOptions::debug)},
        {"log-file", "FICHEIRO", "",
         "o ficheiro do registo (rodado aos 8 MB, guardados três anteriores); vazio: stderr", false,
         TextInto(&ServerOptions::logFile)},
        {"clock-offset", "SEGUNDOS", "0",
         "segundos somados ao relógio do servidor (testes e demonstrações), com um aviso ao "
         "arrancar",
         false,
         [](ServerOptions& o, const std::string& v) {
             auto n = Text::ParseInt(v);
             if (!n) return Status::Fail("desvio de relógio inválido: " + v);
             o.clockOffsetSeconds = *n;
             return Status::Ok();
         }},
    };
}

// Expects the name without its dashes. The pointer returned goes into the static table of
// Options(), which is not changed once built, so a Given can keep it without owning it.
const Option* Find(std::string_view name) {
    for (const Option& option : ServerOptions::Options())
        if (option.name == name) return &option;
    return nullptr;
}

// One value given for an option, and where: "" for the command line, "FILE:LINE" for the file.
struct Given {
    // Not null: both places that build a Given refuse an unknown name first.
    const Option* option;
    std::string value;
    std::string where;
};

// The file's "name = value" lines; blank lines and lines starting with '#' are skipped.
Result<std::vector<Given>> ReadConfigFile(const std::string& path) {
    using R = Result<std::vector<Given>>;
    // The error number is a parameter because the folder case has no failed call behind it to set
    // errno.
    auto unreadable = [&](int error) {
        return R::Fail("não foi possível ler o ficheiro de configuração " + path + ": " +
                       std::strerror(error));
    };
    // A folder opens as a stream that reads as empty: refused as what it is.
    std::error_code ec;
    // The overload with `ec` does not throw. If the path can't be examined it returns false, and
    // the open below then reports the reason.
    if (std::filesystem::is_directory(path, ec)) return unreadable(EISDIR);
    std::ifstream in(path, std::ios::binary);
    if (!in) return unreadable(errno);
    std::vector<Given> out;
    // Option name to the "FILE:LINE" of its latest appearance, so that a repeat can point back to
    // the earlier line.
    std::map<std::string, std::string> seenAt;
    std::string line;
    // The count advances in the loop header, so skipped blank and comment lines still count and
    // the reported number matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        std::string t = Text::Trim(line);
        // Tested after trimming, so an indented '#' also starts a comment. A '#' further along the
        // line belongs to the value.
        if (t.empty() || t[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            return R::Fail("ficheiro de configuração " + where + ": " + why);
        };
        size_t eq = t.find('=');
        if (eq == std::string::npos) return fail("falta '=' em \"" + t + "\"");
        std::string name = Text::Trim(std::string_view(t).substr(0, eq));
        std::string value = Text::Trim(std::string_view(t).substr(eq + 1));
        const Option* option = Find(name);
        if (!option) return fail("opção desconhecida \"" + name + "\"");
        // This holds for switches too: the file has to say "quiet = true", as a bare "quiet =" is
        // refused.
        if (value.empty()) return fail(name + " precisa de um valor");
        if (!option->repeatable && seenAt.count(name))
            return fail(name + " repetida (já em " + seenAt[name] + ")");
        seenAt[name] = where;
        out.push_back({option, value, where});
    }
    // The loop ends the same way at the end of the file and on a read error. Without this test a
    // file cut short by an error would pass as a complete configuration.
    if (in.bad()) return unreadable(errno);
    return R::Ok(std::move(out));
}

}  // namespace

// Built on the first call and then shared. The Option pointers held during Parse depend on its
// being one object that stays put, not a fresh vector for each call.
const std::vector<ServerOptions::Option>& ServerOptions::Options() {
    static const std::vector<Option> options = MakeOptions();
    return options;
}

const char* ServerOptions::Usage() {
    return "uso: agente-server --db FICHEIRO|postgresql://... [--port P] [opções]\n"
           "       agente-server --config FICHEIRO [opções]\n"
           "       agente-server admin COMANDO ... --db FICHEIRO|URL   (agente-server admin help)\n"
           "  (agente-server --help lista as opções; a password do PostgreSQL vem de PGPASSWORD\n"
           "   ou ~/.pgpass, nunca do URL)\n";
}

std::string ServerOptions::Help() {
    std::string text = Usage();
    text +=
        "\nopções (--nome VALOR na linha de comandos, \"nome = VALOR\" no ficheiro de --config;\n"
        "a omissão depois de \"=\"; um interruptor não leva valor na linha de comandos e é\n"
        "true ou false no ficheiro):\n";
    // Rows print in table order, as "  --port N = 8787" or, for a switch, "  --quiet = false".
    // With an empty default nothing follows the "=".
    for (const Option& o : Options()) {
        text.append("  --").append(o.name);
        if (!o.argument.empty()) text.append(" ").append(o.argument);
        text.append(" = ").append(o.defaultValue).append("\n");
        text.append("      ").append(o.description).append("\n");
    }
    text.append("só na linha de comandos:\n");
    text.append("  --config FICHEIRO\n");
    text.append(
        "      lê as opções deste ficheiro primeiro (linhas \"nome = valor\"; # começa um "
        "comentário);\n      uma opção da linha de comandos substitui a do ficheiro. O serviço "
        "instalado lê ");
    text.append(kPackagedConfigFile).append("\n");
    text.append("  --help\n      esta ajuda\n");
    return text;
}

// Works in two passes: first it collects the values from the command line and the file without
// applying them, then it applies them in order to one object. Later writes win, which gives the
// precedence: built-in defaults, environment, file, command line. Checks that involve several
// options, and derived defaults, come last, when no source can change a value any more.
Result<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args) {
    using R = Result<ServerOptions>;
    ServerOptions o;
    std::vector<Given> given;
    std::set<std::string> onCommandLine;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns at once, so help needs no --db and the arguments after it are not looked at. An
        // error in an earlier argument is still reported first.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return R::Ok(o);
        }
        // Handled outside the table, so a "config" line inside a configuration file is an unknown
        // option and files cannot include one another.
        if (a == "--config") {
            if (i + 1 >= args.size()) return R::Fail("--config precisa de um ficheiro");
            if (!o.configFile.empty()) return R::Fail("--config repetida");
            o.configFile = args[++i];
            continue;
        }
        // `rfind` with position 0 is a prefix test. The rest of the argument must be exactly a
        // table name, so "--port=80" is looked up as "port=80" and refused.
        const Option* option =
            a.rfind("--", 0) == 0 ? Find(std::string_view(a).substr(2)) : nullptr;
        if (!option) return R::Fail("opção desconhecida: " + a);
        if (!option->repeatable && onCommandLine.count(option->name))
            return R::Fail(a + " repetida");
        // This set serves twice: to refuse a repeat here, and below to drop the file's values for
        // the same options.
        onCommandLine.insert(option->name);
        // A switch consumes no further argument; it is recorded as "true" so that it goes through
        // the same apply as a line of the file. The command line can thus turn a switch on, but
        // not off.
        if (option->argument.empty()) {
            given.push_back({option, "true", ""});
        } else {
            if (i + 1 >= args.size())
                return R::Fail(a + " precisa de um valor: " + option->argument);
            // The next argument is taken whatever it looks like, even when it starts with dashes:
            // in "--db --help" the second word is the value of --db.
            given.push_back({option, args[++i], ""});
        }
    }
    // Read only after the whole command line, so --config may stand anywhere among the arguments
    // and the set of overridden names is complete.
    if (!o.configFile.empty()) {
        auto file = ReadConfigFile(o.configFile);
        if (!file) return R::Fail(file.message);
        // The file first; an option also on the command line keeps only the command line's.
        std::vector<Given> merged;
        // With "port = 9000" in the file and --port 8080, only 8080 remains, and the file's value
        // is not even checked for range. A repeatable option is replaced as a whole too: one
        // --trusted-proxy on the command line discards the file's entire list.
        for (Given& g : *file)
            if (!onCommandLine.count(g.option->name)) merged.push_back(std::move(g));
        merged.insert(merged.end(), given.begin(), given.end());
        given = std::move(merged);
    }

    // Before the loop, so that --demo-email or a line of the file overrides the environment. The
    // password has no option in the table: it comes from here or from the default below.
    if (const char* e = std::getenv("AGENTE_DEMO_EMAIL")) o.demoEmail = e;
    if (const char* p = std::getenv("AGENTE_DEMO_PASSWORD")) o.demoPassword = p;
    for (const Given& g : given) {
        Status applied = g.option->apply(o, g.value);
        if (applied) continue;
        // An empty `where` means the command line, whose messages go out as they are; a value from
        // the file gets its file and line in front.
        if (g.where.empty()) return R::Fail(applied.message);
        return R::Fail("ficheiro de configuração " + g.where + ": " + applied.message);
    }

    if (o.db.empty()) return R::Fail("falta --db FICHEIRO");
    // Parsed here to refuse a bad target before anything is opened, and to choose the outbox
    // below. `o.db` itself keeps the text as given.
    auto target = DatabaseTarget::Parse(o.db);
    if (!target) return R::Fail(target.message);
    if (!o.seed.empty() && o.seed != "demo") return R::Fail("semente desconhecida: " + o.seed);
    // The two tests differ exactly when one path is given without the other. Both empty means
    // HTTP, both set means HTTPS.
    if (o.tlsCert.empty() != o.tlsKey.empty())
        return R::Fail("--tls-cert e --tls-key têm de ser dados juntos");
    // Tested after all sources, so an environment variable that is set but empty also ends at the
    // default.
    if (o.demoEmail.empty()) o.demoEmail = DemoSeed::kDefaultEmail;
    if (o.demoPassword.empty()) o.demoPassword = DemoSeed::kDefaultPassword;
    if (o.outbox.empty() && target->IsPostgres()) {
        o.outbox = "outbox";
    } else if (o.outbox.empty()) {
        // The outbox sits beside the database file: "data/game.db" gives "data/outbox", a bare
        // "game.db" gives "./outbox", and "/game.db" gives "/outbox", because the part before the
        // slash is then empty.
        size_t slash = o.db.find_last_of('/');
        o.outbox =
            (slash == std::string::npos ? std::string(".") : o.db.substr(0, slash)) + "/outbox";
    }
    return R::Ok(o);
}

}  // namespace agente::server
