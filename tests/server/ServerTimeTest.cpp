// What the server tells of itself: the version answer lists the protocol additions it announces
// and its own time with its UTC offset, and every answer, whichever part of the server writes
// it, carries a `Date` header on the server's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "server/api/Capacidades.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

using namespace std::chrono_literals;

// The seconds an HTTP date names, or -1 when it is not one.
long long HttpDateSeconds(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end) return -1;
    return static_cast<long long>(timegm(&tm));
}

class ServerTime : public ServerFixture {
protected:
    // The answer to `request` sent as it is.
    std::string Raw(const std::string& request) {
        RawConnection c(App().Port());
        EXPECT_TRUE(c.Connected());
        EXPECT_TRUE(c.Send(request));
        return c.ReadAnswer(5s);
    }
};

TEST_P(ServerTime, TheVersionAnswerAnnouncesTheAdditionsAndTheServersTime) {
    constexpr long long kAhead = 5 * 3600;  // the server's clock runs 5 h ahead of the system's
    Advance(kAhead);
    HttpAnswer a = Get("/api/get_versao.php");
    ASSERT_TRUE(a.Ok()) << a.body;
    ASSERT_TRUE(a.json["capacidades"].is_array()) << a.body;
    std::vector<std::string> announced;
    for (const auto& c : a.json["capacidades"]) announced.push_back(c.get<std::string>());
    // Fair play is on by default, and announced.
    std::vector<std::string> additions(std::begin(kCapacidades), std::end(kCapacidades));
    additions.push_back(std::string(kJogoJusto));
    EXPECT_EQ(announced, additions);
    EXPECT_NE(std::find(announced.begin(), announced.end(), "hora_servidor"), announced.end());

    // "yyyy-MM-ddTHH:mm:ss.fff+hh:mm": the server's local time and its offset east of UTC.
    std::string hora = a.json.value("hora_servidor", "");
    int y, mo, d, h, mi, s, ms, oh, om;
    char sign;
    ASSERT_EQ(std::sscanf(hora.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c%2d:%2d", &y, &mo, &d, &h,
                          &mi, &s, &ms, &sign, &oh, &om),
              10)
        << hora;
    ASSERT_TRUE(sign == '+' || sign == '-') << hora;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    long long offset = (sign == '-' ? -1 : 1) * (oh * 3600LL + om * 60);
    long long utc = static_cast<long long>(timegm(&local)) - offset;
    long long expected = static_cast<long long>(std::time(nullptr)) + kAhead;
    EXPECT_NEAR(double(utc), double(expected), 3.0) << hora;
    // The offset is the zone's at that instant.
    std::time_t at = static_cast<std::time_t>(utc);
    std::tm zone{};
    localtime_r(&at, &zone);
    EXPECT_EQ(offset, zone.tm_gmtoff) << hora;
}

TEST_P(ServerTime, EveryAnswerCarriesADateOnTheServersClock) {
    constexpr long long kAhead = 25 * 3600;
    Advance(kAhead);
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"a route", "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n", 200},
        {"a refusal", "GET /api/get_perfil.php HTTP/1.1\r\nHost: t\r\n\r\n", 200},
        {"an unknown path", "GET /api/nao_existe.php HTTP/1.1\r\nHost: t\r\n\r\n", 404},
        {"a picture that is not there", "GET /imagens/nada.png HTTP/1.1\r\nHost: t\r\n\r\n", 404},
        {"a body over the limit (the front answers)",
         "POST /api/login.php HTTP/1.1\r\nHost: t\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
             std::to_string(2 * 1024 * 1024) + "\r\n\r\n",
         413},
        {"a request that is not HTTP (the front answers)", "NADA\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer = Raw(c.request);
        EXPECT_EQ(StatusOf(answer), c.status) << answer.substr(0, 300);
        long long date = HttpDateSeconds(HeaderOf(answer, "Date"));
        long long expected = static_cast<long long>(std::time(nullptr)) + kAhead;
        EXPECT_NEAR(double(date), double(expected), 3.0) << HeaderOf(answer, "Date");
    }
}

INSTANTIATE_TEST_SUITE_P(Loopback, ServerTime, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace agente::server::test
