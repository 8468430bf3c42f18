// The dispatcher's answer to a request whose transaction lost a race: it runs the request again,
// a bounded number of times, and then answers 503 with the route's own refusal (or a busy refusal
// when the route claimed success); other storage errors are not run again and answer 500. An error
// status, not `ok:false`: nothing was decided, and the client keeps what it sent. The same for
// each kind of route: a JSON record, a JSON reply the route writes itself (in kept pieces), and a
// page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "server/http/ApiServer.h"
#include "server/storage/DatabaseTarget.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kDone = R"({"ok":true,"msg":"feito"})";
constexpr const char* kRefused = R"({"ok":false,"msg":"recusa da rota"})";
constexpr const char* kBusy = R"({"ok":false,"msg":"O servidor está ocupado. Tente novamente."})";
constexpr const char* kInternal =
    R"({"ok":false,"msg":"Erro interno do servidor. Tente novamente mais tarde."})";

enum class Kind { Record, WrittenReply, Page };

// A success written the way the kept-body routes write theirs: the record's head, and the rest
// as shared pieces after it (so the body alone is not a whole JSON text).
Reply WrittenSuccess() {
    Reply r = Reply::FromJson(Reply::Envelope(true, "feito"));
    r.body.pop_back();
    r.shared.push_back(std::make_shared<const std::string>(R"(,"linhas":[1,2]})"));
    return r;
}

TEST(ServerRetry, ARequestThatLosesARaceRunsAgainABoundedNumberOfTimesThenIsRefused) {
    testsupport::TempDir dir("agente-retry");
    ServerContext ctx(1);
    Status opened = ctx.pool.Open(*DatabaseTarget::Parse(dir.File("s.db")), 2);
    ASSERT_TRUE(opened) << opened.message;

    // Each case: the kind of route, how many runs lose the race, whether the route then claims
    // success, whether its error is a race at all, and the answer on the wire.
    struct Case {
        const char* path;
        Kind kind;
        int losingRuns;
        bool claimsSuccess;
        bool race;
        int expectedRuns;
        int expectedStatus;
        const char* expectedType;
        std::string expectedBody;
    };
    const int all = ApiServer::kConflictAttempts;
    const Case cases[] = {
        {"/api/t1", Kind::Record, 2, false, true, 3, 200, kJson, kDone},
        {"/api/t2", Kind::Record, 1000, false, true, all, 503, kJson, kRefused},
        {"/api/t3", Kind::Record, 1000, true, true, all, 503, kJson, kBusy},
        {"/api/t4", Kind::Record, 1000, false, false, 1, 500, kJson, kInternal},
        {"/api/t5", Kind::WrittenReply, 2, true, true, 3, 200, kJson,
         R"({"ok":true,"msg":"feito","linhas":[1,2]})"},
        {"/api/t6", Kind::WrittenReply, 1000, false, true, all, 503, kJson, kRefused},
        {"/api/t7", Kind::WrittenReply, 1000, true, true, all, 503, kJson, kBusy},
        {"/api/t8", Kind::WrittenReply, 1000, true, false, 1, 500, kJson, kInternal},
        {"/api/t9", Kind::Page, 1000, true, true, all, 503, kHtml,
         "<p>O servidor está ocupado. Tente novamente.</p>"},
        {"/api/t10", Kind::Page, 1000, true, false, 1, 500, kHtml,
         "<p>Erro interno do servidor. Tente novamente mais tarde.</p>"},
    };
    constexpr size_t kCases = std::size(cases);
    std::atomic<int> runs[kCases] = {};
    Router router;
    for (size_t i = 0; i < kCases; ++i) {
        const Case c = cases[i];
        // Loses the race on its first runs, as a statement under the route would.
        auto lost = [c, &run = runs[i]](ApiRequest& req) {
            if (++run > c.losingRuns) return false;
            req.Db().RecordError("perdeu a corrida", c.race);
            return true;
        };
        switch (c.kind) {
            case Kind::Record:
                router.AddJson(
                    Method::Get, c.path,
                    [c, lost](ApiRequest& req) {
                        bool success = !lost(req) || c.claimsSuccess;
                        return success ? Reply::Envelope(true, "feito")
                                       : Reply::Refuse("recusa da rota");
                    },
                    false);
                break;
            case Kind::WrittenReply:
                router.AddJsonReply(
                    Method::Get, c.path,
                    [c, lost](ApiRequest& req) {
                        bool success = !lost(req) || c.claimsSuccess;
                        return success ? RouteOutcome::Answer(WrittenSuccess())
                                       : RouteOutcome::OfJson(Reply::Refuse("recusa da rota"));
                    },
                    false);
                break;
            case Kind::Page:
                router.AddPage(Method::Get, c.path, [lost](ApiRequest& req) {
                    lost(req);  // a page answers the same either way
                    return Reply::Html("<p>feito</p>");
                });
                break;
        }
    }
    ApiServer server(ctx, std::move(router));
    Status bound = server.Bind("127.0.0.1", 0, "", "");
    ASSERT_TRUE(bound) << bound.message;
    std::thread serving([&] { server.Run(); });
    while (!server.IsRunning()) std::this_thread::yield();

    httplib::Client cli("127.0.0.1", server.Port());
    for (size_t i = 0; i < kCases; ++i) {
        const Case& c = cases[i];
        auto r = cli.Get(c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.expectedStatus) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.expectedType) << c.path;
        EXPECT_EQ(r->body, c.expectedBody) << c.path;
        EXPECT_EQ(runs[i], c.expectedRuns) << c.path;
    }
    server.Stop();
    serving.join();
}

}  // namespace
}  // namespace agente::server::test
