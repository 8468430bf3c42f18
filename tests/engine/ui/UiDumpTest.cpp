// The widget tree as JSON and the texts shown, on a small login-like screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDump.h"

using namespace engine;
using nlohmann::json;

namespace {

// The node at `path` in the dump, or null.
const json* FindNode(const json& nodes, const std::string& path) {
    // Depth first: a node is compared before its children, and the first match ends the search.
    // Paths run in full from the root, as in Canvas/btnLogin/Text, so `path` goes down unchanged.
    // The result points into the json passed in, which has to outlive it. Each node visited needs
    // the keys "path" and "children", since operator[] on a const json must not be given a missing
    // key.
    for (const auto& n : nodes) {
        if (n["path"] == path) return &n;
        if (const json* found = FindNode(n["children"], path)) return found;
    }
    return nullptr;
}

class UiDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene("LoginScene", [this](World& w) {
            GameObject* canvas = &UiBuilder::AddCanvas(w, "Canvas")->GetGameObject();
            email = UiBuilder::AddInput(canvas, "inputEmail", "Email");
            email->SetText("agente@orbital.pt");
            password = UiBuilder::AddInput(canvas, "inputPassword", "Password",
                                           InputField::ContentType::Password);
            // Nine characters, so the dump has to show nine asterisks.
            password->SetText("segredo42");
            feedback = UiBuilder::AddLabel(canvas, "txtFeedback",
                                           "Erro: <color=#FF0000>Email inválido.</color>");
            Button* login = UiBuilder::AddButton(canvas, "btnLogin", "<b>Entrar</b>");
            login->interactable = false;
            UiBuilder::AddToggle(canvas, "toggleRememberMe", "Lembrar", true);
            UiBuilder::AddDropdown(canvas, "dropdownSexo", {"Masculino", "Feminino"})->SetValue(1);
            UiBuilder::AddSlider(canvas, "sliderPontos", 0, 1, 0.25f);
            Text* hidden = UiBuilder::AddLabel(canvas, "txtEscondido", "não se vê");
            hidden->GetGameObject().SetActive(false);
            w.CreateObject("LoginManager");  // no UI: left out of the dump
        });
        // The load runs the builder registered above, which fills email, password and feedback;
        // before it they are null.
        world.LoadSceneNow("LoginScene");
    }

    World world;
    InputField* email = nullptr;
    InputField* password = nullptr;
    Text* feedback = nullptr;
};

TEST_F(UiDumpTest, DumpsTheSceneAndItsWidgets) {
    std::string text = DumpUiJson(world);
    EXPECT_EQ(text.find("segredo42"), std::string::npos);  // never the masked text
    json dump = json::parse(text);
    EXPECT_EQ(dump["scene"], "LoginScene");
    ASSERT_EQ(dump["objects"].size(), 1u);  // the controller without UI is not there
    const json& nodes = dump["objects"];

    const json* pw = FindNode(nodes, "Canvas/inputPassword");
    ASSERT_TRUE(pw);
    EXPECT_EQ((*pw)["input"]["text"], "*********");
    EXPECT_EQ((*pw)["input"]["masked"], true);
    EXPECT_EQ((*FindNode(nodes, "Canvas/inputEmail"))["input"]["text"], "agente@orbital.pt");

    const json* fb = FindNode(nodes, "Canvas/txtFeedback");
    ASSERT_TRUE(fb);
    // The text comes without its tags and the label's own colour stays white; red belongs to the
    // second span alone, the first being "Erro: ".
    EXPECT_EQ((*fb)["label"]["text"], "Erro: Email inválido.");
    EXPECT_EQ((*fb)["label"]["color"], "#FFFFFF");
    ASSERT_EQ((*fb)["label"]["spans"].size(), 2u);
    EXPECT_EQ((*fb)["label"]["spans"][1]["text"], "Email inválido.");
    EXPECT_EQ((*fb)["label"]["spans"][1]["color"], "#FF0000");

    const json* login = FindNode(nodes, "Canvas/btnLogin");
    ASSERT_TRUE(login);
    EXPECT_EQ((*login)["button"]["interactable"], false);
    EXPECT_EQ((*login)["button"]["text"], "Entrar");
    EXPECT_EQ((*FindNode(nodes, "Canvas/btnLogin/Text"))["label"]["spans"][0]["bold"], true);

    EXPECT_EQ((*FindNode(nodes, "Canvas/toggleRememberMe"))["toggle"]["isOn"], true);
    const json* sexo = FindNode(nodes, "Canvas/dropdownSexo");
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Two plain strings in braces make a json array, not an object.
    EXPECT_EQ((*sexo)["dropdown"]["options"], (json{"Masculino", "Feminino"}));
    EXPECT_EQ((*sexo)["dropdown"]["value"], 1);
    EXPECT_EQ((*sexo)["dropdown"]["text"], "Feminino");
    EXPECT_FLOAT_EQ((*FindNode(nodes, "Canvas/sliderPontos"))["slider"]["value"].get<float>(),
                    0.25f);

    const json* hidden = FindNode(nodes, "Canvas/txtEscondido");
    ASSERT_TRUE(hidden);
    // A hidden object stays in the dump, marked as not shown, whereas ShownUiTexts drops its text
    // altogether.
    EXPECT_EQ((*hidden)["shown"], false);
    EXPECT_EQ((*hidden)["label"]["text"], "não se vê");
}

TEST_F(UiDumpTest, ShownTextsLeaveOutHiddenOnesAndMaskPasswords) {
    auto texts = ShownUiTexts(world);
    // Holds `texts` by reference, so after the list is assigned again below the same lambda
    // searches the new one.
    auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("Erro: Email inválido."));
    EXPECT_TRUE(has("Entrar"));
    EXPECT_TRUE(has("*********"));
    EXPECT_TRUE(has("Feminino"));
    EXPECT_FALSE(has("não se vê"));
    EXPECT_FALSE(has("segredo42"));
    // Whole entries are compared, so "Erro: Email inválido." does not count as a match; only the
    // input's placeholder would.
    EXPECT_FALSE(has("Email"));
    email->SetText("");
    texts = ShownUiTexts(world);
    EXPECT_TRUE(has("Email"));  // the placeholder shows while the input is empty
}

TEST_F(UiDumpTest, TextThatIsNotUtf8DoesNotBreakTheDump) {
    // The byte 0xFF occurs nowhere in valid UTF-8, and nlohmann's dump() throws on such text under
    // its default error handler. The space after \xff matters too: a hex digit there would be read
    // as part of the escape.
    feedback->SetText("bad \xff byte");
    json dump = json::parse(DumpUiJson(world));
    EXPECT_EQ(dump["scene"], "LoginScene");
}

}  // namespace
