// The command line of agente-server.
#include "server/app/ServerOptions.h"

#include <cstdlib>

#include "server/core/Text.h"
#include "server/seed/DemoSeed.h"
#include "server/storage/DatabaseTarget.h"

namespace agente::server {

const char* ServerOptions::Usage() {
    return "uso: agente-server --port P --db FICHEIRO|postgresql://... [--seed demo] "
           "[--auto-confirm]\n"
           "                     [--outbox PASTA] [--tls-cert CERT --tls-key CHAVE]\n"
           "                     [--host ENDERECO] [--public-url URL] [--demo-email EMAIL]\n"
           "                     [--quiet] [--clock-offset SEGUNDOS] [--db-connections N]\n"
           "                     [--request-timeout SEGUNDOS] [--idle-timeout SEGUNDOS]\n"
           "                     [--max-connections N] [--max-connections-per-address N]\n"
           "                     [--trusted-proxy IP[,IP...]]\n"
           "                     [--io-threads N] [--workers N] [--log-file FICHEIRO]\n"
           "       agente-server admin COMANDO ... --db FICHEIRO|URL   (agente-server admin help)\n"
           "  (a password do PostgreSQL vem de PGPASSWORD ou ~/.pgpass, nunca do URL)\n";
}

Result<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args) {
    using R = Result<ServerOptions>;
    ServerOptions o;
    if (const char* e = std::getenv("AGENTE_DEMO_EMAIL")) o.demoEmail = e;
    if (const char* p = std::getenv("AGENTE_DEMO_PASSWORD")) o.demoPassword = p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--auto-confirm") {
            o.autoConfirm = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--log-file") {
            if (!value(o.logFile) || o.logFile.empty())
                return R::Fail("--log-file precisa de um ficheiro");
        } else if (a == "--port") {
            if (!value(v)) return R::Fail("--port precisa de um número");
            auto n = Text::ParseInt(v);
            if (!n || *n < 0 || *n > 65535) return R::Fail("porta inválida: " + v);
            o.port = static_cast<int>(*n);
        } else if (a == "--db-connections") {
            if (!value(v)) return R::Fail("--db-connections precisa de um número");
            auto n = Text::ParseInt(v);
            if (!n || *n < 1 || *n > 1000) return R::Fail("número de ligações inválido: " + v);
            o.dbConnections = static_cast<int>(*n);
        } else if (a == "--request-timeout" || a == "--idle-timeout" || a == "--max-connections" ||
                   a == "--max-connections-per-address" || a == "--io-threads" ||
                   a == "--workers") {
            bool seconds = a == "--request-timeout" || a == "--idle-timeout";
            if (!value(v))
                return R::Fail(
                    a + (seconds ? " precisa de um número de segundos" : " precisa de um número"));
            auto n = Text::ParseInt(v);
            long long most = seconds ? 3600 : 1000000;
            if (!n || *n < 1 || *n > most) return R::Fail("valor inválido para " + a + ": " + v);
            int number = static_cast<int>(*n);
            if (a == "--request-timeout") o.http.requestTimeoutSeconds = number;
            if (a == "--idle-timeout") o.http.idleTimeoutSeconds = number;
            if (a == "--max-connections") o.http.maxConnections = number;
            if (a == "--max-connections-per-address") o.http.maxConnectionsPerAddress = number;
            if (a == "--io-threads") o.http.ioThreads = number;
            if (a == "--workers") o.http.workers = number;
        } else if (a == "--trusted-proxy") {
            if (!value(v)) return R::Fail("--trusted-proxy precisa de um endereço IP");
            // One address, or several separated by commas; the option may be repeated.
            std::string_view list = v;
            while (true) {
                size_t comma = list.find(',');
                std::string error;
                if (!o.trustedProxies.Add(list.substr(0, comma), error))
                    return R::Fail("--trusted-proxy: " + error);
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
        } else if (a == "--clock-offset") {
            if (!value(v)) return R::Fail("--clock-offset precisa de um número de segundos");
            auto n = Text::ParseInt(v);
            if (!n) return R::Fail("desvio de relógio inválido: " + v);
            o.clockOffsetSeconds = *n;
        } else if (a == "--host" || a == "--db" || a == "--seed" || a == "--outbox" ||
                   a == "--tls-cert" || a == "--tls-key" || a == "--public-url" ||
                   a == "--demo-email") {
            if (!value(v)) return R::Fail(a + " precisa de um valor");
            if (a == "--host") o.host = v;
            if (a == "--db") o.db = v;
            if (a == "--seed") o.seed = v;
            if (a == "--outbox") o.outbox = v;
            if (a == "--tls-cert") o.tlsCert = v;
            if (a == "--tls-key") o.tlsKey = v;
            if (a == "--public-url") o.publicUrl = v;
            if (a == "--demo-email") o.demoEmail = v;
        } else {
            return R::Fail("opção desconhecida: " + a);
        }
    }
    if (o.help) return R::Ok(o);
    if (o.db.empty()) return R::Fail("falta --db FICHEIRO");
    auto target = DatabaseTarget::Parse(o.db);
    if (!target) return R::Fail(target.message);
    if (!o.seed.empty() && o.seed != "demo") return R::Fail("semente desconhecida: " + o.seed);
    if (o.tlsCert.empty() != o.tlsKey.empty())
        return R::Fail("--tls-cert e --tls-key têm de ser dados juntos");
    if (o.demoEmail.empty()) o.demoEmail = DemoSeed::kDefaultEmail;
    if (o.demoPassword.empty()) o.demoPassword = DemoSeed::kDefaultPassword;
    if (o.outbox.empty() && target->IsPostgres()) {
        o.outbox = "outbox";
    } else if (o.outbox.empty()) {
        size_t slash = o.db.find_last_of('/');
        o.outbox =
            (slash == std::string::npos ? std::string(".") : o.db.substr(0, slash)) + "/outbox";
    }
    return R::Ok(o);
}

}  // namespace agente::server
