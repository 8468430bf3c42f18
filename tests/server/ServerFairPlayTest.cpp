// Fair play against the real server on both backends, its clock moved by the test: GO, the UFOs
// the server draws (spacing, and the question of the grid's region under each), each question
// served no earlier than the ship could fly there and without its key, each answer timed and
// counted once, the server closing the session and recording its own score; then a table of
// attacks, each of which must gain nothing.
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "server/core/DateTime.h"
#include "server/domain/FairPlay.h"
#include "server/domain/RegionGrid.h"
#include "tests/server/ChildServer.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The figures of data/flight.txt, as its reader in the game's test reads them.
std::map<std::string, double> FlightFile() {
    // If the file cannot be opened the map comes back empty, and the at() calls of the tests then
    // throw, which fails the test instead of letting it compare with zeros.
    std::ifstream in(std::string(AGENTE_SOURCE_DIR) + "/data/flight.txt");
    std::map<std::string, double> values;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        // The key ends at the first space or '=', and stod skips the spaces before the number and
        // ignores what follows it. A value that does not start with a number throws.
        if (eq != std::string::npos)
            values[line.substr(0, line.find_first_of(" =", 0))] = std::stod(line.substr(eq + 1));
    }
    return values;
}

// Both coordinates are in degrees, as the server sends them. Angle converts them to radians
// itself.
struct Point {
    double lat = 0, lon = 0;
};

// The angle between two points as the game maps them (lon 0 lat 0 is +z, north +y, east -x).
double Angle(Point a, Point b) {
    // Turns a point into a unit vector: latitude 90 gives (0, 1, 0) and longitude 90 on the
    // equator gives (-1, 0, 0). The dot product of two such vectors is the cosine of the angle
    // between them.
    auto dir = [](Point p) {
        double la = p.lat * kPi / 180, lo = p.lon * kPi / 180;
        return std::array<double, 3>{-std::sin(lo) * std::cos(la), std::sin(la),
                                     std::cos(lo) * std::cos(la)};
    };
    auto u = dir(a), v = dir(b);
    // Rounding can take the dot product of two nearly equal directions just past 1, where acos
    // gives NaN, so it is clamped first. The result is in radians: times a radius it is the length
    // of the arc.
    return std::acos(std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0, 1.0));
}

// The region under a point, read from the shipped grid, in the bank's names.
std::string GridRegion(Point p) {
    // The grid is read once, at the first call, and kept for the later ones. If the file is
    // missing there are no rows, and at() below throws instead of naming a region.
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> r;
        std::ifstream in(std::string(AGENTE_SOURCE_DIR) + "/data/regions/region_grid.txt");
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') r.push_back(line);
        return r;
    }();
    // Case matters in the grid's letters: 'A' is Ásia and 'a' the Atlantic, 'T' Antártida and 't'
    // the ocean round it. A letter that is not listed throws.
    static const std::map<char, std::string> names = {
        {'E', "Europa"},           {'F', "África"},           {'A', "Ásia"},
        {'N', "América do Norte"}, {'S', "América do Sul"},   {'O', "Oceânia"},
        {'T', "Antártida"},        {'a', "Oceano Atlântico"}, {'p', "Oceano Pacífico"},
        {'i', "Oceano Índico"},    {'r', "Oceano Ártico"},    {'t', "Oceano Antártico"}};
    // One row for each degree, from the north: latitude 48.85 gives floor(41.15), row 41. Latitude
    // -90 would give row 180, one past the last, so it is clamped to 179.
    int row = std::clamp(int(std::floor(90 - p.lat)), 0, 179);
    // One column for each degree, from 180°W: longitude 2.35 gives 542.35, which is 182.35 after
    // the remainder, so column 182. Longitudes 180 and -180 both give column 0.
    int col = std::clamp(int(std::floor(std::fmod(p.lon + 540, 360))), 0, 359);
    return names.at(rows.at(size_t(row)).at(size_t(col)));
}

Point PointOf(const nlohmann::json& ufo) {
    return {ufo.value("latitude", 0.0), ufo.value("longitude", 0.0)};
}

// The key follows from the question's id, so a test knows the right choice without asking the
// server for it: 5000 % 3 is 2, so question 5000 has choice 3. The result lies between 1 and 3.
int RightOf(int64_t question) {
    return int(1 + question % 3);
}

// These names must be spelled as GridRegion spells them, because the tests compare a served
// question's localizacao with the region read from the grid.
const std::vector<std::string> kRegions = {
    "Europa",          "África",        "Ásia",          "América do Norte",
    "América do Sul",  "Oceânia",       "Antártida",     "Oceano Atlântico",
    "Oceano Pacífico", "Oceano Índico", "Oceano Ártico", "Oceano Antártico"};

// The helpers build on each other: Begin opens a session, Started takes it past GO, Reach gets a
// question served, and Play answers it. They are public because the attacks call them through a
// ServerFairPlay reference, which protected access would not allow from the test's derived class.
class ServerFairPlay : public ServerFixture {
public:
    // What a request needs to speak for one session. A prize left at 0 matters only to the finish,
    // since the fair routes send just the two tokens.
    struct Run {
        Player player;
        std::string token;
        int64_t prize = 0;
    };

    void SetUp() override {
        ServerFixture::SetUp();
        // Four questions for each of the twelve regions, with ids in steps of ten: 5000 to 5003
        // for the first region, 5010 to 5013 for the second, up to 5113.
        for (size_t r = 0; r < kRegions.size(); ++r)
            for (int i = 0; i < 4; ++i) {
                int64_t id = 5000 + int64_t(r) * 10 + i;
                AddQuestion(id, kRegions[r], RightOf(id));
            }
    }

    Run Begin(const std::string& name) {
        // The day's training as the server's clock has it now: the attacks move the clock on,
        // across midnight when the table runs late in the evening.
        Run run{NewPlayer(name), "", Get("/api/gerar_premio_gratis_diario.php").json["id_premio"]};
        run.token = StartMission(run.player, run.prize);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one. A failure here shows again in the first route
        // called with the empty token.
        EXPECT_FALSE(run.token.empty());
        return run;
    }
    // Each fair request names both the player and the session, so a test can pair one player's
    // login with another's session by filling a Run by hand.
    HttpAnswer Fair(const std::string& route, const Run& run, Fields extra = {}) {
        Fields f = {{"auth_token", run.player.token}, {"token_sessao", run.token}};
        f.insert(f.end(), extra.begin(), extra.end());
        return Post("/api/jogo_justo_" + route + ".php", f);
    }
    HttpAnswer Go(const Run& run) { return Fair("go", run); }
    HttpAnswer Ask(const Run& run, int k) {
        return Fair("pergunta", run, {{"indice", std::to_string(k)}});
    }
    HttpAnswer Answer(const Run& run, int k, int choice) {
        return Fair("resposta", run,
                    {{"indice", std::to_string(k)}, {"resposta", std::to_string(choice)}});
    }
    // The finish the game's own protocol sends, with a perfect claim.
    HttpAnswer Claim(const Run& run, const std::string& pontos = "420000",
                     const std::string& tempo = "0.01") {
        std::vector<std::pair<int64_t, std::string>> slots;
        for (int64_t id = 5000; id < 5008; ++id) slots.push_back({id, std::to_string(RightOf(id))});
        return Finish(run.player, run.prize, run.token, slots, "8", pontos, tempo);
    }
    // GO and the countdown passed: the first UFO.
    nlohmann::json Started(const Run& run) {
        HttpAnswer go = Go(run);
        EXPECT_TRUE(go.Ok()) << go.body;
        // Moves the clock by the difference the server announced, not by a fixed 5 s, so it lands
        // on GO itself.
        AdvanceMillis(go.json.value("go_ms", 0LL) - go.json.value("agora_ms", 0LL));
        return go.json["ufo"];
    }
    // Flies to UFO k at top speed: asks for its question, waits what the server says, and asks
    // again; the served question.
    HttpAnswer Reach(const Run& run, int k) {
        // The first request is expected to come too early and serves only to learn the wait. No
        // real time is slept: the test's clock moves by espera_ms, and the second request then
        // falls at the earliest moment allowed.
        HttpAnswer a = Ask(run, k);
        if (a.json.value("erro", "") == "CEDO") {
            AdvanceMillis(a.json.value("espera_ms", 0LL));
            a = Ask(run, k);
        }
        EXPECT_TRUE(a.Ok()) << a.body;
        return a;
    }
    // Reaches UFO k and answers it right or wrong.
    HttpAnswer Play(const Run& run, int k, bool right) {
        int64_t id = Reach(run, k).json.value("id_pergunta", int64_t(0));
        // The wrong choice is the next one round: for a key of 1 it is 2, for 2 it is 3, and for 3
        // it is 1, so it is never the key.
        return Answer(run, k, right ? RightOf(id) : RightOf(id) % 3 + 1);
    }
};

TEST_P(ServerFairPlay, TheServerDrawsServesAndTimesAMissionAndRecordsItsOwnScore) {
    auto voo = FlightFile();
    // The ship flies above the surface, so flight times use this larger radius, while the spacing
    // between UFOs is measured along the surface with R.
    const double R = voo.at("raioPlaneta"), flight = R + voo.at("altura");
    Run run = Begin("Ana");
    // Every answer the device gets before answering question k, for the key.
    std::vector<std::string> beforeAnswer;
    HttpAnswer go = Go(run);
    ASSERT_TRUE(go.Ok()) << go.body;
    beforeAnswer.push_back(go.body);
    const long long goMs = go.json["go_ms"];
    EXPECT_EQ(goMs, go.json["agora_ms"].get<long long>() + 5000) << "the countdown's 5 s";
    // Asking again must not move GO, or a client could restart its time after having seen the
    // first UFO.
    EXPECT_EQ(Go(run).json["go_ms"], goMs) << "a second GO is the first";
    HttpAnswer early = Ask(run, 1);
    EXPECT_EQ(early.json["erro"], "ANTES_GO") << early.body;
    EXPECT_FALSE(early.json.contains("pergunta"));
    AdvanceMillis(5000);
    // Adds up only the moves made by the test, so it is a lower bound for the time the server
    // records.
    long long flown = 0;  // the clock moved after GO

    Point from{voo.at("inicioLatitude"), voo.at("inicioLongitude")};
    nlohmann::json ufo = go.json["ufo"];
    std::set<int64_t> served;
    int right = 0, wrong = 0;
    nlohmann::json last;
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("UFO " + std::to_string(k));
        ASSERT_EQ(ufo.value("indice", 0), k) << ufo;
        Point here = PointOf(ufo);
        // Spacing is measured from the previous UFO, and for the first from the ship's starting
        // place. The small slack is for rounding in the coordinates.
        EXPECT_GE(R * Angle(from, here), voo.at("minDistSuperficie") - 1e-3);
        // At top speed from the trigger of the last event to this one's, less the allowance.
        double seconds =
            (flight * Angle(from, here) - 2 * voo.at("distanciaTrigger")) / voo.at("velocidade") -
            1;
        // Asked straight after GO or the previous answer, so the whole flight is still ahead and
        // the wait returned is its full length.
        HttpAnswer soon = Ask(run, k);
        ASSERT_EQ(soon.json.value("erro", ""), "CEDO") << soon.body;
        EXPECT_FALSE(soon.json.contains("pergunta"));
        long long wait = soon.json["espera_ms"];
        // The half second either way leaves room for the real time the requests take, which
        // shortens the wait that remains.
        EXPECT_NEAR(double(wait), seconds * 1000, 500);
        AdvanceMillis(wait);
        HttpAnswer q = Ask(run, k);
        ASSERT_TRUE(q.Ok()) << q.body;
        EXPECT_FALSE(q.json.contains("resposta_certa")) << q.body;
        HttpAnswer again = Ask(run, k);
        // Asking again returns the question already served. If it drew another, a player could
        // keep asking until an easy one came.
        EXPECT_EQ(again.json["id_pergunta"], q.json["id_pergunta"]) << "asked again";
        // Gathers the bodies the device could hold before it answers, the public question bank
        // among them. The answer's own body stays out, because it rightly carries the key of the
        // question just closed.
        beforeAnswer.insert(beforeAnswer.end(),
                            {soon.body, q.body, again.body, Get("/api/get_perguntas.php").body});
        for (const std::string& body : beforeAnswer)
            EXPECT_EQ(body.find("resposta_certa"), std::string::npos) << body;
        beforeAnswer.clear();
        int64_t id = q.json["id_pergunta"];
        EXPECT_TRUE(served.insert(id).second) << "no question twice";
        // The expected region comes from this test's own reading of the grid file and not from
        // RegionGrid, so a mistake in the server's lookup cannot confirm itself.
        EXPECT_EQ(q.json["localizacao"], GridRegion(here)) << here.lat << ", " << here.lon;
        AdvanceMillis(4000);  // the player reads
        flown += wait + 4000;
        // UFOs 3 and 6 are answered wrong, so the mission ends with six right and two wrong, and
        // both effects on the stock are exercised.
        bool good = k % 3 != 0;
        HttpAnswer a = Answer(run, k, good ? RightOf(id) : RightOf(id) % 3 + 1);
        ASSERT_TRUE(a.Ok()) << a.body;
        EXPECT_EQ(a.json["certa"], good);
        EXPECT_EQ(a.json["resposta_certa"], std::to_string(RightOf(id)));
        // The first and the last occurrence are the same one, so the key appears once: the next
        // UFO in the same body brings none with it.
        EXPECT_EQ(a.body.find("resposta_certa"), a.body.rfind("resposta_certa")) << "its key only";
        (good ? right : wrong) += 1;
        EXPECT_EQ(a.json["terminada"], k == 8);
        last = a.json;
        from = here;
        // The eighth answer ends the mission, so there is no next UFO to read from it.
        if (k < 8) ufo = a.json["ufo"];
    }
    // Closed by the server at the eighth answer, timed from GO to its arrival.
    ASSERT_TRUE(last.contains("resultado")) << last;
    const nlohmann::json& result = last["resultado"];
    EXPECT_EQ(result["numero_respostas_certas"], right);
    long long cs = result["tempo_total"];
    // tempo_total is in hundredths of a second, so ten times it is milliseconds, the unit of
    // flown.
    EXPECT_GE(cs * 10, flown);
    EXPECT_LE(cs * 10, flown + 10000) << "the test's own time beside the clock's moves";
    // The points are the milliseconds of stock left: 180 s at GO, 30 s more for each right answer,
    // 30 s less for each wrong one, less the time used. With six right and two wrong that is
    // 300000 - cs * 10, so a mission of 120 s would leave 180000.
    EXPECT_EQ(result["numero_pontos_total"], 180000 + 30000 * (right - wrong) - cs * 10);
    // The game's finish afterwards gets that result, whatever it claims.
    HttpAnswer f = Claim(run);
    ASSERT_TRUE(f.Ok()) << f.body;
    EXPECT_EQ(f.json["numero_pontos_total"], result["numero_pontos_total"]);
    EXPECT_EQ(f.json["tempo_total"], cs);
}

TEST_P(ServerFairPlay, AGoAskedLongAfterTheStartCountsFromTheStartAndItsAllowance) {
    Run run = Begin("Bia");
    Advance(120);
    HttpAnswer go = Go(run);
    ASSERT_TRUE(go.Ok()) << go.body;
    long long lateBy = go.json["agora_ms"].get<long long>() - go.json["go_ms"].get<long long>();
    // Started 120 s ago: GO was 30 s after the start plus the countdown (the start is kept to
    // the second).
    EXPECT_GE(lateBy, 120000 - 35000 - 1000);
    // GO can be put off to 35 s after the start at the latest, so 120 s after it about 85 s are
    // already spent. Without that limit a player could take as long as wanted before the time
    // began.
    EXPECT_LE(lateBy, 120000 - 35000 + 1000);
}

TEST_P(ServerFairPlay, TheKeysOfAnEndedPrizesResultAreShownOnlyToItsOwner) {
    Run run = Begin("Dona");
    Started(run);
    ASSERT_TRUE(Play(run, 1, true).Ok());
    HttpAnswer f = Claim(run);
    ASSERT_TRUE(f.Ok()) << f.body;
    std::string id = std::to_string(f.json["id_resultado"].get<int64_t>());
    Player other = NewPlayer("Curiosa");
    std::string fim = Get("/api/gerar_premio_gratis_diario.php").json["data_termino"];
    // Steps one second past the prize's end. The owner's view below shows the keys of an ended
    // prize, so before that moment the comparison would prove nothing.
    Advance(*DateTime::Parse(fim) - App().Context().clock.Now() + 1);
    auto keys = [](const HttpAnswer& a) {
        int n = 0;
        for (const auto& q : a.json["perguntas"]) n += q.contains("resposta_certa") ? 1 : 0;
        return n;
    };
    HttpAnswer anyone = Get("/api/get_resultado_detalhe.php?id_resultado=" + id);
    ASSERT_TRUE(anyone.Ok()) << anyone.body;
    EXPECT_EQ(keys(anyone), 0) << anyone.body;
    EXPECT_EQ(keys(Get("/api/get_resultado_detalhe.php?id_resultado=" + id, other.token)), 0);
    HttpAnswer owner = Get("/api/get_resultado_detalhe.php?id_resultado=" + id, run.player.token);
    // Eight keys although one question was answered: the owner sees the whole draw, with the
    // questions that were never reached.
    EXPECT_EQ(keys(owner), 8) << owner.body;
    // Play answered the first question right, so the choice given and the key are the same text.
    EXPECT_EQ(owner.json["perguntas"][0]["resposta_dada"],
              owner.json["perguntas"][0]["resposta_certa"]);
}

TEST_P(ServerFairPlay, TheAuditPrintsTheTimelineTheServerSaw) {
    Run run = Begin("Auditada");
    nlohmann::json ufo1 = Started(run);
    HttpAnswer a1 = Play(run, 1, true);
    ASSERT_TRUE(a1.Ok()) << a1.body;
    nlohmann::json ufo2 = a1.json["ufo"];
    // Question 2 is served but never answered, so the timeline also holds a UFO that was reached
    // and left open.
    Reach(run, 2);
    Advance(600);  // the player stops: the stock runs out 210 s after GO
    HttpAnswer f = Claim(run);
    ASSERT_TRUE(f.Ok()) << f.body;
    std::string out = dir_.File("audit.txt");
    ASSERT_EQ(
        RunProgram({"admin", "audit-result", std::to_string(f.json["id_resultado"].get<int64_t>()),
                    "--db", options_.db},
                   out),
        0)
        << ReadFile(out);
    std::string text = ReadFile(out);
    // Cuts the one line that begins at the first match. A missing start gives an empty string,
    // which then fails the prefix check instead of throwing.
    auto line = [&](const std::string& start) {
        size_t at = text.find(start);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    char where[64];
    for (const auto& [k, ufo] : {std::pair{1, ufo1}, std::pair{2, ufo2}}) {
        // The coordinates are printed with six decimals to match the audit's text, so the place
        // stored with the result must be the one announced to the player.
        std::snprintf(where, sizeof where, "OVNI %d: lat %.6f lon %.6f", k,
                      ufo["latitude"].get<double>(), ufo["longitude"].get<double>());
        EXPECT_EQ(line(where).rfind(where, 0), 0u) << text;
        EXPECT_NE(line(where).find(GridRegion(PointOf(ufo))), std::string::npos) << text;
    }
    // Times are counted from GO, and the request came at the beginning of the 5 s countdown, hence
    // the negative sign.
    EXPECT_NE(text.find("GO pedido -5.000 s"), std::string::npos) << text;
    int key = std::stoi(a1.json["resposta_certa"].get<std::string>());
    // The audit shows choices as letters, so key 2 becomes "B". The answer given is the key too,
    // because Play answered right.
    std::string answered = "resposta " + std::string(1, "ABC"[key - 1]) + " (certa), stock ";
    EXPECT_NE(text.find(answered), std::string::npos) << text;
    EXPECT_NE(text.find("servida +"), std::string::npos) << text;
    EXPECT_NE(text.find("OVNI 3: "), std::string::npos) << "every UFO drawn: " << text;
    // The replay works the result out again from the recorded events: 180 s of stock and 30 s for
    // the one right answer end at 210 s with nothing left. The line checked next is the stored
    // result, which must agree with it.
    EXPECT_NE(text.find("replay: 1 certas, 0 erradas, fim +210.000 s (stock a 0), 0 pontos em "
                        "210.00 s"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("registado: 1 certas, 0 pontos em 210.00 s"), std::string::npos) << text;
    // An id with no result makes the program exit with 1. It may write to the same output file,
    // because the text checked above has already been read.
    EXPECT_EQ(RunProgram({"admin", "audit-result", "999999", "--db", options_.db}, out), 1);
}

TEST_P(ServerFairPlay, CopiesOfOneAnswerSentAtOnceCountItOnce) {
    Run run = Begin("Pressas");
    Started(run);
    // The question is served before the threads start, so the copies compete only over the answer
    // and none is refused for coming before its question.
    int64_t id = Reach(run, 1).json.value("id_pergunta", int64_t(0));
    const int right = RightOf(id), wrong = right % 3 + 1;
    std::vector<HttpAnswer> answers(8);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] {
            // Each thread waits until all eight have arrived, so the requests overlap instead of
            // following one another. Each one writes its own element of answers, which therefore
            // needs no lock, and the join below comes before the results are read.
            ++ready;
            while (ready < int(answers.size())) std::this_thread::yield();
            answers[i] = Answer(run, 1, i % 2 ? right : wrong);
        });
    for (auto& t : threads) t.join();
    // One choice came first and counts; its copies get its answer, the other choice nothing.
    int counted = 0, refused = 0;
    std::set<std::string> stocks;
    for (const HttpAnswer& a : answers) {
        if (a.Ok()) {
            ++counted;
            stocks.insert(a.json["pontos"].dump() + a.json["certa"].dump());
        } else {
            EXPECT_EQ(a.json["erro"], "JA_RESPONDIDA") << a.body;
            ++refused;
        }
    }
    // Odd threads send the right choice and even ones the wrong, four of each. Whichever arrives
    // first, its four copies succeed and the other four are refused, so the counts do not depend
    // on who wins.
    EXPECT_EQ(counted, 4);
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(stocks.size(), 1u) << "every copy got the first copy's answer";
}

// Each attack runs on a session of its own and checks that it gained nothing.
struct Attack {
    const char* name;
    std::function<void(ServerFairPlay&)> run;
};

TEST_P(ServerFairPlay, EveryAttackGainsNothing) {
    using F = ServerFairPlay;
    const std::vector<Attack> attacks = {
        {"invented points and time, the key read from the bank, no GO",
         [](F& t) {
             Run run = t.Begin("Curl");
             HttpAnswer bank = t.Get("/api/get_perguntas.php");
             ASSERT_TRUE(bank.Ok());
             for (const auto& q : bank.json["perguntas"])
                 EXPECT_FALSE(q.contains("resposta_certa"));
             t.Advance(1);
             HttpAnswer f = t.Claim(run);
             ASSERT_TRUE(f.Ok()) << f.body;
             EXPECT_EQ(f.json["numero_pontos_total"], 0);
             EXPECT_EQ(f.json["numero_respostas_certas"], 0);
             // 18000 hundredths are the 180 s of stock with no answer to add to it. Neither the
             // second that really passed nor the 0.01 claimed is recorded.
             EXPECT_EQ(f.json["tempo_total"], 18000) << "the stock ran out after the latest GO";
         }},
        {"a finish without live answers after GO",
         [](F& t) {
             Run run = t.Begin("Sem");
             t.Started(run);
             t.Advance(20);
             HttpAnswer f = t.Claim(run);
             ASSERT_TRUE(f.Ok()) << f.body;
             EXPECT_EQ(f.json["numero_pontos_total"], 0);
             EXPECT_EQ(f.json["numero_respostas_certas"], 0);
         }},
        {"question k before its earliest arrival, and the one after it",
         [](F& t) {
             Run run = t.Begin("Pressa");
             t.Started(run);
             HttpAnswer a = t.Ask(run, 1);
             EXPECT_EQ(a.json["erro"], "CEDO") << a.body;
             EXPECT_GT(a.json.value("espera_ms", 0LL), 10000);
             HttpAnswer b = t.Ask(run, 2);
             // UFO 2 is refused for another reason than time: UFO 1 has not been answered yet, so
             // there is no wait to announce for it.
             EXPECT_EQ(b.json["erro"], "NAO_DISPONIVEL") << b.body;
             // Stops 300 ms before the announced moment. The margin must be longer than the
             // requests take, or the question would already be due when it is asked for.
             t.AdvanceMillis(a.json.value("espera_ms", 0LL) - 300);
             HttpAnswer c = t.Ask(run, 1);
             EXPECT_EQ(c.json["erro"], "CEDO") << "300 ms short";
             for (const HttpAnswer* x : {&a, &b, &c}) EXPECT_FALSE(x->json.contains("pergunta"));
         }},
        {"an answer before its question, then the answer counts only once served",
         [](F& t) {
             Run run = t.Begin("Antes");
             t.Started(run);
             HttpAnswer a = t.Answer(run, 1, 1);
             EXPECT_EQ(a.json["erro"], "NAO_SERVIDA") << a.body;
             EXPECT_FALSE(a.json.contains("resposta_certa"));
             // The refused attempt must not use up the slot, so the same UFO can still be reached,
             // answered and counted.
             HttpAnswer b = t.Play(run, 1, true);
             EXPECT_EQ(b.json["certa"], true) << b.body;
         }},
        {"twice with another choice",
         [](F& t) {
             Run run = t.Begin("Dupla");
             t.Started(run);
             // The wrong answer comes first, since its reply reveals the key: the attack is to use
             // that key to correct the choice.
             HttpAnswer first = t.Play(run, 1, false);
             ASSERT_TRUE(first.Ok()) << first.body;
             int right = std::stoi(first.json["resposta_certa"].get<std::string>());
             int given = right % 3 + 1;  // the wrong answer Play gave
             HttpAnswer change = t.Answer(run, 1, right);
             EXPECT_EQ(change.json["erro"], "JA_RESPONDIDA") << change.body;
             HttpAnswer copy = t.Answer(run, 1, given);
             ASSERT_TRUE(copy.Ok()) << copy.body;
             EXPECT_EQ(copy.json["certa"], false);
             EXPECT_EQ(copy.json["pontos"], first.json["pontos"]);
             // A repeated answer gets the same next UFO, so a client that lost the reply can ask
             // again without drawing a new place.
             EXPECT_EQ(copy.json["ufo"], first.json["ufo"]);
         }},
        {"for another session of the same player",
         [](F& t) {
             Run one = t.Begin("Duas");
             t.Started(one);
             t.Reach(one, 1);
             // A second session of the same player on the same prize. Its first refusal is for
             // having no GO, and after GO it is for an unserved question: what was served in the
             // first session opens nothing in the second.
             Run two{one.player, t.StartMission(one.player, one.prize), one.prize};
             ASSERT_FALSE(two.token.empty());
             HttpAnswer a = t.Answer(two, 1, 1);
             EXPECT_EQ(a.json["erro"], "SEM_GO") << a.body;
             t.Started(two);
             HttpAnswer b = t.Answer(two, 1, 1);
             EXPECT_EQ(b.json["erro"], "NAO_SERVIDA") << b.body;
         }},
        {"another player's session token",
         [](F& t) {
             Run ana = t.Begin("Dona");
             t.Started(ana);
             HttpAnswer q = t.Reach(ana, 1);
             // The intruder's own valid login with the owner's session token. The prize stays at
             // 0, as the fair routes do not send it.
             Run intruder{t.NewPlayer("Intruso"), ana.token};
             for (const HttpAnswer& a :
                  {t.Go(intruder), t.Ask(intruder, 1), t.Answer(intruder, 1, 1)}) {
                 EXPECT_EQ(a.json["erro"], "SESSAO_JOGO") << a.body;
                 EXPECT_FALSE(a.json.contains("pergunta"));
             }
             HttpAnswer f = t.Claim(intruder);
             EXPECT_FALSE(f.Ok()) << f.body;
             // The owner's slot is still open to the owner.
             HttpAnswer mine = t.Answer(ana, 1, RightOf(q.json["id_pergunta"]));
             EXPECT_EQ(mine.json["certa"], true) << mine.body;
         }},
        {"a replayed finish claiming more",
         [](F& t) {
             Run run = t.Begin("Outra");
             t.Started(run);
             t.Play(run, 1, true);
             // A modest claim goes first and the default one, with 420000 points, second. Both
             // must give the result recorded at the first, which is 0 because the mission was not
             // played to its end.
             HttpAnswer first = t.Claim(run, "1000", "300");
             ASSERT_TRUE(first.Ok()) << first.body;
             HttpAnswer again = t.Claim(run);
             ASSERT_TRUE(again.Ok()) << again.body;
             EXPECT_EQ(again.json["id_resultado"], first.json["id_resultado"]);
             EXPECT_EQ(again.json["numero_pontos_total"], first.json["numero_pontos_total"]);
             EXPECT_EQ(first.json["numero_pontos_total"], 0) << "finishing early is leaving";
         }},
        {"a frozen client: ten minutes stopped after one right answer",
         [](F& t) {
             Run run = t.Begin("Gelo");
             t.Started(run);
             t.Play(run, 1, true);
             t.Advance(600);
             HttpAnswer a = t.Ask(run, 2);
             EXPECT_EQ(a.json["erro"], "TERMINADA") << a.body;
             // The refusal itself carries the result, so a client that was away learns how its
             // mission ended from whatever it asks next.
             ASSERT_TRUE(a.json.contains("resultado")) << a.body;
             // 180 s of stock and 30 s for the right answer, from GO, then nothing.
             EXPECT_EQ(a.json["resultado"]["tempo_total"], 21000);
             EXPECT_EQ(a.json["resultado"]["numero_pontos_total"], 0);
             EXPECT_EQ(a.json["resultado"]["numero_respostas_certas"], 1);
         }},
        {"an answer after the end",
         [](F& t) {
             Run run = t.Begin("Fim");
             t.Started(run);
             HttpAnswer q = t.Reach(run, 1);
             // One second more than the whole initial stock, on top of the flight, so the time has
             // run out whatever the flight took. The right answer then adds nothing and does not
             // reveal the key.
             t.Advance(181);
             HttpAnswer a = t.Answer(run, 1, RightOf(q.json["id_pergunta"]));
             EXPECT_EQ(a.json["erro"], "TERMINADA") << a.body;
             EXPECT_FALSE(a.json.contains("resposta_certa"));
             EXPECT_EQ(a.json["resultado"]["numero_respostas_certas"], 0);
         }},
    };
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        // A fatal assertion inside an attack leaves only that attack's function, so the ones after
        // it still run, and the trace names the one that failed.
        attack.run(*this);
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerFairPlay, kBackends, BackendName);

// Under --client-scoring the game's own protocol is all there is: nothing announced, no fair
// route, the bank with its key.
class ServerClientScoring : public ServerFixture {
protected:
    void Configure(ServerOptions& o) override { o.clientScoring = true; }
};

TEST_P(ServerClientScoring, AnnouncesNoFairPlayServesNoFairRouteAndHandsOutTheKey) {
    HttpAnswer v = Get("/api/get_versao.php");
    ASSERT_TRUE(v.Ok()) << v.body;
    for (const auto& c : v.json["capacidades"]) EXPECT_NE(c, "jogo_justo");
    // The requests carry no fields at all: a 404 shows that the route does not exist, where an
    // existing one would have refused the missing tokens in its own way.
    for (const char* route : {"go", "pergunta", "resposta"})
        EXPECT_EQ(Post(std::string("/api/jogo_justo_") + route + ".php", {}).status, 404) << route;
    AddQuestion(7001, "Europa", 2);
    HttpAnswer bank = Get("/api/get_perguntas.php");
    // This fixture does not add the questions of ServerFairPlay, so the bank holds just the one
    // added above.
    ASSERT_EQ(bank.json["perguntas"].size(), 1u) << bank.body;
    EXPECT_EQ(bank.json["perguntas"][0]["resposta_certa"], "2");
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerClientScoring, kBackends, BackendName);

// The built-in grid read where the picture shows each place: rows from the north, columns from
// 180°W, the antimeridian and the north pole at their edges.
TEST(RegionGridTest, APointsRegionIsTheCellUnderItOnThePicture) {
    struct Row {
        double lat, lon;
        const char* region;
    };
    // Besides a place in each region, the rows try the edges: longitude 179.9 falls in the last
    // column and 180 in the first, and latitude 90 is still in row 0.
    const Row rows[] = {
        {48.85, 2.35, "Europa"},
        {9.0, 20.0, "África"},
        {30.0, 100.0, "Ásia"},
        {40.0, -100.0, "América do Norte"},
        {-10.0, -55.0, "América do Sul"},
        {-25.0, 134.0, "Oceânia"},
        {-80.0, 0.0, "Antártida"},
        {25.0, -40.0, "Oceano Atlântico"},
        {0.0, -140.0, "Oceano Pacífico"},
        {0.0, 179.9, "Oceano Pacífico"},
        {0.0, 180.0, "Oceano Pacífico"},
        {-25.0, 80.0, "Oceano Índico"},
        {89.5, 0.0, "Oceano Ártico"},
        {90.0, 0.0, "Oceano Ártico"},
        {-62.0, -120.0, "Oceano Antártico"},
        {-66.5, 100.0, "Antártida"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.lat) + ", " + std::to_string(r.lon));
        EXPECT_EQ(RegionGrid::RegionAt(r.lat, r.lon), r.region);
        // The grid built into the server and the file shipped with the data must agree, or the
        // server would ask about a region other than the one on the picture.
        EXPECT_EQ(RegionGrid::RegionAt(r.lat, r.lon), GridRegion({r.lat, r.lon}));
    }
    EXPECT_EQ(RegionGrid::LetterAt(0, 180), RegionGrid::LetterAt(0, -180)) << "round the globe";
}

// Many draws from a bank with every region: each UFO lies in its question's region, within the
// game's limits and spaced from the one before; every region the game can place a UFO in gets
// a share near the even one, so the oceans no longer take two UFOs in three.
TEST(FairDrawTest, EveryPlaceableRegionGetsAnEvenShareAndEachUfoLiesInItsQuestionsRegion) {
    const std::vector<std::string> regions = {
        "Europa",          "África",        "Ásia",          "América do Norte",
        "América do Sul",  "Oceânia",       "Antártida",     "Oceano Atlântico",
        "Oceano Pacífico", "Oceano Índico", "Oceano Ártico", "Oceano Antártico"};
    std::vector<Question> bank;
    std::map<int64_t, std::string> regionOf;
    // Nine questions for each region, more than the UFOs of one mission, so a repeated question
    // cannot be blamed on a region running out of them.
    for (const std::string& region : regions)
        for (int i = 0; i < 9; ++i) {
            Question q;
            q.id = int64_t(bank.size()) + 1;
            q.localizacao = region;
            regionOf[q.id] = region;
            bank.push_back(q);
        }
    auto voo = FlightFile();
    const int draws = 400;
    std::map<std::string, int> count;
    for (int n = 0; n < draws; ++n) {
        // Draws straight from the bank, with no server, session or clock, which makes hundreds of
        // missions affordable in one test.
        std::vector<FairUfo> ufos = FairPlay::Draw(bank);
        ASSERT_EQ(ufos.size(), size_t(FairPlay::kUfos));
        Point from{voo.at("inicioLatitude"), voo.at("inicioLongitude")};
        std::set<int64_t> asked;
        for (const FairUfo& u : ufos) {
            SCOPED_TRACE(u.regiao + " at " + std::to_string(u.lugar.latitude) + ", " +
                         std::to_string(u.lugar.longitude));
            EXPECT_EQ(regionOf[u.question], u.regiao);
            EXPECT_EQ(RegionGrid::RegionAt(u.lugar.latitude, u.lugar.longitude), u.regiao);
            EXPECT_TRUE(asked.insert(u.question).second) << "a question twice";
            // The sine of the latitude is the height on a unit globe. The limits 0.65 and -0.92
            // are about 40.5° north and 66.9° south, which leaves the Arctic out and only the
            // northern fringe of Antártida within reach.
            const double y = std::sin(u.lugar.latitude * 3.14159265358979323846 / 180.0);
            EXPECT_LE(y, 0.65);
            EXPECT_GE(y, -0.92);
            Point here{u.lugar.latitude, u.lugar.longitude};
            EXPECT_GE(voo.at("raioPlaneta") * Angle(from, here),
                      voo.at("minDistSuperficie") - 1e-3);
            from = here;
            ++count[u.regiao];
        }
    }
    EXPECT_EQ(count.count("Oceano Ártico"), 0u) << "north of the Arctic's edge";
    // Not exactly even: a UFO is 100° of arc at least from the one before, which a large
    // region meets more often than a small one (measured: 0.7 to 1.45 of the even share).
    const double even = double(draws * FairPlay::kUfos) / double(regions.size() - 1);
    for (const std::string& region : regions) {
        if (region == "Oceano Ártico") continue;
        SCOPED_TRACE(region);
        EXPECT_GT(count[region], 0.5 * even);
        EXPECT_LT(count[region], 1.7 * even);
    }
    int oceans = 0;
    // The prefix takes in the oceans but not Oceânia, whose fourth letter differs. Four of the
    // eleven reachable regions are oceans, so an even share is about 36%, well under the half
    // allowed.
    for (const auto& [region, n] : count) oceans += region.rfind("Oceano", 0) == 0 ? n : 0;
    EXPECT_LT(oceans, draws * FairPlay::kUfos / 2) << "the oceans take at most half";
}

}  // namespace
}  // namespace agente::server::test
