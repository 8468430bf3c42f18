// Requests whose body's end a server and a proxy could read differently (the bytes after them
// would run as a second request), or that HTTP/1.1 forbids: each must be refused with 400 and
// its connection closed, so nothing after it is ever read as a request. The "body" of the first
// cases is a whole second request for the player's profile.
#pragma once
#include <string>
#include <vector>

namespace agente::server::test {

struct SmugglingCase {
    const char* name;
    std::string request;
    // Through nginx in front (server/README.md's example): 400 when it refuses as the server
    // does, 501 for a transfer coding it does not implement, 0 when nginx itself reads the
    // framing (it takes bare line feeds in chunk lines) and passes the server two ordinary
    // requests, each with a length, which is what the client wrote.
    int viaNginx = 400;
};

inline std::vector<SmugglingCase> SmugglingCases(const std::string& bearer) {
    const std::string second =
        "GET /api/get_perfil.php HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " + bearer +
        "\r\n\r\n";
    auto withCoding = [&](const std::string& headers) {
        return "POST /api/logout.php HTTP/1.1\r\nHost: t\r\n" + headers + "\r\n" + second;
    };
    return {
        {"Transfer-Encoding: identity", withCoding("Transfer-Encoding: identity\r\n"), 501},
        {"Transfer-Encoding: chunked, identity",
         withCoding("Transfer-Encoding: chunked, identity\r\n"), 501},
        {"Transfer-Encoding: gzip", withCoding("Transfer-Encoding: gzip\r\n"), 501},
        {"Transfer-Encoding: xchunked", withCoding("Transfer-Encoding: xchunked\r\n"), 501},
        {"Transfer-Encoding: gzip, chunked", withCoding("Transfer-Encoding: gzip, chunked\r\n"),
         501},
        {"two Transfer-Encoding fields",
         withCoding("Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n")},
        {"Transfer-Encoding beside Content-Length",
         withCoding("Content-Length: 4\r\nTransfer-Encoding: chunked\r\n")},
        {"Content-Length beside Transfer-Encoding",
         withCoding("Transfer-Encoding: chunked\r\nContent-Length: 4\r\n")},
        {"two different Content-Length fields",
         withCoding("Content-Length: 0\r\nContent-Length: 4\r\n")},
        {"HTTP/1.1 without Host", "GET /api/get_versao.php HTTP/1.1\r\n\r\n" + second},
        {"two Host fields",
         "GET /api/get_versao.php HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n" + second},
        {"chunked body with bare line feeds",
         "POST /api/logout.php HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5\nemail\n0\n\n" +
             second,
         0},
        {"a head of more than 32 KiB",
         "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n" +
             std::string(40, 'x').append(": ").append(33 * 1024, 'a') + "\r\n\r\n"},
        {"a head of more than 32 KiB in many fields",
         [] {
             std::string h = "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n";
             for (int i = 0; i < 400; ++i)
                 h += "X-Campo-" + std::to_string(i) + ": " + std::string(80, 'a') + "\r\n";
             return h + "\r\n";
         }()},
    };
}

}  // namespace agente::server::test
