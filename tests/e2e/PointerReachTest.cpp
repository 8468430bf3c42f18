// Every registered scene, built headless with the demo player logged in against agente-server
// and settled: each control it shows, usable and inside its viewport, takes a pointer press at
// the centre of its visible rectangle. A label or panel laid over a control, the fault a player
// meets as "the click does nothing", fails here with the scene, the control and what covers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/core/Platform.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/EngineServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UiHitList.h"
#include "game/nav/ResultadosContext.h"
#include "tests/e2e/MenuFlowSupport.h"

namespace {

class PointerReachTest : public menuflow::MenuFlow {
protected:
    // Steps until the scene has stood still (no transfer, no load asked for) for a second.
    bool Settle() {
        int quiet = 0;
        std::string scene = World().CurrentSceneName();
        return harness.RunUntil(
            [&] {
                bool still = World().Services().http.ActiveTransfers() == 0 &&
                             !World().LoadPending() && World().CurrentSceneName() == scene;
                scene = World().CurrentSceneName();
                quiet = still ? quiet + 1 : 0;
                return quiet >= 30;
            },
            30);
    }

    // The shown, usable controls of the current scene a press at their centre does not reach.
    std::vector<std::string> Unreachable() {
        std::vector<std::string> out;
        std::vector<engine::Selectable*> controls;
        World().FindObjectsOfType(controls);
        engine::LayoutRebuilder::RebuildAll(World());
        for (engine::Selectable* control : controls) {
            engine::GameObject& o = control->GetGameObject();
            if (engine::PointerClick::ControlOf(o) != control || !control->IsInteractable())
                continue;
            engine::UiHitList hits;
            hits.Build(World(), engine::Canvas::ScreenSize(), &o);
            auto area = hits.WatchedArea();
            if (!area || area->Empty()) continue;  // hidden, or scrolled out of view
            const engine::UiHit* top = hits.TopAt(area->Centre());
            if (top && top->target.Get() == control) continue;
            const engine::GameObject* by = top ? top->source.Get() : nullptr;
            std::string path = (o.Parent() ? o.Parent()->Name() + "/" : "") + o.Name();
            out.push_back(path + " under " + (by ? by->Name() : std::string("nothing")));
        }
        return out;
    }
};

TEST_F(PointerReachTest, EveryShownControlOfEverySceneTakesAPressAtItsCentre) {
    LogInAndReachTheMenu(menuflow::kDemoEmail, menuflow::kDemoPassword);
    // The ranking shows the ended prize's lines, which open their result's detail.
    httplib::Client http("127.0.0.1", server.Port());
    auto catalogue = http.Get("/api/get_premios.php");
    ASSERT_TRUE(catalogue);
    int ended = 0;
    for (const auto& p : nlohmann::json::parse(catalogue->body).value("premios", nlohmann::json()))
        if (p.value("tipo_lista", "") == "terminada") ended = p.value("id_premio", 0);
    ASSERT_GT(ended, 0) << catalogue->body;
    agente::ResultadosContext::Of(World().Services())
        .Definir(World().Services().preferences, ended, -1, false);
    std::vector<std::string> scenes = World().SceneNames();
    ASSERT_FALSE(scenes.empty());
    // The portrait reference and the landscape window a desktop turns to.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        engine::Platform::SetScreenSize(w, h);
        for (const std::string& name : scenes) {
            SCOPED_TRACE("scene " + name + " at " + std::to_string(w) + "x" + std::to_string(h));
            ASSERT_TRUE(World().LoadSceneNow(name));
            ASSERT_TRUE(Settle()) << "still busy in " << World().CurrentSceneName();
            for (const std::string& fault : Unreachable())
                ADD_FAILURE() << World().CurrentSceneName() << ": " << fault;
        }
    }
    engine::Platform::SetScreenSize(720, 1280);
}

}  // namespace
