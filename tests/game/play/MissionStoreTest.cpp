// The process-wide mission state kept on the device: the mission session and its three keys, the
// pending record under "mission_pending_data" (fresh when missing or unreadable), the answer
// log's slots, and the two session tokens kept out of every plain file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/session/ProtectedPreference.h"
#include "tests/support/GameHarness.h"

using namespace agente;
using testsupport::GameHarness;

namespace {

// The tests search stored text and raw files for this exact string, so it has to stay distinctive:
// a match can then only mean that the token was written out in clear.
constexpr const char* kSessao = "sess-tok-77be0c19a2";

// Joins the bytes of the regular files under dir, subfolders included, so one find can look for a
// string across them. The visiting order is unspecified and a file that cannot be opened adds
// nothing, so the result suits substring searches and not comparisons.
std::string AllFileBytes(const std::string& dir) {
    std::string all;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// GoogleTest builds a new fixture, and with it a new harness, for each test, so what one test
// stores does not reach the next.
class MissionStoreTest : public ::testing::Test {
protected:
    // The stores closed and opened again on their files, and the in-memory state forgotten, as
    // in the next run of the app.
    void Restart() {
        harness.RestartStores();
        // Reopening the stores is not enough: values still held in memory would answer the later
        // reads, and the tests would pass without anything having been read back.
        harness.Services().run.Restart();
    }

    GameHarness harness;
};

// Covers the session's life: set, found again after a restart, held against later key changes,
// then cleared for good.
TEST_F(MissionStoreTest, TheSessionIsReadOnceAndSurvivesARestart) {
    // This reference is used again after Restart, so the harness has to keep the same Preferences
    // object across it.
    auto& prefs = harness.Prefs();
    MissionSessionRuntime::Of(harness.Services()).Set(harness.Prefs(), 5, 9, kSessao);
    EXPECT_TRUE(MissionSessionRuntime::Of(harness.Services()).HasActiveSession(harness.Prefs()));
    Restart();
    MissionSessionRuntime::Of(harness.Services()).EnsureLoaded(harness.Prefs());
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).IdUsuario, 5);
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).IdPremio, 9);
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).TokenSessao, kSessao);
    // Read once per process: later changes to the keys are not picked up.
    prefs.SetInt("mission_runtime_id_premio", 33);
    // The key now holds 33, yet the id stays 9 because this second call finds the session already
    // loaded.
    MissionSessionRuntime::Of(harness.Services()).EnsureLoaded(harness.Prefs());
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).IdPremio, 9);

    MissionSessionRuntime::Of(harness.Services()).Clear(harness.Prefs());
    EXPECT_FALSE(MissionSessionRuntime::Of(harness.Services()).HasActiveSession(harness.Prefs()));
    for (const char* key : {"mission_runtime_token_sessao", "mission_runtime_id_premio",
                            "mission_runtime_id_usuario"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    // The keys are gone already; restarting once more shows that the removal also holds for the
    // next run and that the token reads back as empty.
    Restart();
    EXPECT_FALSE(MissionSessionRuntime::Of(harness.Services()).HasActiveSession(harness.Prefs()));
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).TokenSessao, "");
}

// The ids must be above zero and the token must hold something other than whitespace; one failing
// condition is enough to make the session inactive.
TEST_F(MissionStoreTest, AnActiveSessionNeedsBothIdsAndAToken) {
    struct Case {
        int user, prize;
        const char* token;
        bool active;
    };
    // The active case comes first, so the later ones also show that Set replaces what was stored:
    // if an empty token left the earlier one in place, the fifth case would come out active.
    const Case cases[] = {{5, 9, kSessao, true},   {0, 9, kSessao, false}, {5, 0, kSessao, false},
                          {-1, 9, kSessao, false}, {5, 9, "", false},      {5, 9, "  \t", false}};
    for (const Case& c : cases) {
        MissionSessionRuntime::Of(harness.Services())
            .Set(harness.Prefs(), c.user, c.prize, c.token);
        // After the restart nothing calls EnsureLoaded, so HasActiveSession has to load the stored
        // values by itself.
        Restart();
        EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).HasActiveSession(harness.Prefs()),
                  c.active)
            << c.user << " " << c.prize << " '" << c.token << "'";
    }
}

TEST_F(MissionStoreTest, ThePendingRecordRoundTripsWithItsTokenProtected) {
    MissionPendingData r;
    r.existeResultadoPendente = true;
    r.idUsuario = 5;
    r.idPremio = 12;
    r.tokenSessao = kSessao;
    r.dataTerminoRaw = "2026-06-30 23:59:59";
    r.ultimoTimestampUtc = "2026-06-01T11:00:00.0000000Z";
    // 95.25 is exact in binary floating point, so rounding cannot make the two JSON texts differ.
    r.tempoDecorrido = 95.25f;
    r.pontosAtuais = 123456;
    r.respostasCertas = 6;
    for (int n = 0; n < 8; ++n) {
        r.perguntaIds[n] = 200 + n;
        // The answers run 1, 2, 3, 1, 2, 3, 1 and the eighth is empty, so an unanswered slot has
        // to survive the round trip too.
        r.respostasDadas[n] = n == 7 ? "" : std::to_string(1 + n % 3);
    }
    MissionPersistence::Save(harness.Prefs(), r);
    Restart();

    MissionPendingData back = MissionPersistence::Load(harness.Prefs());
    // Comparing the JSON texts covers the serialized fields in one go, the token included, which
    // Load has to put back in place of the marker.
    EXPECT_EQ(engine::ToJson(back), engine::ToJson(r));
    std::string stored = harness.Prefs().GetString("mission_pending_data");
    EXPECT_EQ(stored.find(kSessao), std::string::npos);
    // The marker proves that the field was replaced and not merely dropped from the record.
    EXPECT_NE(stored.find(R"("tokenSessao":"[protegido]")"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("perguntaIds":[200,201,202,203,204,205,206,207])"), std::string::npos)
        << stored;
    // Looks beyond the one preference: no file under the data folder may hold the token in clear,
    // whichever store wrote it.
    EXPECT_EQ(AllFileBytes(harness.Data().Path()).find(kSessao), std::string::npos);

    // Clearing has to remove both halves, the record and the protected token kept apart from it.
    MissionPersistence::Clear(harness.Prefs());
    EXPECT_FALSE(harness.Prefs().HasKey("mission_pending_data"));
    EXPECT_FALSE(harness.Credentials().Has(MissionPersistence::kChaveTokenProtegido));
}

TEST_F(MissionStoreTest, AMissingOrUnreadableRecordLoadsFresh) {
    const std::string fresh = engine::ToJson(MissionPendingData{});
    // Pins the serialized names, their order and the defaults; the token and the dates start as
    // null while the eight answers start as empty strings.
    EXPECT_EQ(fresh,
              R"({"existeMissaoAtiva":false,"existeResultadoPendente":false,"idUsuario":0,)"
              R"("idPremio":0,"tokenSessao":null,"dataTerminoRaw":null,"ultimoTimestampUtc":null,)"
              R"("tempoDecorrido":0.0,"pontosAtuais":0,"respostasCertas":0,)"
              R"("perguntaIds":[0,0,0,0,0,0,0,0],"respostasDadas":["","","","","","","",""],)"
              R"("jogoJusto":false,"respostasPorConfirmar":[]})");
    auto& prefs = harness.Prefs();
    EXPECT_EQ(engine::ToJson(MissionPersistence::Load(harness.Prefs())), fresh);
    // In turn: empty, blank, broken JSON, valid JSON with a wrong field type, and an array where
    // an object is expected.
    for (const char* text : {"", "   ", "{nada", R"({"idUsuario":"cinco"})", "[1,2]"}) {
        prefs.SetString("mission_pending_data", text);
        EXPECT_EQ(engine::ToJson(MissionPersistence::Load(harness.Prefs())), fresh) << text;
    }
}

TEST_F(MissionStoreTest, AClearTokenLeftByAnEarlierInstallationIsProtectedOnLoad) {
    auto& prefs = harness.Prefs();
    // Written by hand because MissionPersistence::Save would already have replaced the token with
    // the marker.
    prefs.SetString(
        "mission_pending_data",
        std::string(R"({"existeResultadoPendente":true,"idUsuario":5,"tokenSessao":")") + kSessao +
            "\"}");
    prefs.SetString("mission_runtime_token_sessao", kSessao);
    EXPECT_TRUE(prefs.Save().ok);
    // Load returns the real token and, as a side effect, rewrites the stored record without it,
    // which the checks below rely on.
    EXPECT_EQ(MissionPersistence::Load(harness.Prefs()).tokenSessao, kSessao);
    MissionSessionRuntime::Of(harness.Services()).EnsureLoaded(harness.Prefs());
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).TokenSessao, kSessao);
    EXPECT_EQ(prefs.GetString("mission_pending_data").find(kSessao), std::string::npos);
    EXPECT_EQ(prefs.GetString("mission_runtime_token_sessao"), ProtectedPreference::kMarker);
    // With the clear copies gone, the token read after this restart can only come from the
    // protected one.
    Restart();
    EXPECT_EQ(MissionPersistence::Load(harness.Prefs()).tokenSessao, kSessao);
    EXPECT_FALSE(MissionSessionRuntime::Of(harness.Services()).HasActiveSession(harness.Prefs()))
        << "no ids were stored";
    EXPECT_EQ(MissionSessionRuntime::Of(harness.Services()).TokenSessao, kSessao);
}

// Slots are numbered 1 to 8; an unset question reads as -1 and an unset answer as an empty string.
TEST_F(MissionStoreTest, TheAnswerLogKeepsEightSlots) {
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetPergunta(1), -1);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(8), "");
    MissionAnswerLog::Of(harness.Services()).SetPergunta(1, 41);
    MissionAnswerLog::Of(harness.Services()).SetResposta(1, "2");
    MissionAnswerLog::Of(harness.Services()).SetPergunta(8, 48);
    MissionAnswerLog::Of(harness.Services()).SetResposta(8, "3");
    MissionAnswerLog::Of(harness.Services()).SetResposta(3, " ");
    // Writes outside 1 to 8 are ignored and reads there give the unset values; the checks after
    // the loop show that the neighbouring slots 1 and 8 kept theirs.
    for (int outside : {0, 9, -1}) {
        MissionAnswerLog::Of(harness.Services()).SetPergunta(outside, 99);
        MissionAnswerLog::Of(harness.Services()).SetResposta(outside, "1");
        EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetPergunta(outside), -1);
        EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(outside), "");
    }
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetPergunta(1), 41);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(8), "3");
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetTotalRespondidas(), 2)
        << "a blank answer is no answer";
    // Wrong answers are those given minus the right ones passed in, never below zero: 2 - 1 = 1,
    // while 2 - 3 would be -1 and gives 0.
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetErradas(1), 1);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetErradas(3), 0);

    MissionPendingData r;
    // The copy moves from slots counted from 1 to arrays counted from 0, so slot 1 lands at index
    // 0 and slot 8 at index 7. The untouched slot 2 arrives as -1, not as the 0 of a fresh record.
    r.CopiarDoAnswerLog(MissionAnswerLog::Of(harness.Services()));
    EXPECT_EQ(r.perguntaIds[0], 41);
    EXPECT_EQ(r.perguntaIds[1], -1);
    EXPECT_EQ(r.respostasDadas[7], "3");
    MissionAnswerLog::Of(harness.Services()).Reset();
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetTotalRespondidas(), 0);
    EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetPergunta(8), -1);
}

}  // namespace
