// The mission list's test bed: a headless game against a scripted loopback server, the real
// builders of the list and the detail, the boot's kept objects (the placed server clients),
// empty stand-ins for the scenes the list leads to, and a catalogue written as the server would.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/missions/JogarSceneManager.h"
#include "game/missions/MissionCardUI.h"
#include "game/missions/PremiosRuntimeStore.h"
#include "game/missions/RemoteImageCache.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "tests/support/ScriptedGameTest.h"

namespace missionstest {

using testsupport::Held;
using testsupport::Json;

// One prize as the catalogue sends it.
struct Prize {
    // The defaults describe a free-standing prize that is open for play: its window, 1 June 10:00
    // to 3 June 10:00, contains the moment the fixture sets on the clock, 2 June 12:00. Change one
    // without the other and the default prize is no longer running.
    int id = 1;
    int custo = 10;
    std::string inicio = "2026-06-01 10:00:00";
    std::string termino = "2026-06-03 10:00:00";
    int contador = 0;
    int minimo = 0;
    std::string nome = "Prémio";
    std::string imagem1;

    // Strings are spliced in without escaping, so a name or picture path must hold no quote or
    // backslash. An unset imagem1 is still sent, as an empty string.
    std::string ToJson() const {
        return "{\"id_premio\":" + std::to_string(id) + ",\"nome_premio\":\"" + nome +
               "\",\"custo_tokens\":" + std::to_string(custo) + ",\"data_inicio\":\"" + inicio +
               "\",\"data_termino\":\"" + termino +
               "\",\"contador_inscricoes\":" + std::to_string(contador) +
               ",\"numero_inscricoes\":" + std::to_string(minimo) + ",\"imagem1\":\"" + imagem1 +
               "\",\"ativo\":1}";
    }
};

// A comma goes before each entry but the first, and an empty list gives the valid body with
// "premios":[].
inline std::string Catalogue(const std::vector<Prize>& prizes) {
    std::string body = R"({"ok":true,"msg":"","premios":[)";
    for (size_t i = 0; i < prizes.size(); ++i) body.append(i ? "," : "").append(prizes[i].ToJson());
    return body + "]}";
}

// One state reply. The daily limit stays 8 and the attempts used stay 0 whatever `restantes` is,
// so a test changes the remaining attempts alone.
inline std::string Estado(int id, bool inscrito, bool jaJogou, int tokens = 50, bool gratis = false,
                          int restantes = 0) {
    return "{\"ok\":true,\"msg\":\"\",\"id_premio\":" + std::to_string(id) +
           ",\"inscrito\":" + (inscrito ? "true" : "false") +
           ",\"ja_jogou\":" + (jaJogou ? "true" : "false") +
           ",\"numero_tokens\":" + std::to_string(tokens) +
           ",\"eh_treino_gratis\":" + (gratis ? "true" : "false") +
           ",\"limite_tentativas_diarias\":8,\"tentativas_usadas\":0,\"tentativas_restantes\":" +
           std::to_string(restantes) + "}";
}

// Prize names of every length the server accepts (100 characters), with and without spaces.
struct NomeLongo {
    const char* what;
    std::string nome;
    bool cabeInteiro;  // shown whole at the largest size
};
inline std::vector<NomeLongo> NomesLongos() {
    // The phrase is 17 characters, so six rounds give 102 and the resize takes two off; the name
    // ends in a letter, not in a space.
    std::string palavras;
    while (palavras.size() < 100) palavras += "Aventura orbital ";
    palavras.resize(100);
    // Each "ção" is three characters in five UTF-8 bytes, so the name is 170 bytes long and a cut
    // made at an arbitrary byte could split a letter.
    std::string acentos;  // 102 characters of two bytes or one
    for (int i = 0; i < 34; ++i) acentos += "ção";
    return {{"short", "Bicicleta", true},
            {"100 characters in words", palavras, false},
            {"100 characters, one word", std::string(100, 'M'), false},
            {"accented, cut between whole characters", acentos, false}};
}

class MissionsTest : public testsupport::ScriptedGameTest {
public:
    static constexpr const char* kPremiosPath = "/api/get_premios.php";
    static constexpr const char* kEstadoPath = "/api/get_estado_missao_utilizador.php";
    static constexpr const char* kInscreverPath = "/api/inscrever_missao.php";
    static constexpr const char* kTentativasPath = "/api/get_tentativas_gratis.php";
    static constexpr const char* kDetalhePath = "/api/get_premio_detalhe.php";
    static constexpr const char* kToken = "TOKEN-DO-AGENTE-42";

    // Build takes the scenes with their real builders first, then the names of those that only
    // need to exist as a destination. A scene a test waits for must be in one of the two lists.
    MissionsTest() {
        harness.Services().reachability.SetOverride(true);
        Build({{"JogarScene", agente::BuildJogarScene},
               {"DetalhesPremioScene", agente::BuildDetalhesPremioScene}},
              {"LoginScene", "MainMenuScene", "ComprarTokensScene", "RegrasScene",
               "ResultadosScene2", "SampleScene", "Vazia"});
        // Noon on 2 June is the "now" that the dates in the tests are chosen around: a prize
        // starting on 3 June is still to come, and one spanning 2 June is running.
        harness.Clock().Set({2026, 6, 2, 12, 0, 0});
    }
    // Writes the user, the balance and the token and saves them. The helpers here call it before
    // they load a scene, so the scene starts with a user logged in.
    void LogIn(int id = 7, int tokens = 12) {
        agente::SessionStore session(Prefs());
        Prefs().SetInt(agente::SessionStore::kIdUsuario, id);
        session.GuardarSaldo(tokens);
        session.SetAuthToken(kToken);
        EXPECT_TRUE(Prefs().Save().ok);
    }

    // Serves `prizes`, a default state for each, then opens the list and waits for its cards.
    void OpenList(const std::vector<Prize>& prizes) {
        // Only the catalogue reply is set here; a test that needs particular states scripts
        // kEstadoPath first, as PlayActionTest::OpenTraining does.
        server.On("GET", kPremiosPath, Json(Catalogue(prizes)));
        World().LoadSceneNow("JogarScene");
        harness.Step();
        // The manager is tested for null first because the scene may not have one yet. A failed
        // ASSERT returns from this helper alone, and the calling test carries on.
        ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->CarregamentoTerminado(); }));
    }
    // Needs the list to be open, since the manager is used unchecked. With no cards it is true at
    // once.
    bool AllStatesLoaded() {
        for (auto* c : Manager()->Cards())
            if (!c->estadoCarregado) return false;
        return true;
    }

    // Looked up at each call and not kept, because a test may load the scene again and get a new
    // manager.
    agente::JogarSceneManager* Manager() {
        return World().FindObjectOfType<agente::JogarSceneManager>();
    }
    agente::MissionCardUI* Card(int id) {
        engine::GameObject* o = World().Find("Card_" + std::to_string(id), true);
        return o ? o->GetComponent<agente::MissionCardUI>() : nullptr;
    }
    std::string Line(int id, const engine::Handle<engine::Text> agente::MissionCardUI::*field) {
        auto* c = Card(id);
        return c && (c->*field).Get() ? (c->*field)->GetText() : "<none>";
    }
};

}  // namespace missionstest
