// The HTTP client through the real libcurl path against the scripted loopback server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/Settings.h"
#include "engine/json/JsonDocument.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/AwaitTransfer.h"
#include "tests/support/ScriptedServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpTransfer;
using testsupport::AwaitTransfer;
using testsupport::ScriptedServer;
using Fields = ScriptedServer::Fields;

namespace {

// Checks what the client puts on the wire, what it makes of good, failed and broken answers, and
// which requests it turns away before connecting. Tests send through the fixture's one client,
// then drive it by Poll on their own thread, mostly inside AwaitTransfer, before they read the
// Response. What reached the other end is read back from the scripted server's request log;
// RawPeer stands in where an answer must break off halfway. Transfers are local to a test body, so
// they are destroyed by the time TearDown checks that the client counts none as active.
class HttpClientTest : public ::testing::Test {
protected:
    // The caller owns the returned transfer and must keep it alive while polling: destroying it
    // abandons the request, as TransferDestroyedInFlightIsReleased shows.
    std::unique_ptr<HttpTransfer> Get(const std::string& url, Fields headers = {}) {
        HttpRequest r;
        r.url = url;
        r.headers = std::move(headers);
        return http.Send(std::move(r));
    }
    // Takes the form by value, so a test can pass a named list and still compare it with what the
    // server received.
    std::unique_ptr<HttpTransfer> Post(const std::string& url, Fields form, Fields headers = {}) {
        HttpRequest r;
        r.method = HttpRequest::Method::Post;
        r.url = url;
        r.form = std::move(form);
        r.headers = std::move(headers);
        return http.Send(std::move(r));
    }
    // Runs after the test body's locals are destroyed, also when an ASSERT left the body early, so
    // a count above zero means the client kept hold of a transfer whose owner is gone.
    void TearDown() override { EXPECT_EQ(http.ActiveTransfers(), 0); }

    // Declared before the client that is built from it, so it is also destroyed after it. Tests
    // change settings after the client exists and expect the next request to follow them.
    engine::Settings settings;
    HttpClient http{settings};
    ScriptedServer server;
};

TEST_F(HttpClientTest, GetReturnsTheBodyAndSendsTheQuery) {
    ASSERT_TRUE(server.Running());
    server.On("GET", "/api/get_premio_detalhe.php", {200, R"({"ok":true,"msg":"olá"})"});
    // The query is already escaped in the URL and must go out as it stands: the server decodes
    // a%20b to "a b", which the check on the query below relies on. Escaping it a second time
    // would make that value come back as "a%20b".
    auto t = Get(server.Url("/api/get_premio_detalhe.php?id_premio=7&nome=a%20b"));
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_TRUE(t->Response().ok);
    EXPECT_EQ(t->Response().status, 200);
    EXPECT_EQ(t->Response().body, R"({"ok":true,"msg":"olá"})");
    EXPECT_EQ(t->Response().error, "");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/get_premio_detalhe.php");
    EXPECT_EQ(requests[0].query, (Fields{{"id_premio", "7"}, {"nome", "a b"}}));
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(HttpClientTest, PostSendsEscapedFieldsInTheOrderGiven) {
    server.On("POST", "/api/login.php", {200, R"({"ok":true})"});
    // Each pair strains the encoding in its own way: reserved characters in a value, UTF-8 text,
    // an empty value, a literal plus, and a name with a space. "a b" stands before "a", so a
    // container that sorts its keys would fail the order check.
    Fields form = {
        {"email", "a b@x.pt"}, {"password", "p&ss=word"}, {"nome", "João Çã"}, {"vazio", ""},
        {"plus", "1+1"},       {"a b", "100%"},           {"a", "1"},
    };
    auto t = Post(server.Url("/api/login.php"), form);
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_TRUE(t->Response().ok) << t->Response().error;
    auto requests = server.RequestsTo("/api/login.php");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.form, form);
    // Pins the exact bytes, which the decoded form above can't do. A space becomes %20 rather than
    // a plus, and the plus in 1+1 becomes %2B, since form decoding would otherwise turn it into a
    // space. The ã of João is two UTF-8 bytes, hence %C3%A3, and the empty field keeps its name
    // and equals sign.
    EXPECT_EQ(r.body,
              "email=a%20b%40x.pt&password=p%26ss%3Dword&nome=Jo%C3%A3o%20%C3%87%C3%A3&vazio=&"
              "plus=1%2B1&a%20b=100%25&a=1");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    // libcurl can add "Expect: 100-continue" to a POST and then hold the body back until the
    // server agrees or a wait runs out; the request must go out without it.
    EXPECT_EQ(r.Header("Expect"), std::nullopt);
}

TEST_F(HttpClientTest, PostWithAnEmptyFormSendsAnEmptyBody) {
    server.On("POST", "/api/logout.php", {200, R"({"ok":true})"});
    auto t = Post(server.Url("/api/logout.php"), {});
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_TRUE(t->Response().ok) << t->Response().error;
    auto r = server.RequestsTo("/api/logout.php").at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "");
    EXPECT_TRUE(r.form.empty());
    // An explicit zero length tells the server that the request ends with its headers, so it
    // doesn't wait for a body.
    EXPECT_EQ(r.Header("Content-Length"), "0");
}

TEST_F(HttpClientTest, HeadersAreSentOnlyWhenGiven) {
    server.On("GET", "/api/get_perfil.php", {200, "{}"});
    auto with = Get(server.Url("/api/get_perfil.php"),
                    {{"Authorization", "Bearer abc.def"}, {"X-Versao", "1.0"}});
    // Sent while the first transfer is still alive on the same client, so headers leaking from one
    // request into another would show here.
    auto without = Get(server.Url("/api/get_perfil.php"));
    ASSERT_TRUE(AwaitTransfer(http, *with));
    ASSERT_TRUE(AwaitTransfer(http, *without));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The two transfers run side by side; tell them apart by their headers.
    const auto& a = requests[0].Header("Authorization") ? requests[0] : requests[1];
    // The mirror image of the choice above, so a and b are always different requests. If neither
    // carried the header, a would be the second request and the first check on it would fail.
    const auto& b = requests[0].Header("Authorization") ? requests[1] : requests[0];
    EXPECT_EQ(a.Header("Authorization"), "Bearer abc.def");
    EXPECT_EQ(a.Header("X-Versao"), "1.0");
    EXPECT_EQ(b.Header("Authorization"), std::nullopt);
    EXPECT_EQ(b.Header("X-Versao"), std::nullopt);
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsRefusedBeforeSending) {
    auto t = Get(server.Url("/api/get_perfil.php"), {{"Authorization", "Bearer x\r\nX-Evil: 1"}});
    // Already done with no Poll in between: the refusal happens inside Send. Had the value gone
    // out, its CR LF would have ended the Authorization header and made the rest a header of its
    // own.
    EXPECT_TRUE(t->Done());
    EXPECT_FALSE(t->Response().ok);
    EXPECT_NE(t->Response().error.find("line break"), std::string::npos);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpClientTest, StatusOf400OrMoreFailsWithTheStatusLineAndKeepsTheBody) {
    struct Case {
        int status;
        const char* error;
    };
    const Case cases[] = {
        {400, "HTTP/1.1 400 Bad Request"},
        {401, "HTTP/1.1 401 Unauthorized"},
        {403, "HTTP/1.1 403 Forbidden"},
        {404, "HTTP/1.1 404 Not Found"},
        {405, "HTTP/1.1 405 Method Not Allowed"},
        {408, "HTTP/1.1 408 Request Timeout"},
        {409, "HTTP/1.1 409 Conflict"},
        {413, "HTTP/1.1 413 Payload Too Large"},
        {418, "HTTP/1.1 418 Client Error"},
        {429, "HTTP/1.1 429 Too Many Requests"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {501, "HTTP/1.1 501 Not Implemented"},
        {502, "HTTP/1.1 502 Bad Gateway"},
        {503, "HTTP/1.1 503 Service Unavailable"},
        {504, "HTTP/1.1 504 Gateway Timeout"},
        {599, "HTTP/1.1 599 Server Error"},
    };
    // All the requests are started before the first is awaited, so they overlap in one client.
    // Polling for one transfer drives the others too, and some may already be done when their turn
    // comes.
    std::vector<std::unique_ptr<HttpTransfer>> transfers;
    for (const auto& c : cases) {
        std::string path = "/s" + std::to_string(c.status);
        // The body claims ok:true under every error status, so the check that ok is false proves
        // that the status decides and the body's own claim doesn't count.
        server.On("GET", path, {c.status, R"({"ok":true,"msg":"x"})"});
        transfers.push_back(Get(server.Url(path)));
    }
    for (size_t i = 0; i < transfers.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        ASSERT_TRUE(AwaitTransfer(http, *transfers[i]));
        const auto& r = transfers[i]->Response();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, cases[i].status);
        EXPECT_EQ(r.error, cases[i].error);
        EXPECT_EQ(r.failure, engine::HttpFailure::HttpStatus);
        // The body survives the failure, so a caller can still read the message a server sends
        // along with an error status.
        EXPECT_EQ(r.body, R"({"ok":true,"msg":"x"})");
    }
}

TEST_F(HttpClientTest, UnscriptedPathGets404WithAJsonBody) {
    auto t = Get(server.Url("/api/nada.php"));
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_FALSE(t->Response().ok);
    EXPECT_EQ(t->Response().error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(t->Response().body.front(), '{');
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    // The target is scripted as well, so a client that followed the redirect would succeed with
    // status 200 and leave a request for b.php in the log. Both checks below would then fail.
    server.On("GET", "/api/a.php", {302, "", "text/plain", {{"Location", "/api/b.php"}}});
    server.On("GET", "/api/b.php", {200, "b"});
    auto t = Get(server.Url("/api/a.php"));
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_EQ(t->Response().status, 302);
    EXPECT_TRUE(server.RequestsTo("/api/b.php").empty());
}

TEST_F(HttpClientTest, BinaryBodyArrivesByteForByte) {
    std::string picture(1 << 20, '\0');
    // 131 is odd, so the low byte runs through all 256 values before it repeats: 0, 131, 6, 137
    // and so on. The picture thus holds zero bytes and line breaks, which text handling would cut
    // or change.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 131) & 0xff);
    server.On("GET", "/img/premio.png", {200, picture, "image/png"});
    auto t = Get(server.Url("/img/premio.png"));
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_TRUE(t->Response().ok);
    // Compared inside EXPECT_TRUE, so a mismatch reports a plain false instead of printing two
    // megabytes of binary.
    EXPECT_TRUE(t->Response().body == picture);
}

// Whatever its size or the pieces it came in, a body keeps the room past its end that lets the
// JSON reader parse it where it lies.
TEST_F(HttpClientTest, BodiesKeepRoomForTheJsonReader) {
    // The room promised by the client must cover the padding the JSON reader wants past the end of
    // its input; if either constant changes, this pair of checks catches it.
    static_assert(engine::HttpResponse::kBodyReadRoom >= 64);
    ASSERT_GE(engine::HttpResponse::kBodyReadRoom, engine::JsonDocument::kReadPadding);
    // From a single byte to several hundred kilobytes, with 16384 and 16385 on either side of 16
    // KiB, so both small bodies and ones that arrive in many pieces are covered.
    for (size_t bytes : {size_t(1), size_t(15), size_t(16384), size_t(16385), size_t(700001)}) {
        SCOPED_TRACE(bytes);
        server.On("GET", "/api/get_premios.php", {200, std::string(bytes, 'x')});
        auto t = Get(server.Url("/api/get_premios.php"));
        ASSERT_TRUE(AwaitTransfer(http, *t));
        const std::string& body = t->Response().body;
        ASSERT_EQ(body.size(), bytes);
        // Room means capacity beyond the size: a body of 700001 bytes needs a capacity of at least
        // 700001 plus kBodyReadRoom. Copying the string may drop that spare capacity, so the check
        // reads the response's own body by reference.
        EXPECT_GE(body.capacity() - body.size(), engine::HttpResponse::kBodyReadRoom);
    }
}

TEST_F(HttpClientTest, ConnectionRefusedFailsWithTheTransportText) {
    std::string url;
    {
        // Lives only for this block. The URL keeps its port after the server is gone, so the
        // connection is refused at once instead of running into a timeout.
        ScriptedServer gone;
        url = gone.Url("/api/login.php");
    }
    auto t = Get(url);
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_FALSE(t->Response().ok);
    // Zero marks that no HTTP answer came at all, as opposed to an error status sent by a server.
    EXPECT_EQ(t->Response().status, 0);
    EXPECT_NE(t->Response().error.find("Failed to connect"), std::string::npos)
        << t->Response().error;
    EXPECT_EQ(t->Response().failure, engine::HttpFailure::NoConnection);
    EXPECT_EQ(t->Response().body, "");
}

// A peer that answers each connection with `raw` bytes and hangs up: an answer cut short.
class RawPeer {
public:
    // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname
    // reads it back for Url. Listening starts before the thread does, so a client that connects
    // early waits in the queue. The thread starts last, once raw_ and listener_ are set, and
    // serves a single connection.
    explicit RawPeer(std::string raw) : raw_(std::move(raw)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 1);
        socklen_t size = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            int client = accept(listener_, nullptr, nullptr);
            // Reached when the destructor shuts the listener down before any client has connected.
            if (client < 0) return;
            char request[4096];
            (void)!recv(client, request, sizeof request, 0);
            (void)!send(client, raw_.data(), raw_.size(), 0);
            close(client);
        });
    }
    ~RawPeer() {
        // Wakes the thread if it is still blocked in accept; without this the join below could
        // wait for ever. The join must come before the members go, since the thread reads raw_ and
        // listener_.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    std::string raw_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(HttpClientTest, AnAnswerCutShortIsABrokenAnswer) {
    // The header promises 100 bytes, but only the 8 of {"ok":tr follow before the connection
    // closes. The 200 has already arrived by then, so the status alone must not make the response
    // ok.
    RawPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"ok\":tr");
    auto t = Get(peer.Url());
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_FALSE(t->Response().ok);
    EXPECT_EQ(t->Response().failure, engine::HttpFailure::BrokenAnswer) << t->Response().error;
}

TEST_F(HttpClientTest, TimeOutEndsTheTransfer) {
    // The 5 s delay lies well past the request's 0.3 s limit but inside AwaitTransfer's 10 s, so a
    // client that ignored the limit would come back with a good answer and fail the checks below.
    server.On("GET", "/api/get_premios.php", {200, "{}", "application/json", {}, 5.0});
    HttpRequest r;
    r.url = server.Url("/api/get_premios.php");
    r.timeoutSeconds = 0.3;
    auto t = http.Send(r);
    ASSERT_TRUE(AwaitTransfer(http, *t));
    EXPECT_FALSE(t->Response().ok);
    EXPECT_NE(t->Response().error.find("timed out"), std::string::npos) << t->Response().error;
    EXPECT_EQ(t->Response().failure, engine::HttpFailure::TimedOut);
}

TEST_F(HttpClientTest, ARequestWithoutItsOwnTimeOutGetsTheDefault) {
    // A peer that never answers must not keep the caller waiting for ever.
    ScriptedServer::Reply held{200, "{}", "application/json", {}, 0, true};
    server.On("GET", "/api/inscrever_missao.php", held);
    // Set after the client was built, so the default must be looked up later than construction,
    // when a request needs it.
    ASSERT_TRUE(settings.Set("http_default_timeout_seconds", "1").ok);
    HttpRequest r;
    r.url = server.Url("/api/inscrever_missao.php");
    auto t = http.Send(r);
    // Kept in a variable so that the held reply is released before the ASSERT, which would
    // otherwise leave the test with the server still holding it.
    bool done = AwaitTransfer(http, *t);
    server.ReleaseHeld();
    ASSERT_TRUE(done);
    EXPECT_FALSE(t->Response().ok);
    EXPECT_NE(t->Response().error.find("timed out after 1"), std::string::npos)
        << t->Response().error;
}

TEST_F(HttpClientTest, UrlsThatMayNotBeSentFailAtOnce) {
    struct Case {
        const char* url;
        const char* error;
    };
    const Case cases[] = {
        {"http://example.com/api/login.php", "Plain http refused for host example.com"},
        {"http://10.0.0.1/api/login.php", "Plain http refused"},
        {"http://127.0.0.1.example.com/", "Plain http refused"},
        {"http://localhost.example.com/", "Plain http refused"},
        {"http://127.0.0.1@example.com/", "Plain http refused for host example.com"},
        {"http://[::2]/", "Plain http refused"},
        {"HTTP://example.com/", "Plain http refused"},
        {"ftp://127.0.0.1/file", "not supported"},
        {"file:///etc/passwd", "not supported"},
        {"gopher://127.0.0.1/", "not supported"},
        {"not a url", "URL rejected"},
        {"", "URL rejected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto t = Get(c.url);
        EXPECT_TRUE(t->Done());
        EXPECT_FALSE(t->Response().ok);
        EXPECT_EQ(t->Response().status, 0);
        EXPECT_NE(t->Response().error.find(c.error), std::string::npos) << t->Response().error;
        EXPECT_EQ(t->Response().failure, engine::HttpFailure::NoConnection);
        // Checked while the transfer object is still alive, so a refused request must never have
        // been counted as active.
        EXPECT_EQ(http.ActiveTransfers(), 0);
    }
}

TEST_F(HttpClientTest, PlainHttpToLoopbackHostsIsSent) {
    const std::string port = std::to_string(server.Port());
    for (std::string host : {"127.0.0.1", "localhost", "LocalHost", "127.1.2.3", "[::1]"}) {
        SCOPED_TRACE(host);
        auto t = Get("http://" + host + ":" + port + "/x");
        // Not done right after Send means the URL passed the check that ends refused ones at once.
        EXPECT_FALSE(t->Done());
        EXPECT_EQ(http.ActiveTransfers(), 1);
        ASSERT_TRUE(AwaitTransfer(http, *t));
        // Only the refusal is ruled out. The path isn't scripted, and a host may have nobody
        // listening on this port, so the transfer itself may fail.
        EXPECT_EQ(t->Response().error.find("refused for host"), std::string::npos);
    }
}

TEST_F(HttpClientTest, TransferDestroyedInFlightIsReleased) {
    server.On("GET", "/api/iniciar.php", {200, "{}", "application/json", {}, 0, true});
    server.On("GET", "/api/depois.php", {200, "depois"});
    auto t = Get(server.Url("/api/iniciar.php"));
    // Polls until the server has the request in hand, for at least 5000 pauses of 1 ms before
    // giving up, so the transfer is destroyed while truly in flight and not before it was sent.
    for (int i = 0; i < 5000 && server.HeldCount() == 0; ++i) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.HeldCount(), 1);
    EXPECT_EQ(http.ActiveTransfers(), 1);
    t.reset();
    // No Poll runs between the reset and this check, so destroying the transfer must itself take
    // it out of the client.
    EXPECT_EQ(http.ActiveTransfers(), 0);
    server.ReleaseHeld();
    // Gives the client a chance to trip over late events from the abandoned connection before it
    // is used again.
    for (int i = 0; i < 20; ++i) http.Poll();
    // The client goes on working after the abandoned transfer.
    auto next = Get(server.Url("/api/depois.php"));
    ASSERT_TRUE(AwaitTransfer(http, *next));
    EXPECT_EQ(next->Response().body, "depois");
}

}  // namespace

namespace {

// The response body cap: a body over it fails the request as a broken answer naming the cap,
// whatever its status, and one at the cap arrives whole. The cap is set small here; the default
// is the same code path. A request's own cap (a picture's size limit) stops it sooner, never
// later than the setting.
TEST_F(HttpClientTest, ABodyOverTheCapFailsAsABrokenAnswerNamingTheCap) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(settings.Set("http_max_body_bytes", "65536"));
    struct Case {
        const char* what;
        int status;
        size_t bytes;
        // The smaller of the two caps applies: with 1000 here a body of 1001 bytes fails, while 1
        // << 20 doesn't lift the setting's 65536, and the error names the cap that was hit.
        size_t requestCap;  // 0: the setting's alone
        bool arrives;
        const char* error;
    };
    const Case cases[] = {
        {"at the cap", 200, 65536, 0, true, ""},
        {"one byte over", 200, 65537, 0, false, "Response body larger than 65536 bytes"},
        {"far over (a megabyte)", 200, 1 << 20, 0, false, "Response body larger than 65536 bytes"},
        {"over, with an error status", 500, 1 << 20, 0, false,
         "Response body larger than 65536 bytes"},
        {"at the request's cap", 200, 1000, 1000, true, ""},
        {"over the request's cap", 200, 1001, 1000, false, "Response body larger than 1000 bytes"},
        {"a request's cap above the setting", 200, 65537, 1 << 20, false,
         "Response body larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.On("GET", "/api/get_versao.php", {c.status, std::string(c.bytes, 'x')});
        HttpRequest r;
        r.url = server.Url("/api/get_versao.php");
        r.maxBodyBytes = c.requestCap;
        auto t = http.Send(std::move(r));
        ASSERT_TRUE(AwaitTransfer(http, *t));
        if (c.arrives) {
            EXPECT_TRUE(t->Response().ok);
            EXPECT_EQ(t->Response().body.size(), c.bytes);
        } else {
            EXPECT_FALSE(t->Response().ok);
            // Holds for the row with status 500 too: going over the cap outranks the HttpStatus
            // failure that such a status gives otherwise.
            EXPECT_EQ(t->Response().failure, engine::HttpFailure::BrokenAnswer);
            EXPECT_EQ(t->Response().error, c.error);
            // Unlike an error status, which keeps its body, going over the cap leaves nothing of
            // what had arrived.
            EXPECT_TRUE(t->Response().body.empty());
        }
    }
}

}  // namespace
