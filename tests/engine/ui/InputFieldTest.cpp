// Text inputs: typing through a person's calls, validation, limit, masking, selection, events.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;
using Type = InputField::ContentType;

namespace {

// Exercises one text input the way a person would use it: focus it, type, move the caret, delete,
// then submit, cancel or leave. The fixture builds the input on a canvas in its own world and
// collects the texts its three events report, so tests compare both the text and the sequence of
// reports. Typing counts only between Activate and the end of editing, which is why options are
// switched while the input is not focused. A separate table-driven suite checks which typed
// characters each content type lets through.
class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* canvas = &UiBuilder::AddCanvas(world, "Canvas")->GetGameObject();
        input = UiBuilder::AddInput(canvas, "inputEmail");
        input->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        input->onEndEdit.AddListener([this](const std::string& t) { endEdits.push_back(t); });
        input->onSubmit.AddListener([this](const std::string& t) { submits.push_back(t); });
    }

    // Before the world: the focused input's blur reports to them as the world goes.
    std::vector<std::string> changes, endEdits, submits;
    World world;
    InputField* input = nullptr;
};

TEST_F(InputFieldTest, TypingInsertsAtTheCaretAndReportsEachCharacter) {
    ASSERT_TRUE(input->Activate());
    // TypeText returns how many characters were accepted, not how many bytes were passed.
    EXPECT_EQ(input->TypeText("ab"), 2);
    input->MoveCaret(-1);
    input->TypeText("ç");  // one character of two bytes
    EXPECT_EQ(input->GetText(), "açb");
    // The caret counts characters: "aç" before it is 2, though it takes three bytes. Backspace
    // then removes the whole "ç" and DeleteForward the "b" after the caret.
    EXPECT_EQ(input->CaretPosition(), 2);
    EXPECT_TRUE(input->Backspace());
    EXPECT_TRUE(input->DeleteForward());
    EXPECT_EQ(input->GetText(), "a");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "açb", "ab", "a"}));
    // Submit raises both onSubmit and onEndEdit with the final text and ends the editing.
    input->Submit();
    EXPECT_EQ(submits, (std::vector<std::string>{"a"}));
    EXPECT_EQ(endEdits, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(input->IsEditing());
    EXPECT_EQ(input->TypeText("x"), 0);  // not editing any more
}

TEST_F(InputFieldTest, FocusSelectsAllSoTypingReplacesTheText) {
    input->SetText("old@mail.pt");
    input->Activate();
    EXPECT_TRUE(input->HasSelection());
    input->TypeText("n");
    EXPECT_EQ(input->GetText(), "n");

    input->Deactivate();
    input->onFocusSelectAll = false;
    input->Activate();
    input->TypeText("o");
    // Without the selection the caret starts at the end of the text, so "o" follows "n".
    EXPECT_EQ(input->GetText(), "no");
}

TEST_F(InputFieldTest, LimitReadOnlyAndNotInteractable) {
    input->characterLimit = 3;
    input->Activate();
    EXPECT_EQ(input->TypeText("abcdef"), 3);
    EXPECT_EQ(input->GetText(), "abc");
    input->SetText("wxyz");  // code's text is cut to the limit too
    EXPECT_EQ(input->GetText(), "wxy");
    input->Deactivate();

    input->readOnly = true;
    input->Activate();
    // Focus has selected all of "wxy", so a typed letter would replace it and fit the limit; the
    // refusal comes from readOnly alone.
    EXPECT_EQ(input->TypeText("q"), 0);
    EXPECT_FALSE(input->Backspace());
    input->Deactivate();

    input->interactable = false;
    EXPECT_FALSE(input->Activate());
}

TEST_F(InputFieldTest, CancelRestoresTheTextUnlessAskedToKeepIt) {
    input->SetText("keep");
    input->Activate();
    input->TypeText("lost");
    input->Cancel();
    EXPECT_EQ(input->GetText(), "keep");
    // The text is restored before onEndEdit is raised, so listeners get "keep" and never "lost".
    EXPECT_EQ(endEdits, (std::vector<std::string>{"keep"}));

    input->restoreTextOnCancel = false;
    input->Activate();
    input->TypeText("new");
    input->Cancel();
    EXPECT_EQ(input->GetText(), "new");
}

TEST_F(InputFieldTest, MultiLineReturnTypesALineBreak) {
    input->Activate();
    input->TypeText("a\nb");  // a single-line input drops the break
    EXPECT_EQ(input->GetText(), "ab");
    input->Deactivate();
    input->multiLine = true;
    input->Activate();
    input->TypeText("x");
    // In a multi-line input Submit inserts a line break and editing goes on, so onSubmit stays
    // silent. The "\r\n" typed next also becomes a single "\n".
    input->Submit();
    input->TypeText("y\r\nz");
    EXPECT_EQ(input->GetText(), "x\ny\nz");
    EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, MaskedContentShowsAsterisks) {
    input->contentType = Type::Password;
    input->SetText("s3gr€do");
    EXPECT_TRUE(input->IsMasked());
    // One asterisk for each character: the text has 7 characters in 9 bytes, as "€" takes three.
    // Masking changes what is displayed, not the stored text.
    EXPECT_EQ(input->DisplayText(), "*******");
    input->asteriskChar = '#';
    EXPECT_EQ(input->DisplayText(), "#######");
    input->contentType = Type::Standard;  // the eye toggle shows it
    EXPECT_EQ(input->DisplayText(), "s3gr€do");
    input->SetText("<b>x</b>");
    // With rich text on, tags are left out of the display; switched off, they show as typed.
    EXPECT_EQ(input->DisplayText(), "x");
    input->richText = false;
    EXPECT_EQ(input->DisplayText(), "<b>x</b>");
}

// What is typed in one go, and what must be left of it for that content type.
struct ValidationCase {
    Type type;
    const char* typed;
    const char* kept;
};

class InputValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(InputValidation, TypedCharactersFollowTheContentType) {
    World world;
    auto* canvas = &UiBuilder::AddCanvas(world, "Canvas")->GetGameObject();
    InputField* in = UiBuilder::AddInput(canvas, "in", "", GetParam().type);
    in->Activate();
    in->TypeText(GetParam().typed);
    EXPECT_EQ(in->GetText(), GetParam().kept) << GetParam().typed;
}

// Refused characters are skipped and typing goes on after them. A minus counts only at the start,
// so "5-" keeps "5". A decimal takes one separator, comma or dot, whichever comes first: "-1,5.2x"
// loses the dot and the x. Alphanumeric refuses "é" where Name accepts it; Name drops the 3 but
// keeps the space before it. An address keeps its first "@" only. Standard text drops the tab,
// which leaves the two spaces around it side by side.
INSTANTIATE_TEST_SUITE_P(
    Table, InputValidation,
    ::testing::Values(ValidationCase{Type::IntegerNumber, "-12a3-4", "-1234"},
                      ValidationCase{Type::IntegerNumber, "5-", "5"},
                      ValidationCase{Type::DecimalNumber, "-1,5.2x", "-1,52"},
                      ValidationCase{Type::DecimalNumber, "2.5", "2.5"},
                      ValidationCase{Type::Pin, "12ab34", "1234"},
                      ValidationCase{Type::Alphanumeric, "ab c_1é", "abc1"},
                      ValidationCase{Type::Name, "Zé Maria-O'Neil 3", "Zé Maria-O'Neil "},
                      ValidationCase{Type::EmailAddress, "a b@c@d.pt", "ab@cd.pt"},
                      ValidationCase{Type::Standard, "tudo <b> \t vale", "tudo <b>  vale"}));

}  // namespace
