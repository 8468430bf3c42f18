// The HTTP front under clients that misbehave: connections that trickle a request a byte at a
// time cost no one else an answer and are cut at the request's deadline; idle connections
// close; a client address over its cap is refused while others are served; one body limit for
// every kind of body; keep-alive, HTTP/1.0, HEAD, pipelining and 100-continue as HTTP says;
// over TLS, kept-alive requests and a handshake that never starts cut at the deadline.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/app/ServerOptions.h"
#include "server/http/ApiServer.h"
#include "server/http/HttpLimits.h"
#include "server/http/HttpListener.h"
#include "server/http/WorkerPool.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"
#include "tests/server/SmugglingCases.h"

namespace agente::server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both limits are whole seconds and the tests wait them out in real time, so raising either
// lengthens the run. The checks derive their bounds from them: a request cut is accepted from 4 -
// 0.6 = 3.4 s up to about 4 + 4 = 8 s, an idle close from 2 - 0.6 = 1.4 s up to 6 s.
constexpr int kRequestTimeout = 4;
constexpr int kIdleTimeout = 2;

class HttpFront : public ServerFixture {
protected:
    void Configure(ServerOptions& options) override {
        options.http.requestTimeoutSeconds = kRequestTimeout;
        options.http.idleTimeoutSeconds = kIdleTimeout;
    }
    // EXPECT and not ASSERT: gtest's fatal checks need a void function, and this one returns the
    // connection. A failed connect is recorded and the unconnected object is still handed back, so
    // the caller's next step fails too.
    RawConnection Open() {
        RawConnection c(App().Port());
        EXPECT_TRUE(c.Connected());
        return c;
    }
};

// The body goes out as given, so callers percent-encode it themselves; Content-Length is its size
// in bytes, 6 for "email=". The blank line follows `extraHeaders` directly, so each extra header
// must bring its own CRLF.
std::string FormPost(const std::string& path, const std::string& body,
                     const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

// Frames a body for Transfer-Encoding: chunked. "abcde" in chunks of 2 becomes
// "2\r\nab\r\n2\r\ncd\r\n1\r\ne\r\n0\r\n\r\n"; an empty body gives just the closing "0\r\n\r\n".
// `chunk` must be above zero, or the loop would never advance.
std::string Chunked(const std::string& body, size_t chunk) {
    std::string out;
    char size[32];
    for (size_t at = 0; at < body.size(); at += chunk) {
        std::string part = body.substr(at, chunk);
        // Chunk sizes are hexadecimal on the wire: 64 * 1024 is written "10000". Even 16 hex
        // digits with CRLF and the terminator take 19 bytes, so the buffer of 32 is enough.
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// With exceptions switched off, a body that is not JSON gives a discarded value instead of
// throwing. Indexing that value by key does throw, so check is_object() first where a readable
// failure matters.
nlohmann::json JsonOf(const std::string& answer) {
    return nlohmann::json::parse(BodyOf(answer), nullptr, false);
}

// The version answer without the server's time, which moves from one answer to the next.
nlohmann::json VersionWithoutTime(const std::string& body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_object()) j.erase("hora_servidor");
    return j;
}

// 200 connections each sending a request's head one byte every half second: the server goes on
// answering everyone else at once, then cuts every trickle at its deadline.
TEST_P(HttpFront, TrickledHeadsCostOthersNothingAndEndAtTheirDeadline) {
    // All of these come from this one process, so the connection caps in force must leave room for
    // 200 and the ordinary clients besides. With a lower cap the extra ones would be closed at
    // once and fail the lower bound on the cut time.
    constexpr int kTricklers = 200;
    // The head is 157 bytes, about 78 s at one byte per half second, so it is never complete
    // before the deadline and no answer to it can be right.
    const std::string head =
        "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\nX-Espera: " + std::string(100, 'a') +
        "\r\n\r\n";
    std::vector<RawConnection> slow;
    for (int i = 0; i < kTricklers; ++i) slow.push_back(Open());
    // Seconds from `start` at which each connection was found closed, -1 while it is open. Atomic
    // because the trickling thread writes them while the test thread polls; atomics cannot be
    // moved, so the vector gets its full size here and never grows.
    std::vector<std::atomic<double>> closedAfter(kTricklers);
    for (auto& t : closedAfter) t = -1;
    std::atomic<bool> stop{false};
    auto start = Clock::now();
    // Until the join below, the test thread uses EXPECT alone: an ASSERT would return early and
    // destroy a std::thread still joinable, which ends the whole process through std::terminate.
    // The thread also works on locals by reference, so they must outlive it.
    std::thread trickle([&] {
        for (size_t at = 0; !stop && at < head.size(); ++at) {
            for (int i = 0; i < kTricklers; ++i) {
                if (closedAfter[i] >= 0) continue;
                std::string got;
                // A wait of 0 ms only polls, so one connection does not hold up the other 199. A
                // failed send counts as a cut as well, since the close may arrive between the poll
                // and the write.
                if (slow[i].ClosedWithin(0ms, &got) || !slow[i].Send(head.substr(at, 1))) {
                    // A cut is noticed on the next round, so the time recorded may be about half a
                    // second later than the real close.
                    closedAfter[i] = std::chrono::duration<double>(Clock::now() - start).count();
                    EXPECT_EQ(got, "") << "a trickled head was answered";
                }
            }
            std::this_thread::sleep_for(500ms);
        }
    });
    // Meanwhile, ordinary clients are answered as if nobody else were there.
    double slowest = 0;
    int answered = 0;
    // Measuring stops after 3 s, one second short of the deadline, so the trickles are still open
    // while ordinary requests are timed.
    while (Clock::now() - start < std::chrono::seconds(kRequestTimeout - 1)) {
        auto t0 = Clock::now();
        HttpAnswer a = Get("/api/get_versao.php");
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
        if (a.Ok()) ++answered;
        std::this_thread::sleep_for(50ms);
    }
    // With a 50 ms pause after each request, 3 s leave room for at most about 60 answers; 10 is a
    // loose floor that still fails if the server stalls.
    EXPECT_GE(answered, 10);
    EXPECT_LT(slowest, 1.0) << "an ordinary request waited behind the trickles";
    // Every trickle is cut once its deadline passes (with a margin for a loaded machine), and
    // none before it.
    auto deadline = start + std::chrono::seconds(kRequestTimeout + 4);
    while (Clock::now() < deadline) {
        bool all = true;
        for (const auto& t : closedAfter) all = all && t >= 0;
        if (all) break;
        std::this_thread::sleep_for(100ms);
    }
    // The flag is read before each byte and each connection round, so the join can wait for one
    // last sleep of 500 ms. After it nothing writes `closedAfter` any more.
    stop = true;
    trickle.join();
    int cut = 0;
    for (const auto& closed : closedAfter) {
        double t = closed;
        // A connection never cut still holds -1. It is skipped here so that it shows up once, as a
        // `cut` below 200, and not also as a cut before the deadline.
        if (t < 0) continue;
        ++cut;
        // `start` is taken after all 200 connections are open, so a deadline counted from an
        // earlier moment looks short from here; the 0.6 s absorbs that.
        EXPECT_GE(t, kRequestTimeout - 0.6) << "cut before its deadline";
    }
    EXPECT_EQ(cut, kTricklers);
    EXPECT_TRUE(Get("/api/get_versao.php").Ok());
}

TEST_P(HttpFront, ARequestWhoseHeadOrBodyArrivesTooSlowlyIsCutAtItsDeadline) {
    // `sentAtOnce` leaves in one write and puts the request in the state under test; `trickled`
    // follows a byte at a time and must last longer than the 8 s the loop allows.
    struct Case {
        const char* name;
        std::string sentAtOnce;
        std::string trickled;
    };
    // These 34 bytes at 400 ms each need 13.6 s, well past the deadline. The "body" case sends
    // everything before them at once, so the server has a Content-Length of 34 and none of the
    // bytes. In chunks of one byte they grow to 209 bytes on the wire.
    const std::string body = "email=ana%40t.pt&password=12345678";
    const Case cases[] = {
        {"head", "POST /api/login.php HTTP/1.1\r\n", "Host: t\r\nX-Espera: aaaaaaaaaaaaaaaa\r\n"},
        {"body",
         FormPost("/api/login.php", body)
             .substr(0, FormPost("/api/login.php", body).size() - body.size()),
         body},
        {"chunked body",
         "POST /api/login.php HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\n",
         Chunked(body, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection conn = Open();
        auto start = Clock::now();
        ASSERT_TRUE(conn.Send(c.sentAtOnce));
        std::string got;
        bool closed = false;
        for (char byte : c.trickled) {
            // The wait for a close is also the pause between bytes, so a cut is seen as it happens
            // and `after` is closer to the truth than with a plain sleep.
            if (conn.ClosedWithin(400ms, &got) || !conn.Send(std::string(1, byte))) {
                closed = true;
                break;
            }
            // Gives up after 8 s if the server never cuts; the chunked case would otherwise go on
            // for over 80 s. `closed` stays false and the check below reports it.
            if (Clock::now() - start > std::chrono::seconds(kRequestTimeout + 4)) break;
        }
        double after = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_TRUE(closed) << "still open after " << after << " s";
        // The gaps of 400 ms stay far below the 2 s idle limit, and the cut must not come before
        // 3.4 s: a request in progress is held to the request's deadline.
        EXPECT_GE(after, kRequestTimeout - 0.6);
        EXPECT_LT(after, kRequestTimeout + 4);
        // Cut, or told so: never served.
        EXPECT_TRUE(got.empty() || StatusOf(got) == 408) << got;
    }
}

TEST_P(HttpFront, AnIdleConnectionClosesAfterTheIdleTimeOut) {
    struct Case {
        const char* name;
        bool oneRequestFirst;
    };
    for (const Case& c : {Case{"never sent anything", false}, Case{"after an answer", true}}) {
        SCOPED_TRACE(c.name);
        RawConnection conn = Open();
        if (c.oneRequestFirst) {
            ASSERT_TRUE(conn.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
            EXPECT_EQ(StatusOf(conn.ReadAnswer(5s)), 200);
        }
        // The clock starts after the answer has been read, so the second case measures idleness
        // from the end of the exchange and not from the connect.
        auto start = Clock::now();
        std::string got;
        EXPECT_TRUE(conn.ClosedWithin(std::chrono::seconds(kIdleTimeout + 4), &got));
        double after = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_GE(after, kIdleTimeout - 0.6);
        // An idle close is silent: no 408 and no other bytes, which a client could mistake for the
        // answer to its next request.
        EXPECT_EQ(got, "");
    }
}

// One limit for every body, whatever its form: 1 MiB passes, a byte more is refused with the
// message that names the limit.
TEST_P(HttpFront, EveryBodyHasTheSameLimitAndTheMessageNamesIt) {
    struct Case {
        const char* name;
        size_t bytes;
        bool chunked;
        int status;
    };
    // Taken from the server's own constant, so the sizes follow if the limit changes; the message
    // checked below spells out 1 MB and would need changing by hand.
    const size_t max = ApiServer::kMaxBodyBytes;
    const Case cases[] = {
        {"form of exactly the limit", max, false, 200},
        {"form one byte over", max + 1, false, 413},
        {"chunked form of exactly the limit", max, true, 200},
        {"chunked form one byte over", max + 1, true, 413},
        {"form of 9 KiB (over the old form limit)", 9 * 1024, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "email=" is 6 bytes, so the body is exactly `bytes` long: 9 * 1024 = 9216 gives 9210
        // letters. A case below 6 bytes would wrap the unsigned subtraction.
        std::string body = "email=" + std::string(c.bytes - 6, 'a');
        RawConnection conn = Open();
        // Chunk framing makes the wire form longer than the body, yet a chunked body of exactly
        // the limit must pass: the limit counts decoded bytes, not framing.
        if (c.chunked) {
            ASSERT_TRUE(conn.Send(
                "POST /api/login.php HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
                Chunked(body, 64 * 1024)));
        } else {
            // The result is not checked, since a server may refuse on Content-Length alone and
            // close before the whole body is written. The answer read below decides.
            conn.Send(FormPost("/api/login.php", body));
        }
        std::string answer = conn.ReadAnswer(20s);
        EXPECT_EQ(StatusOf(answer), c.status) << answer.substr(0, 300);
        nlohmann::json j = JsonOf(answer);
        ASSERT_TRUE(j.is_object()) << answer.substr(0, 300);
        // False even with status 200, because the route itself refuses the made-up login; the
        // status alone tells whether the body was let through.
        EXPECT_EQ(j["ok"], false);
        if (c.status == 413) {
            EXPECT_EQ(j["msg"], "Pedido demasiado grande (máximo 1 MB).");
        } else {
            // The route read the field: it speaks of the email's form, not of a missing one.
            EXPECT_NE(j["msg"], "O email é obrigatório.");
        }
    }
}

TEST_P(HttpFront, KeepAliveHttp10HeadPipeliningAndContinueBehaveAsHttpSays) {
    HttpAnswer versao = Get("/api/get_versao.php");
    ASSERT_TRUE(versao.Ok());
    {
        SCOPED_TRACE("HEAD: the GET's head and length, no body, the connection goes on");
        RawConnection conn = Open();
        ASSERT_TRUE(conn.Send("HEAD /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
        std::string head = conn.ReadAnswer(5s, true);
        EXPECT_EQ(StatusOf(head), 200);
        EXPECT_EQ(HeaderOf(head, "Content-Length"), std::to_string(versao.body.size()));
        EXPECT_EQ(HeaderOf(head, "Cache-Control"), "no-store");
        ASSERT_TRUE(conn.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
        std::string next = conn.ReadAnswer(5s);
        EXPECT_EQ(StatusOf(next), 200) << "a body was sent after the HEAD answer: " << next;
        EXPECT_EQ(VersionWithoutTime(BodyOf(next)), VersionWithoutTime(versao.body))
            << "a body was sent after the HEAD answer: " << next;
    }
    {
        SCOPED_TRACE("HTTP/1.0 without keep-alive: answered in 1.0, then closed");
        RawConnection conn = Open();
        ASSERT_TRUE(conn.Send("GET /api/get_versao.php HTTP/1.0\r\n\r\n"));
        std::string answer = conn.ReadAnswer(5s);
        EXPECT_EQ(answer.rfind("HTTP/1.0 200", 0), 0u) << answer;
        EXPECT_TRUE(conn.ClosedWithin(3s));
    }
    {
        SCOPED_TRACE("HTTP/1.0 with keep-alive: stays open");
        RawConnection conn = Open();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(
                conn.Send("GET /api/get_versao.php HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"));
            std::string answer = conn.ReadAnswer(5s);
            EXPECT_EQ(StatusOf(answer), 200);
            EXPECT_EQ(HeaderOf(answer, "Connection"), "keep-alive");
        }
    }
    {
        SCOPED_TRACE("pipelined: three requests in one write, three answers in order");
        RawConnection conn = Open();
        ASSERT_TRUE(
            conn.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"
                      "GET /api/nao_existe.php HTTP/1.1\r\nHost: t\r\n\r\n" +
                      FormPost("/api/login.php", "email=") +
                      "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
        EXPECT_EQ(StatusOf(conn.ReadAnswer(5s)), 200);
        EXPECT_EQ(StatusOf(conn.ReadAnswer(5s)), 404);
        std::string login = conn.ReadAnswer(5s);
        EXPECT_EQ(JsonOf(login)["msg"], "O email é obrigatório.");
        EXPECT_EQ(VersionWithoutTime(BodyOf(conn.ReadAnswer(5s))), VersionWithoutTime(versao.body));
    }
    {
        SCOPED_TRACE("Expect: 100-continue");
        RawConnection conn = Open();
        std::string post = FormPost("/api/login.php", "email=", "Expect: 100-continue\r\n");
        ASSERT_TRUE(conn.Send(post.substr(0, post.size() - 6)));
        std::string interim = conn.ReadAnswer(5s, true);
        EXPECT_EQ(StatusOf(interim), 100);
        ASSERT_TRUE(conn.Send("email="));
        EXPECT_EQ(JsonOf(conn.ReadAnswer(5s))["msg"], "O email é obrigatório.");
    }
    {
        SCOPED_TRACE("not HTTP at all: 400 with the JSON envelope, then closed");
        RawConnection conn = Open();
        ASSERT_TRUE(conn.Send("ISTO NAO E HTTP\r\n\r\n"));
        std::string answer = conn.ReadAnswer(5s);
        EXPECT_EQ(StatusOf(answer), 400);
        EXPECT_EQ(JsonOf(answer)["msg"], "Pedido inválido.");
        EXPECT_TRUE(conn.ClosedWithin(3s));
    }
}

// Every framing a proxy could read otherwise is refused with 400 and the connection closed: the
// bytes after it (a second request for the profile) never run, and the logout never happened.
TEST_P(HttpFront, AmbiguousFramingIsRefusedAndClosedBeforeAnythingAfterItRuns) {
    Player ana = NewPlayer("Ana");
    for (const SmugglingCase& c : SmugglingCases(ana.token)) {
        SCOPED_TRACE(c.name);
        RawConnection conn = Open();
        auto start = Clock::now();
        conn.Send(c.request);
        std::string answer = conn.ReadAnswer(5s);
        EXPECT_EQ(StatusOf(answer), 400) << answer.substr(0, 300);
        EXPECT_LT(Clock::now() - start, 2s) << "answered only after a wait";
        std::string rest;
        EXPECT_TRUE(conn.ClosedWithin(3s, &rest));
        EXPECT_EQ(rest, "") << "a second answer came";
    }
    EXPECT_TRUE(Get("/api/get_perfil.php", ana.token).Ok()) << "a smuggled logout ran";
}

// The TEST_P bodies run only through an instantiation like this one. These tests concern
// connections and not storage, so one backend is enough.
INSTANTIATE_TEST_SUITE_P(Loopback, HttpFront, ::testing::Values(Backend::Sqlite), BackendName);

class HttpFrontCapped : public ServerFixture {
protected:
    static constexpr int kCap = 8;

    // Holds `kCap` kept-alive connections, sees more refused at once without an answer, lets
    // two go and is served again, the held ones too.
    void ExpectTheCapHolds() {
        std::vector<RawConnection> held;
        for (int i = 0; i < kCap; ++i) {
            held.emplace_back(App().Port());
            // A kept-alive answer shows the server holds the connection.
            ASSERT_TRUE(held.back().Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
            ASSERT_EQ(StatusOf(held.back().ReadAnswer(5s)), 200) << i;
        }
        for (int i = 0; i < 3; ++i) {
            // Connecting succeeds even over the cap, because the kernel completes the TCP
            // handshake before the server accepts. The refusal shows as a close, and the send may
            // already fail, so its result is ignored.
            RawConnection over(App().Port());
            ASSERT_TRUE(over.Connected());
            over.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n");
            std::string got;
            EXPECT_TRUE(over.ClosedWithin(2s, &got)) << "a connection over the cap was kept";
            EXPECT_EQ(got, "");
        }
        // Destroying the objects closes their connections: 6 of the 8 places stay held and 2 are
        // free for the ordinary client below.
        held.pop_back();
        held.pop_back();
        // The server notices the close on its next read; the freed places then serve again.
        bool served = false;
        // Up to 40 tries 50 ms apart give the server about 2 s to notice the closes; a refusal in
        // the meantime is not a failure.
        for (int attempt = 0; attempt < 40 && !served; ++attempt) {
            served = Get("/api/get_versao.php").Ok();
            if (!served) std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(served);
        for (auto& c : held) {
            ASSERT_TRUE(c.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
            EXPECT_EQ(StatusOf(c.ReadAnswer(5s)), 200) << "a held connection lost its place";
        }
    }

    // The same database, served again with these caps.
    void Restart(int total, int perAddress) {
        app_->Stop();
        app_.reset();
        options_.http.maxConnectionsPerAddress = perAddress;
        options_.http.maxConnections = total;
        app_ = std::make_unique<ServerApp>(options_);
        Status started = app_->Start();
        ASSERT_TRUE(started) << started.message;
        app_->ServeInBackground();
    }
};

// A client holding its address's share of connections is refused more at once, without an
// answer; as soon as it lets one go, it is served again.
TEST_P(HttpFrontCapped, ConnectionsOverTheAddressCapAreRefusedAtOnceUntilSomeClose) {
    Restart(HttpLimits::kDefaultMaxConnections, kCap);
    ExpectTheCapHolds();
}

// Without an option an address may hold a twentieth of the connections. A share is kept for
// addresses that hold none; when the server is full, the connection idle the longest is closed
// for a new one, and a connection with a request under way is never taken.
TEST_P(HttpFrontCapped, AFullServerKeepsRoomForNewAddressesAndClosesTheOldestIdleOne) {
    // 20 in all, 8 per address, one kept for addresses that hold none.
    Restart(20, 8);
    const std::string head = "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n";
    std::vector<RawConnection> busy;
    auto hold = [&](const char* from, int count) {
        for (int i = 0; i < count; ++i) {
            busy.emplace_back(App().Port(), from);
            ASSERT_TRUE(busy.back().Connected());
            // Half a head: a request under way, never idle.
            ASSERT_TRUE(busy.back().Send(head));
        }
    };
    hold("127.0.0.2", 8);
    hold("127.0.0.3", 8);
    hold("127.0.0.4", 3);
    // Until the server has read them, the held connections would count as idle (a second: the
    // machine may be busy).
    std::this_thread::sleep_for(1s);
    auto refused = [&](const char* from) {
        RawConnection c(App().Port(), from);
        if (!c.Connected() || !c.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"))
            return true;
        std::string answer = c.ReadAnswer(2s);
        return answer.empty();
    };
    // 19 held: an address holding some is refused, one holding none takes the kept place.
    EXPECT_TRUE(refused("127.0.0.4"));
    RawConnection fresh(App().Port(), "127.0.0.5");
    ASSERT_TRUE(fresh.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
    EXPECT_EQ(StatusOf(fresh.ReadAnswer(5s)), 200);
    // Full, and only the fresh one is idle: the next new client takes its place.
    std::this_thread::sleep_for(50ms);
    RawConnection next(App().Port(), "127.0.0.6");
    ASSERT_TRUE(next.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
    EXPECT_EQ(StatusOf(next.ReadAnswer(5s)), 200);
    EXPECT_TRUE(fresh.ClosedWithin(2s)) << "the oldest idle connection was kept";
    // Full again with nobody idle but `next`, whose request then runs: nobody is taken and the
    // newcomer is refused.
    ASSERT_TRUE(next.Send(head));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(refused("127.0.0.7"));
    // The requests under way were never cut.
    for (auto& c : busy) {
        ASSERT_TRUE(c.Send("\r\n"));
        EXPECT_EQ(StatusOf(c.ReadAnswer(5s)), 200);
    }
    ASSERT_TRUE(next.Send("\r\n"));
    EXPECT_EQ(StatusOf(next.ReadAnswer(5s)), 200);
}

INSTANTIATE_TEST_SUITE_P(Loopback, HttpFrontCapped, ::testing::Values(Backend::Sqlite),
                         BackendName);

// Bodies still arriving hold at most the body budget, in all and per address: past it a body
// waits a moment and is refused with 503 (and its connection closed), small forms are never
// held back, and a body answered gives its bytes back.
class HttpFrontBudget : public ServerFixture {
protected:
    static constexpr size_t kBody = 60 * 1024;
    void Configure(ServerOptions& options) override {
        options.http.bodyBudgetBytes = 4 * kBody;
        options.http.bodyBudgetPerAddressBytes = 2 * kBody;
    }
    // A login form of kBody bytes, its last byte held back.
    RawConnection Hold(const char* from) {
        RawConnection c(App().Port(), from);
        EXPECT_TRUE(c.Connected());
        std::string post = FormPost("/api/login.php", "email=" + std::string(kBody - 6, 'a'));
        c.Send(post.substr(0, post.size() - 1));
        return c;
    }
};

TEST_P(HttpFrontBudget, BodiesPastTheBudgetAreRefusedAndSmallFormsStillServed) {
    std::vector<RawConnection> held;
    held.push_back(Hold("127.0.0.2"));
    held.push_back(Hold("127.0.0.2"));
    // Read by the server (each connection on its own thread) before the next one comes.
    std::this_thread::sleep_for(500ms);
    // The address's share is taken: its third body waits, then is refused.
    RawConnection third = Hold("127.0.0.2");
    auto start = Clock::now();
    std::string refusal = third.ReadAnswer(5s);
    EXPECT_EQ(StatusOf(refusal), 503) << refusal.substr(0, 300);
    EXPECT_EQ(JsonOf(refusal)["msg"], "O servidor está ocupado. Tente novamente.");
    EXPECT_GE(Clock::now() - start, 500ms) << "refused without waiting for the budget";
    EXPECT_TRUE(third.ClosedWithin(3s));
    // Another address has its own share, until the whole budget is held.
    held.push_back(Hold("127.0.0.3"));
    held.push_back(Hold("127.0.0.3"));
    std::this_thread::sleep_for(500ms);
    RawConnection over = Hold("127.0.0.4");
    EXPECT_EQ(StatusOf(over.ReadAnswer(5s)), 503);
    {
        SCOPED_TRACE("a chunked body past the budget: refused at once");
        RawConnection c(App().Port(), "127.0.0.4");
        c.Send(
            "POST /api/login.php HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
            Chunked("email=" + std::string(kBody, 'a'), 8 * 1024).substr(0, kBody));
        EXPECT_EQ(StatusOf(c.ReadAnswer(5s)), 503);
    }
    // A game form costs no budget: served while every byte of it is held.
    EXPECT_EQ(Post("/api/login.php", {{"email", "ana@t.pt"}, {"password", "12345678"}}).status,
              200);
    // An answered body gives its bytes back: the address is served again.
    ASSERT_TRUE(held[0].Send("a"));
    EXPECT_EQ(StatusOf(held[0].ReadAnswer(5s)), 200);
    RawConnection again = Hold("127.0.0.2");
    ASSERT_TRUE(again.Send("a"));
    EXPECT_EQ(StatusOf(again.ReadAnswer(5s)), 200);
}

INSTANTIATE_TEST_SUITE_P(Loopback, HttpFrontBudget, ::testing::Values(Backend::Sqlite),
                         BackendName);

// The same front over TLS: kept-alive requests on one verified connection, and a client that
// connects and never starts the handshake is cut at the request's deadline.
class HttpFrontTls : public ServerFixture {
protected:
    void Configure(ServerOptions& options) override {
        cert_ = Dir() + "/cert.pem";
        key_ = Dir() + "/key.pem";
        std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key_ +
                              "' -out '" + cert_ +
                              "' -days 1 -subj /CN=localhost "
                              "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        options.tlsCert = cert_;
        options.tlsKey = key_;
        options.http.requestTimeoutSeconds = kRequestTimeout;
    }
    std::string cert_, key_;
};

TEST_P(HttpFrontTls, KeptAliveRequestsAreServedAndASilentHandshakeIsCutAtTheDeadline) {
    // If TLS were not on, each request below would fail with an unclear handshake error; this
    // names the cause first.
    ASSERT_TRUE(App().Context().publicUrl.rfind("https://", 0) == 0) << App().Context().publicUrl;
    httplib::SSLClient cli("127.0.0.1", App().Port());
    // The certificate is self-signed, so it serves as its own authority and verification can stay
    // on.
    cli.set_ca_cert_path(cert_.c_str());
    cli.enable_server_certificate_verification(true);
    cli.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        auto r = cli.Get("/api/get_versao.php");
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(nlohmann::json::parse(r->body, nullptr, false).value("ok", false), true);
    }
    // The TCP connection opens but no handshake byte is sent, so the deadline has to cover the
    // handshake too, before there is any HTTP request to time.
    RawConnection silent(App().Port());
    ASSERT_TRUE(silent.Connected());
    auto start = Clock::now();
    EXPECT_TRUE(silent.ClosedWithin(std::chrono::seconds(kRequestTimeout + 4)));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), kRequestTimeout - 0.6);
    EXPECT_TRUE(cli.Get("/api/get_versao.php"));
}

INSTANTIATE_TEST_SUITE_P(Loopback, HttpFrontTls, ::testing::Values(Backend::Sqlite), BackendName);

// An address's first few connections are light (a player's client holds one or two); past
// them, its requests wait for the route workers behind every light connection's. With the only
// worker kept busy by one address holding many connections, its other requests queue up, and
// a new client's request is the next to run, not the last.
TEST(HttpFrontLanes, ANewClientsRequestRunsBeforeTheQueuedRequestsOfABusyAddress) {
    HttpLimits limits;
    limits.workers = 1;
    limits.ioThreads = 3;
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::vector<std::string> ran;
    HttpListener listener(limits, [&](const HttpRequest& req) {
        std::unique_lock lock(mutex);
        ran.push_back(req.path);
        changed.notify_all();
        if (req.path == "/lento") changed.wait(lock, [&] { return open; });
        Reply reply;
        reply.body = "{}";
        return reply;
    });
    Status bound = listener.Bind("127.0.0.1", 0, "", "");
    ASSERT_TRUE(bound) << bound.message;
    std::thread serving([&] { listener.Run(); });
    // However the test ends: the slow requests let go, the listener stopped (the clients,
    // declared after this, closed first so that the stop waits for none).
    struct Ending {
        std::function<void()> run;
        ~Ending() { run(); }
    } ending{[&] {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
        listener.Stop();
        serving.join();
    }};
    auto ranCount = [&](size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return ran.size() >= n; });
    };

    // Held idle, the busy address's first connections make its next ones heavy.
    std::vector<RawConnection> idle, busy;
    for (int i = 0; i < HttpLimits::kLightConnections; ++i) {
        idle.emplace_back(listener.Port(), "127.0.0.2");
        ASSERT_TRUE(idle.back().Connected());
    }
    const std::string slow = "GET /lento HTTP/1.1\r\nHost: t\r\n\r\n";
    for (int i = 0; i < 4; ++i) {
        busy.emplace_back(listener.Port(), "127.0.0.2");
        ASSERT_TRUE(busy.back().Send(slow));
    }
    // One runs and holds the worker; the server reads the other three meanwhile.
    ASSERT_TRUE(ranCount(1));
    std::this_thread::sleep_for(300ms);
    RawConnection fresh(listener.Port(), "127.0.0.3");
    ASSERT_TRUE(fresh.Send("GET /versao HTTP/1.1\r\nHost: t\r\n\r\n"));
    std::this_thread::sleep_for(300ms);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    EXPECT_EQ(StatusOf(fresh.ReadAnswer(5s)), 200);
    for (auto& c : busy) EXPECT_EQ(StatusOf(c.ReadAnswer(5s)), 200);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(ran,
                  (std::vector<std::string>{"/lento", "/versao", "/lento", "/lento", "/lento"}));
    }
}

// One worker, held busy while work of both lanes queues: the first lane's goes first, but
// after every kFirstInARow of it one of the rest's runs.
TEST(HttpFrontLanes, TheWorkersTakeTheFirstLaneFirstButNeverStarveTheRest) {
    std::mutex mutex;
    std::condition_variable changed;
    bool busy = false, open = false;
    std::vector<std::string> ran;
    {
        WorkerPool pool(1);
        pool.Post(WorkerPool::Lane::Rest, [&] {
            std::unique_lock lock(mutex);
            busy = true;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        });
        {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(changed.wait_for(lock, 5s, [&] { return busy; }));
        }
        auto record = [&](std::string name) {
            return [&, name] {
                std::lock_guard lock(mutex);
                ran.push_back(name);
            };
        };
        for (int i = 1; i <= 2; ++i)
            pool.Post(WorkerPool::Lane::Rest, record("r" + std::to_string(i)));
        for (int i = 1; i <= 20; ++i)
            pool.Post(WorkerPool::Lane::First, record("f" + std::to_string(i)));
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
        pool.Shutdown();
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i) {
        expected.push_back("f" + std::to_string(i));
        if (i == WorkerPool::kFirstInARow) expected.push_back("r1");
        if (i == 2 * WorkerPool::kFirstInARow) expected.push_back("r2");
    }
    EXPECT_EQ(ran, expected);
}

TEST(ServerOptions, TheHttpLimitsAreReadFromTheCommandLine) {
    struct Case {
        std::vector<std::string> extra;
        bool ok;
        HttpLimits limits;
    };
    // Starts from the default limits and changes just the named fields, so the comparisons also
    // show that an option leaves the others at their defaults.
    auto with = [](auto set) {
        HttpLimits l;
        set(l);
        return l;
    };
    // The refused values are zero, a negative, a word, an option without its value, and 20 nines,
    // which exceed even an unsigned 64-bit integer and must not wrap into something acceptable.
    const Case cases[] = {
        {{}, true, HttpLimits{}},
        {{"--request-timeout", "5", "--idle-timeout", "60"}, true, with([](HttpLimits& l) {
             l.requestTimeoutSeconds = 5;
             l.idleTimeoutSeconds = 60;
         })},
        {{"--max-connections", "100", "--max-connections-per-address", "3"},
         true,
         with([](HttpLimits& l) {
             l.maxConnections = 100;
             l.maxConnectionsPerAddress = 3;
         })},
        {{"--workers", "2", "--io-threads", "1"}, true, with([](HttpLimits& l) {
             l.workers = 2;
             l.ioThreads = 1;
         })},
        {{"--request-timeout", "0"}, false, {}},
        {{"--idle-timeout", "-1"}, false, {}},
        {{"--max-connections", "muitas"}, false, {}},
        {{"--max-connections-per-address"}, false, {}},
        {{"--request-timeout", "99999999999999999999"}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--db", "x.db"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string line;
        for (const auto& a : c.extra) line += a + " ";
        auto o = ServerOptions::Parse(args);
        ASSERT_EQ(o.ok(), c.ok) << line << o.message;
        // A refused command line has no options to compare; reading through `o` is valid only
        // after ok().
        if (!o.ok()) continue;
        EXPECT_EQ(o->http.requestTimeoutSeconds, c.limits.requestTimeoutSeconds) << line;
        EXPECT_EQ(o->http.idleTimeoutSeconds, c.limits.idleTimeoutSeconds) << line;
        EXPECT_EQ(o->http.maxConnections, c.limits.maxConnections) << line;
        EXPECT_EQ(o->http.maxConnectionsPerAddress, c.limits.maxConnectionsPerAddress) << line;
        EXPECT_EQ(o->http.workers, c.limits.workers) << line;
        EXPECT_EQ(o->http.ioThreads, c.limits.ioThreads) << line;
    }
}

}  // namespace
}  // namespace agente::server::test
