// The dispatcher's answer to a request whose transaction lost a race: it runs the request again,
// a bounded number of times, and then answers 503 with the route's own refusal (or a busy refusal
// when the route claimed success); other storage errors are not run again and answer 500. An error
// status, not `ok:false`: nothing was decided, and the client keeps what it sent.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/http/ApiServer.h"
#include "server/storage/DatabaseTarget.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

TEST(ServerRetry, ARequestThatLosesARaceRunsAgainABoundedNumberOfTimesThenIsRefused) {
    testsupport::TempDir dir("agente-retry");
    ServerContext ctx(1);
    Status opened = ctx.pool.Open(*DatabaseTarget::Parse(dir.File("s.db")), 2);
    ASSERT_TRUE(opened) << opened.message;

    // Each case: how many runs lose the race, whether the route then claims success, and
    // whether its error is a race at all.
    struct Case {
        const char* path;
        int losingRuns;
        bool claimsSuccess;
        bool race;
        int expectedRuns;
        int expectedStatus;
        const char* expectedMsg;
    };
    const int all = ApiServer::kConflictAttempts;
    const Case cases[] = {
        {"/api/t1", 2, false, true, 3, 200, "feito"},
        {"/api/t2", 1000, false, true, all, 503, "recusa da rota"},
        {"/api/t3", 1000, true, true, all, 503, "O servidor está ocupado. Tente novamente."},
        {"/api/t4", 1000, false, false, 1, 500,
         "Erro interno do servidor. Tente novamente mais tarde."},
    };
    std::atomic<int> runs[4] = {0, 0, 0, 0};
    Router router;
    for (int i = 0; i < 4; ++i) {
        const Case c = cases[i];
        router.AddJson(
            Method::Get, c.path,
            [c, &run = runs[i]](ApiRequest& req) {
                if (++run <= c.losingRuns) {
                    req.Db().RecordError("perdeu a corrida", c.race);
                    return c.claimsSuccess ? Reply::Envelope(true, "feito")
                                           : Reply::Refuse("recusa da rota");
                }
                return Reply::Envelope(true, "feito");
            },
            false);
    }
    ApiServer server(ctx, std::move(router));
    Status bound = server.Bind("127.0.0.1", 0, "", "");
    ASSERT_TRUE(bound) << bound.message;
    std::thread serving([&] { server.Run(); });
    while (!server.IsRunning()) std::this_thread::yield();

    httplib::Client cli("127.0.0.1", server.Port());
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        auto r = cli.Get(c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.expectedStatus) << c.path;
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        EXPECT_EQ(j.value("msg", ""), c.expectedMsg) << c.path << " " << r->body;
        EXPECT_EQ(runs[i], c.expectedRuns) << c.path;
    }
    server.Stop();
    serving.join();
}

}  // namespace
}  // namespace agente::server::test
