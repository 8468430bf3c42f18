// The results screens' test bed: a headless game against a scripted loopback server, the real
// builders of the three results scenes, the boot's kept objects (the server clients), and empty
// stand-ins for the scenes they lead to. Answers are built from small JSON pieces.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/nav/ResultadosContext.h"
#include "game/results/DetalheResultadoContext.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "tests/support/ScriptedGameTest.h"

namespace resultstest {

inline constexpr const char* kRankingPath = "/api/get_resultados.php";
inline constexpr const char* kListaPath = "/api/get_premios_resultados.php";
inline constexpr const char* kClaimPath = "/api/reivindicar_premio.php";
inline constexpr const char* kDetalhePath = "/api/get_resultado_detalhe.php";
inline constexpr const char* kToken = "TOKEN-DO-AGENTE-77";

using testsupport::Held;
using testsupport::Json;

// A ranking line or winner as the server writes it.
inline std::string Linha(int idResultado, int idUsuario, const std::string& nick, int certas,
                         int pontos, int tempo, const std::string& reivindicado = "") {
    return "{\"id_resultado\":" + std::to_string(idResultado) +
           ",\"id_usuario\":" + std::to_string(idUsuario) + ",\"nickname\":\"" + nick +
           "\",\"numero_respostas_certas\":" + std::to_string(certas) +
           ",\"numero_pontos_total\":" + std::to_string(pontos) +
           ",\"tempo_total\":" + std::to_string(tempo) +
           ",\"tempo_total_centisegundos\":0,\"data_reivindicacao\":\"" + reivindicado + "\"}";
}

inline std::string Lista(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

inline std::string Premio(int id, int custo, const std::string& extra = "") {
    return "{\"id_premio\":" + std::to_string(id) +
           ",\"nome_premio\":\"Bicicleta\",\"custo_tokens\":" + std::to_string(custo) +
           ",\"data_termino\":\"2026-12-20 18:00:00\"" + extra + "}";
}

// A ranking answer of prize 12 (paid, cost 8) with these parts.
inline std::string Ranking(const std::string& tipo, const std::string& ranking,
                           const std::string& vencedores = "[]", const std::string& extra = "") {
    return "{\"ok\":true,\"msg\":\"\",\"premio\":" + Premio(12, 8) + ",\"tipo_resultado\":\"" +
           tipo + "\",\"ranking\":" + ranking + ",\"vencedores\":" + vencedores + extra + "}";
}

class ResultsTest : public testsupport::ScriptedGameTest {
public:
    static constexpr int kEu = 7;

    ResultsTest() {
        Build({{"ResultadosScene", agente::BuildResultadosScene},
               {"ResultadosScene2", agente::BuildResultadosScene2},
               {"DetalheResultadoScene", agente::BuildDetalheResultadoScene}},
              {"LoginScene", "JogarScene", "MainMenuScene", "DetalhesPremioScene", "Vazia"});
        Prefs().SetInt("id_usuario", kEu);
        agente::SessionStore(Prefs()).SetAuthToken(kToken);
    }
    // Opens the ranking of prize 12 as an opener does, and waits for its answer.
    void AbrirRanking(const std::string& answer, bool provisorio = false, int premio = 12) {
        server.On("GET", kRankingPath, Json(answer));
        agente::ResultadosContext::Of(harness.Services()).Definir(Prefs(), premio, -1, provisorio);
        Open("ResultadosScene2");
        ASSERT_TRUE(RunUntil([&] { return Header().rfind("A carregar", 0) != 0; })) << Header();
        harness.RunFrames(3);  // the scroll to the player waits two frames
    }

    template <class T>
    T* Widget(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        return o && o->ActiveInHierarchy();
    }
    std::string Label(const std::string& name) {
        auto* t = Widget<engine::Text>(name);
        return t ? t->PlainText() : "(sem " + name + ")";
    }
    std::string Header() { return Label("txtHeader"); }
    bool Click(const std::string& name) {
        auto* b = Widget<engine::Button>(name);
        return b && b->Click();
    }
    // The text of a row, or of a button (the first label on it or under it).
    std::string RowText(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->PlainText() : "(sem " + name + ")";
    }
    // A row's button.
    engine::Button* RowButton(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        return o ? o->GetComponentInChildren<engine::Button>(true) : nullptr;
    }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        if (auto* content = World().Find("Scroll/Viewport/Content", true))
            for (auto* c : content->Children()) names.push_back(c->Name());
        return names;
    }
};

}  // namespace resultstest
