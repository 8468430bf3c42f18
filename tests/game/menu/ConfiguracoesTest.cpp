// The settings screen on its real builder: each accessibility choice stored as it is made, the
// text size in force at once on this screen, the choices shown again when it reopens and kept
// for the next run, and the way in from the main menu and back.
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/Toggle.h"
#include "game/session/Acessibilidade.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;

namespace {

class ConfiguracoesTest : public MenuTest {
public:
    engine::Toggle* Toggle(const std::string& name) { return Widget<engine::Toggle>(name); }
    bool On(const std::string& name) { return Toggle(name)->IsOn(); }
    float HeadingHeight() {
        engine::LayoutRebuilder::RebuildAll(World());
        return engine::RectTransform::Of(*World().Find("txtAcessibilidade"))->Size().y;
    }
};

TEST_F(ConfiguracoesTest, EachChoiceIsStoredAsMadeAndTheTextSizeTakesEffectAtOnce) {
    LogIn();
    Open("MainMenuScene");
    ASSERT_TRUE(Click("btnConfiguracoes"));
    harness.RunFrames(2);
    ASSERT_EQ(World().CurrentSceneName(), "ConfiguracoesScene");
    EXPECT_TRUE(On("toggleTexto100"));
    EXPECT_FALSE(On("toggleTexto125") || On("toggleTexto150"));
    EXPECT_FALSE(On("toggleMovimentoReduzido") || On("toggleMarcadores"));
    auto* heading = Widget<engine::Text>("txtAcessibilidade");
    EXPECT_EQ(heading->ShownFontSize(), heading->fontSize);
    float plain = HeadingHeight();

    ASSERT_TRUE(Toggle("toggleTexto150")->Click());
    EXPECT_FALSE(On("toggleTexto100")) << "one size at a time";
    EXPECT_FLOAT_EQ(engine::TextScale::Of(harness.Services()), 1.5f);
    EXPECT_EQ(heading->ShownFontSize(), heading->fontSize * 3 / 2);
    EXPECT_FLOAT_EQ(HeadingHeight(), plain * 1.5f) << "the screen's own text grows at once";
    ASSERT_TRUE(Toggle("toggleMovimentoReduzido")->Click());
    ASSERT_TRUE(Toggle("toggleMarcadores")->Click());

    // Stored, not only shown: the file read again holds them.
    harness.RestartStores();
    EXPECT_EQ(Prefs().GetInt(agente::SessionStore::kTamanhoTexto), 150);
    EXPECT_EQ(Prefs().GetInt(agente::SessionStore::kMovimentoReduzido), 1);
    EXPECT_EQ(Prefs().GetInt(agente::SessionStore::kMarcadoresDaltonismo), 1);

    // Back to the menu and in again: the screen shows what is stored.
    ASSERT_TRUE(Click("btnVoltar"));
    harness.RunFrames(2);
    EXPECT_EQ(World().CurrentSceneName(), "MainMenuScene");
    Open("ConfiguracoesScene");
    EXPECT_TRUE(On("toggleTexto150"));
    EXPECT_FALSE(On("toggleTexto100"));
    EXPECT_TRUE(On("toggleMovimentoReduzido"));
    EXPECT_TRUE(On("toggleMarcadores"));

    ASSERT_TRUE(Toggle("toggleTexto125")->Click());
    ASSERT_TRUE(Toggle("toggleMarcadores")->Click());
    EXPECT_FLOAT_EQ(engine::TextScale::Of(harness.Services()), 1.25f);
    EXPECT_EQ(Prefs().GetInt(agente::SessionStore::kTamanhoTexto), 125);
    EXPECT_EQ(Prefs().GetInt(agente::SessionStore::kMarcadoresDaltonismo), 0);
    // A logout leaves the device's choices alone.
    agente::SessionStore(Prefs()).LocalLogoutForgettingPassword();
    EXPECT_EQ(agente::Acessibilidade(Prefs()).TamanhoTexto(), 125);
    EXPECT_TRUE(agente::Acessibilidade(Prefs()).MovimentoReduzido());
}

// The next run starts at the stored size from its first screen; a stored value that is none of
// the three sizes reads as 100.
TEST_F(ConfiguracoesTest, TheStoredTextSizeHoldsFromTheNextRunsFirstScreen) {
    struct Case {
        int stored, percent;
    };
    for (Case c : {Case{125, 125}, Case{150, 150}, Case{130, 100}, Case{0, 100}}) {
        SCOPED_TRACE(c.stored);
        Prefs().SetInt(agente::SessionStore::kTamanhoTexto, c.stored);
        ASSERT_TRUE(Prefs().Save().ok);
        harness.RestartStores();
        engine::TextScale::Set(harness.Services(), 1);
        agente::CreateBootKeptObjects(World());
        EXPECT_EQ(agente::Acessibilidade(Prefs()).TamanhoTexto(), c.percent);
        EXPECT_FLOAT_EQ(engine::TextScale::Of(harness.Services()), float(c.percent) / 100);
    }
    EXPECT_FALSE(agente::Acessibilidade(Prefs()).SetTamanhoTexto(175));
    EXPECT_EQ(agente::Acessibilidade(Prefs()).TamanhoTexto(), 100);
}

}  // namespace
