// The background music across scenes and restarts, its button, the exit popup and the rules
// screen's way back.
#include <future>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "game/menu/BackgroundMusicManager.h"
#include "game/menu/ExitPopupManager.h"
#include "game/menu/IconesMenu.h"
#include "game/menu/MusicToggleButtonUI.h"
#include "game/menu/MusicaFundo.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;
using agente::BackgroundMusicManager;

namespace {

// Checks the music player kept from the boot as scenes change around it, then the exit popup, the
// window's close request and the rules screen. The music tests open scenes and read the player's
// state and play count, which tells a track that went on from one that was started again. Several
// of them destroy the player and build another, so Music and Player look it up at each call
// instead of keeping a pointer. SampleScene stands for gameplay, where the music is silent.
class MusicTest : public MenuTest {
public:
    MusicTest() {
        LogIn();
        // A scene that carries its own copy of the music player, as a scene placed by hand would.
        World().RegisterScene("ComOutraMusica", [](engine::World& w) {
            engine::GameObject* o = w.CreateObject("OutraMusica");
            auto* player = o->AddComponent<engine::AudioSource>();
            player->clip = agente::MusicaFundo::Clip();
            o->AddComponent<BackgroundMusicManager>();
        });
        // The boot's track is made on a worker; these cases start with it on the player.
        agente::MusicaFundo::Clip();
        harness.Step();
    }
    BackgroundMusicManager* Music() { return BackgroundMusicManager::Instance(World()); }
    // Needs a living music player: tests that destroy it must not call this until a new one
    // exists.
    engine::AudioSource* Player() { return Music()->audioSource.Get(); }
    // Returns the bare picture so that tests can compare it by identity with the shared icons.
    const engine::Picture* Icon() { return Widget<engine::Image>("IconeMusica")->picture.get(); }
};

TEST_F(MusicTest, PlaysAcrossTheMenusWithoutRestartingAndStopsInGameplay) {
    ASSERT_NE(Music(), nullptr);
    Open("MainMenuScene");
    ASSERT_TRUE(Player()->IsPlaying());
    EXPECT_TRUE(Player()->loop);
    EXPECT_GT(Player()->clip->LengthSeconds(), 10);
    harness.RunFrames(30);
    float played = Player()->PlaybackTime();
    EXPECT_GT(played, 0.5f);
    Open("JogarScene");
    EXPECT_TRUE(Player()->IsPlaying());
    // Still one start after two menu scenes, so the track carried on; the playback time below
    // confirms that it did not jump back.
    EXPECT_EQ(Player()->PlayCount(), 1);
    EXPECT_GE(Player()->PlaybackTime(), played);

    Open("SampleScene");
    EXPECT_FALSE(Player()->IsPlaying());
    // Back from gameplay the track starts again from its beginning.
    Open("JogarScene");
    EXPECT_TRUE(Player()->IsPlaying());
    EXPECT_EQ(Player()->PlayCount(), 2);
    EXPECT_LT(Player()->PlaybackTime(), 0.1f);
}

TEST_F(MusicTest, SwitchedOffItStaysSilentAfterARestart) {
    Open("MainMenuScene");
    EXPECT_EQ(Icon(), agente::IconesMenu::SomLigado().get());
    ASSERT_TRUE(Click("btnMusica"));
    EXPECT_FALSE(Player()->IsPlaying());
    EXPECT_FALSE(Music()->MusicaEstaAtivada());
    EXPECT_EQ(Icon(), agente::IconesMenu::SomDesligado().get());

    // The app starts again: stores reopened from their files, a new music player from the boot.
    harness.RestartStores();
    // The fallback is 1, so a 0 can only come from the reopened file. The check at the end of this
    // test falls back to 0 and expects 1 for the same reason.
    EXPECT_EQ(Prefs().GetInt(BackgroundMusicManager::kPreferencia, 1), 0);
    World().Destroy(&Music()->GetGameObject());
    // The old player must be gone before the boot's objects are made again, because a second
    // player beside a living one removes itself.
    harness.Step();
    ASSERT_EQ(Music(), nullptr);
    agente::CreateBootKeptObjects(World());
    ASSERT_NE(Music(), nullptr);
    for (const char* scene : {"MainMenuScene", "JogarScene", "SampleScene", "ComprarTokensScene"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        harness.RunFrames(3);
        EXPECT_FALSE(Player()->IsPlaying());
    }
    Open("MainMenuScene");
    EXPECT_EQ(Icon(), agente::IconesMenu::SomDesligado().get());
    // Switched on again, it plays at once and remembers it.
    ASSERT_TRUE(Click("btnMusica"));
    EXPECT_TRUE(Player()->IsPlaying());
    EXPECT_EQ(Prefs().GetInt(BackgroundMusicManager::kPreferencia, 0), 1);
}

TEST_F(MusicTest, SwitchedOnDuringGameplayItWaitsForTheNextScene) {
    Open("MainMenuScene");
    Click("btnMusica");
    Open("SampleScene");
    Music()->AlternarMusica();
    EXPECT_TRUE(Music()->MusicaEstaAtivada());
    EXPECT_FALSE(Player()->IsPlaying());
    Open("JogarScene");
    EXPECT_TRUE(Player()->IsPlaying());
}

TEST_F(MusicTest, ASecondPlayerInALaterSceneRemovesItself) {
    Open("MainMenuScene");
    BackgroundMusicManager* first = Music();
    // Taken before the scene with the second player opens, so an equal count afterwards proves
    // that the first was not restarted.
    int plays = Player()->PlayCount();
    Open("ComOutraMusica");
    EXPECT_EQ(Music(), first);
    EXPECT_EQ(World().Find("OutraMusica", true), nullptr);
    EXPECT_TRUE(Player()->IsPlaying());
    EXPECT_EQ(Player()->PlayCount(), plays);
}

TEST_F(MusicTest, ATrackStillBeingMadeJoinsThePlayerWhenReadyAndPlaysWhereMusicBelongs) {
    const struct {
        const char* scene;
        bool plays;
    } cases[] = {{"MainMenuScene", true}, {"SampleScene", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        World().Destroy(&Music()->GetGameObject());
        harness.Step();
        // The promise stays unfulfilled until the test sets it, which holds the track in the
        // making for as long as needed.
        std::promise<std::shared_ptr<const engine::AudioClip>> feita;
        engine::GameObject* o = World().CreateObject("BackgroundMusicManager");
        o->AddComponent<engine::AudioSource>()->loop = true;
        // The track is handed over before the scene opens, so the player enters it with nothing to
        // play yet.
        o->AddComponent<BackgroundMusicManager>()->faixa = feita.get_future().share();
        Open(c.scene);
        harness.RunFrames(3);
        EXPECT_FALSE(Player()->IsPlaying());
        EXPECT_EQ(Player()->clip, nullptr);
        feita.set_value(agente::MusicaFundo::Clip());
        // The player picks up the finished track on its next step. It gets the clip in both
        // scenes, but starts it only in the menu.
        harness.Step();
        EXPECT_EQ(Player()->clip, agente::MusicaFundo::Clip());
        EXPECT_EQ(Player()->IsPlaying(), c.plays);
    }
    // Out of gameplay, the track that came meanwhile plays.
    Open("JogarScene");
    EXPECT_TRUE(Player()->IsPlaying());
    // This player comes from the SampleScene round and had never started, so its first start is
    // here.
    EXPECT_EQ(Player()->PlayCount(), 1);
}

TEST_F(MusicTest, TheButtonWithoutAMusicPlayerOnlyWarns) {
    World().Destroy(&Music()->GetGameObject());
    harness.Step();
    Open("MainMenuScene");
    EXPECT_EQ(Icon(), agente::IconesMenu::SomLigado().get());
    ASSERT_TRUE(Click("btnMusica"));
    // With no player to switch, the press only logs this; the icon and the stored preference stay
    // untouched.
    EXPECT_TRUE(harness.Logs().Contains("BackgroundMusicManager.Instance é null."));
    EXPECT_EQ(Icon(), agente::IconesMenu::SomLigado().get());
    EXPECT_FALSE(Prefs().HasKey(BackgroundMusicManager::kPreferencia));
}

using ExitRulesTest = MenuTest;

TEST_F(ExitRulesTest, TheExitPopupAsksBeforeClosingTheApp) {
    LogIn();
    Open("MainMenuScene");
    // The popup starts inactive, so the search has to include inactive objects.
    engine::GameObject* popup = World().Find("PopupSair", true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ActiveSelf());
    ASSERT_TRUE(Click("btnSair"));
    EXPECT_TRUE(popup->ActiveSelf());
    ASSERT_TRUE(Click("btnCancelarSair"));
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(World().QuitRequested());
    ASSERT_TRUE(Click("btnSair"));
    ASSERT_TRUE(Click("btnConfirmarSair"));
    // Quitting is only a request recorded in the world, which is why the test can go on and read
    // it.
    EXPECT_TRUE(World().QuitRequested());
    EXPECT_TRUE(harness.Logs().Contains("A sair da aplicação..."));
}

TEST_F(ExitRulesTest, TheWindowsCloseButtonAsksOnEveryScreenAndQuitsOnlyWhenConfirmed) {
    LogIn();
    // A screen with its own exit popup (the main menu), one without (the rules), and a scene with
    // nothing to draw a question on, which closes at once.
    for (const char* scene : {"MainMenuScene", "RegrasScene"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        World().RequestClose();
        harness.Step();
        engine::GameObject* popup = World().Find("PopupSair", true);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->ActiveInHierarchy());
        EXPECT_FALSE(World().QuitRequested());
        // A second press of the close button asks once, with the same popup.
        World().RequestClose();
        harness.Step();
        // Inactive managers are counted too, so a duplicate that is merely hidden would also fail.
        EXPECT_EQ(World().FindObjectsOfType<agente::ExitPopupManager>(true).size(), 1u);
        ASSERT_TRUE(Click("btnCancelarSair"));
        EXPECT_FALSE(popup->ActiveSelf());
        EXPECT_FALSE(World().QuitRequested());
    }
    // The rules screen is still open with its popup cancelled, so a further request has to bring
    // the question back before it can be confirmed.
    World().RequestClose();
    harness.Step();
    ASSERT_TRUE(Click("btnConfirmarSair"));
    EXPECT_TRUE(World().QuitRequested());
}

TEST_F(ExitRulesTest, ASceneWithNoScreenClosesAtOnce) {
    Open("Vazia");
    World().RequestClose();
    // Read without a step in between: the request itself decides to quit when there is no screen
    // to ask on.
    EXPECT_TRUE(World().QuitRequested());
}

TEST_F(ExitRulesTest, WithoutItsPopupTheExitManagerShowsNothing) {
    auto* manager = World().CreateObject("Sair")->AddComponent<agente::ExitPopupManager>();
    // The manager was created by hand with no popup assigned, so opening and closing must both
    // cope with its absence.
    manager->AbrirPopup();
    manager->FecharPopup();
    EXPECT_FALSE(World().QuitRequested());
}

TEST_F(ExitRulesTest, TheRulesTellHowToPlayAndLeadBackToTheMissionList) {
    Open("RegrasScene");
    std::string shown;
    // The line break after each text keeps a heading from matching across the end of one and the
    // start of the next.
    for (const std::string& t : engine::ShownUiTexts(World())) shown += t + "\n";
    for (const char* heading : {"Inscrições", "Treino grátis", "O voo", "Perguntas",
                                "Pontos e tempo", "Classificações", "Abandonar uma missão"})
        EXPECT_NE(shown.find(heading), std::string::npos) << heading;
    EXPECT_NE(shown.find("passar para outra janela abandona a missão"), std::string::npos);
    ASSERT_TRUE(Click("btnVoltar"));
    // The rules were opened directly, without passing through the mission list, so the way back is
    // a fixed destination and not the previous scene.
    EXPECT_TRUE(WaitScene("JogarScene"));
}

}  // namespace
