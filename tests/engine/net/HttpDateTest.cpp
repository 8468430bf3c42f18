// The server's clock from an answer's Date header: the header's three forms and what is not a
// date, the reading's timing over the real libcurl path, and the reference server's Date beside
// the time it announces.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/LocalDateTime.h"
#include "engine/core/Settings.h"
#include "engine/json/JsonMapper.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/util/IsoStamp.h"
#include "tests/engine/net/AwaitTransfer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ServerProcess.h"

using engine::ParseHttpDate;

namespace {

int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
    return engine::LocalDateTime{y, mo, d, h, mi, s}.ToMillis();
}

struct Versao {
    std::string hora_servidor;
    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("hora_servidor", &Versao::hora_servidor));
    }
};

int64_t SystemUtcMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TEST(HttpDate, ReadsTheThreeFormsAndNothingElse) {
    const int64_t nov1994 = Utc(1994, 11, 6, 8, 49, 37);
    struct Case {
        const char* text;
        std::optional<int64_t> utc;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", nov1994},
        {"Sunday, 06-Nov-94 08:49:37 GMT", nov1994},
        {"Sun Nov  6 08:49:37 1994", nov1994},
        {"  Mon, 04 Jan 2027 01:39:03 GMT\r\n", Utc(2027, 1, 4, 1, 39, 3)},
        {"Tuesday, 02-Jun-26 14:30:00 GMT", Utc(2026, 6, 2, 14, 30, 0)},  // 00-69: 2000s
        {"Thu Feb 29 23:59:59 2024", Utc(2024, 2, 29, 23, 59, 59)},
        // a leap second is the last second of its minute
        {"Sat, 31 Dec 2016 23:59:60 GMT", Utc(2016, 12, 31, 23, 59, 59)},
        // what is not a date: missing, garbage, another zone, fields out of range or misplaced
        {"", std::nullopt},
        {"amanhã", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 +0000", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Now 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Wed, 29 Feb 2023 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:61 GMT", std::nullopt},
        {"Sun, 00 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Thu, 01 Jan 1960 00:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT trailing", std::nullopt},
        {"Sun, 06 Nov 1994 08:49 GMT", std::nullopt},
        {"Sun Nov 06 08:49:37 1994 GMT", std::nullopt},
        {"1994-11-06T08:49:37Z", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHttpDate(c.text), c.utc);
    }
}

// The Date stands for the middle of its second, written while the server held the request: a
// server that answers 0.3 s after the request arrived wrote it about 0.15 s before the end.
TEST(HttpDate, AnAnswersDateIsReadWithWhenTheServerWroteIt) {
    testsupport::ScriptedServer server;
    ASSERT_TRUE(server.Running());
    testsupport::ScriptedServer::Reply late{200, "{}"};
    late.headers = {{"Date", "Tue, 02 Jun 2026 14:30:00 GMT"}};
    late.delaySeconds = 0.3;
    server.On("GET", "/tarde", late);
    server.On("GET", "/sem-data", {200, "{}"});
    testsupport::ScriptedServer::Reply garbled{200, "{}"};
    garbled.headers = {{"Date", "ontem à tarde"}};
    server.On("GET", "/data-ilegivel", garbled);

    engine::Settings settings;
    engine::HttpClient http{settings};
    auto get = [&](const char* path) {
        engine::HttpRequest r;
        r.url = server.Url(path);
        auto t = http.Send(std::move(r));
        EXPECT_TRUE(testsupport::AwaitTransfer(http, *t));
        return t->Response();
    };

    engine::HttpResponse r = get("/tarde");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.dateUtcMillis, Utc(2026, 6, 2, 14, 30, 0));
    EXPECT_GE(r.dateSpreadMillis, 140);
    EXPECT_GE(r.dateAgeMillis, 140);
    EXPECT_LT(r.dateAgeMillis, 2000);
    std::optional<engine::ServerTimeReading> reading = engine::ServerTimeAtAnswer(r);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->utcMillis, *r.dateUtcMillis + 500 + r.dateAgeMillis);
    EXPECT_EQ(reading->uncertaintyMillis, 500 + r.dateSpreadMillis);

    for (const char* path : {"/sem-data", "/data-ilegivel"}) {
        SCOPED_TRACE(path);
        engine::HttpResponse plain = get(path);
        EXPECT_TRUE(plain.ok);
        EXPECT_FALSE(plain.dateUtcMillis);
        EXPECT_FALSE(engine::ServerTimeAtAnswer(plain));
    }
}

// The reference server, its clock two hours ahead of this machine's: the Date of its version
// answer reads its own clock, the one its announced time is taken from.
TEST(HttpDate, TheReferenceServersDateIsItsOwnClock) {
    testsupport::ServerProcess server({"--clock-offset", "7200"});
    ASSERT_TRUE(server.Started()) << server.Error();
    engine::Settings settings;
    engine::HttpClient http{settings};
    engine::HttpRequest request;
    request.url = server.BaseUrl() + "/api/get_versao.php";
    auto t = http.Send(std::move(request));
    ASSERT_TRUE(testsupport::AwaitTransfer(http, *t));
    const engine::HttpResponse& r = t->Response();
    ASSERT_TRUE(r.ok) << r.error;
    const int64_t now = SystemUtcMillis();
    std::optional<engine::ServerTimeReading> reading = engine::ServerTimeAtAnswer(r);
    ASSERT_TRUE(reading) << "no readable Date header";

    auto versao = engine::FromJson<Versao>(r.body);
    ASSERT_TRUE(versao.IsOk()) << versao.message;
    auto announced = engine::ParseIsoInstant(versao->hora_servidor);
    ASSERT_TRUE(announced);
    // The announcement is to the millisecond and written in the same moment as the Date: the
    // reading holds it within its own uncertainty (and the few milliseconds since).
    EXPECT_LE(std::llabs(reading->utcMillis - announced->utcMillis),
              reading->uncertaintyMillis + 100);
    EXPECT_NEAR(double(reading->utcMillis - now), 7200e3, 2000);
}
