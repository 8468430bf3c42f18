// The terms text and its scene: the title with the product's name from its setting, the twelve
// sections in order, the closing note, and the way back to the registration form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/account/TermosTexto.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/GameHarness.h"

using namespace agente;
using testsupport::GameHarness;

namespace {

// Checks the wording through TermosTexto::Get first, then loads the scene and compares its label
// with the same call, so the scene test need not know the text. This list drives an ordered
// search: an entry must match its heading letter for letter, accents included, and stand in the
// order of the text. Each test builds its own GameHarness, so a product name set in one does not
// reach another.
const std::vector<std::string> kSections = {
    "1) Objetivo",
    "2) Conta e elegibilidade",
    "3) Dados pessoais e privacidade (resumo)",
    "4) Minimização e finalidade",
    "5) Segurança",
    "6) Retenção",
    "7) Direitos do utilizador",
    "8) Conteúdos e conduta",
    "9) Tokens, inscrições e prémios",
    "10) Limitação de responsabilidade",
    "11) Alterações aos termos",
    "12) Contacto",
};

TEST(TermosTextoTest, TitleSectionsInOrderAndTheClosingNote) {
    GameHarness harness;  // settings back to their defaults
    std::string text = TermosTexto::Get(harness.Services().settings);
    EXPECT_EQ(text.substr(0, text.find('\n')), "TERMOS E CONDIÇÕES — Agente Orbital");

    size_t at = 0;
    for (const std::string& heading : kSections) {
        // Each heading on a line of its own, after the one before.
        size_t found = text.find("\n" + heading + "\n", at);
        ASSERT_NE(found, std::string::npos) << heading;
        // The found index is that of the newline before the heading, so this lands on the
        // heading's last letter. With the newline at 10 and the 11 bytes of "1) Objetivo", the
        // next search starts at 21 and can still use the newline at 22.
        at = found + heading.size();
    }
    size_t note = text.find("RGPD", at);
    EXPECT_NE(note, std::string::npos) << "the closing note comes after the sections";
    EXPECT_NE(text.find("jurista", at), std::string::npos);

    // Accented letters take two bytes in UTF-8, so size() would give a larger number than the
    // reader's count. Both bounds are exclusive.
    size_t length = engine::Utf8::Count(text);
    EXPECT_GT(length, 2600u);
    EXPECT_LT(length, 3200u);
}

TEST(TermosTextoTest, TheProductNameComesFromItsSetting) {
    GameHarness harness;
    engine::Settings& settings = harness.Services().settings;
    ASSERT_TRUE(settings.IsDeclared(TermosTexto::kProductNameSetting));
    ASSERT_TRUE(settings.Set(TermosTexto::kProductNameSetting, "Missão Lua").ok);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix check. The newline in the pattern proves that nothing follows the name in the title.
    EXPECT_EQ(TermosTexto::Get(settings).rfind("TERMOS E CONDIÇÕES — Missão Lua\n", 0), 0u);
}

TEST(TermosSceneTest, ShowsTheTextInAScrollViewAndGoesBackToTheForm) {
    GameHarness harness;
    RegisterGameScenes(harness.World());
    harness.World().LoadSceneNow("TermosScene");
    harness.Step();

    engine::GameObject* label = harness.World().Find("txtTermosConteudo");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(),
              TermosTexto::Get(harness.Services().settings));
    EXPECT_NE(label->GetComponentInParent<engine::ScrollView>(), nullptr) << "the text scrolls";

    auto* back = harness.World().Find("btnVoltar")->GetComponent<engine::Button>();
    ASSERT_TRUE(back->Click());
    ASSERT_TRUE(
        harness.RunUntil([&] { return harness.World().CurrentSceneName() == "RegistarScene"; }));
}

}  // namespace
