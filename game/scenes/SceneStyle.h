// The project's look for scene builders: a night sky with the yellow accent, light text fields
// with dark text, rounded panels, sizes readable on the 720×1280 portrait reference. Builders
// make a screen with MakeScreen and stack their widgets in its column, in order.
//
// A screen follows the window's shape: in a portrait window it is the phone's column on the
// 720×1280 reference; in a landscape one it takes the 1280×720 reference (the type at its
// designed size rather than a portrait screen shrunk to the window's height) and the width: a
// screen split into two panes (NextPane) shows them side by side, a single column stands wider
// in the middle, and the way back at the bottom moves up beside the title.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"

namespace agente {

class SceneStyle {
public:
    static constexpr engine::Color kFundo{0.043f, 0.063f, 0.149f};   // #0B1026
    static constexpr engine::Color kPainel{0.082f, 0.110f, 0.239f};  // #151C3D
    static constexpr engine::Color kAcento{1.0f, 0.831f, 0.0f};      // #FFD400
    static constexpr engine::Color kTexto{1, 1, 1};
    static constexpr engine::Color kTextoSuave{0.722f, 0.753f, 0.878f};       // #B8C0E0
    static constexpr engine::Color kCampo{0.949f, 0.957f, 0.980f};            // #F2F4FA
    static constexpr engine::Color kTextoCampo{0.102f, 0.102f, 0.102f};       // #1A1A1A
    static constexpr engine::Color kBotaoSecundario{0.188f, 0.231f, 0.420f};  // #303B6B

    // The width of the portrait reference, which a screen's frame keeps in a portrait window.
    static constexpr float kLarguraRetrato = 720;
    // The frame's width in a landscape window (the landscape reference's).
    static constexpr float kLarguraPaisagem = 1280;

    struct Shape;  // how the screen lays out in each window shape
    struct Screen {
        engine::Canvas* canvas = nullptr;
        engine::GameObject* root = nullptr;    // the frame in the canvas
        engine::GameObject* column = nullptr;  // widgets stack here, top to bottom
        engine::Text* title = nullptr;
        std::shared_ptr<Shape> shape;
    };

    // A screen: the background, a title at the top (when not empty) and a column 600 wide below
    // it (in a portrait window). `scroll` puts the column inside a scroll view (long forms).
    static Screen MakeScreen(engine::World& world, const std::string& title, bool scroll = false);
    // Ends the screen's first pane and starts its second, into which the builder goes on adding
    // (screen.column becomes it): below the first in a portrait window, beside it in a landscape
    // one. Call it once.
    static engine::GameObject* NextPane(Screen& screen);
    // Runs `apply(landscape)` when the screen is built and whenever the window turns, after the
    // screen's own layout for that shape (a builder's pieces that change with it).
    static void OnShape(Screen& screen, std::function<void(bool landscape)> apply);
    // The width of a single column in a landscape window (default 820); 0: the whole frame.
    static void SetLandscapeColumnWidth(Screen& screen, float width);
    // The room left and right of the column (60 by default).
    static void SetColumnMargin(Screen& screen, float margin);

    static engine::Text* AddHeading(engine::GameObject* column, std::string name, std::string text);
    // A plain paragraph in the column (wraps; its height follows its text).
    static engine::Text* AddParagraph(engine::GameObject* column, std::string name,
                                      std::string text, int fontSize = 26);
    // A caption above a field.
    static engine::Text* AddCaption(engine::GameObject* column, std::string text);
    static engine::InputField* AddField(engine::GameObject* column, std::string name,
                                        std::string placeholder, bool password = false);
    static engine::Button* AddPrimaryButton(engine::GameObject* column, std::string name,
                                            std::string label);
    static engine::Button* AddSecondaryButton(engine::GameObject* column, std::string name,
                                              std::string label);
    // A button drawn as an underlined-looking link (accent text, no fill).
    static engine::Button* AddLinkButton(engine::GameObject* column, std::string name,
                                         std::string label);
    static engine::Toggle* AddToggle(engine::GameObject* column, std::string name,
                                     std::string label, bool on = false);
    static engine::Dropdown* AddDropdown(engine::GameObject* column, std::string name,
                                         const std::vector<std::string>& options);
    // Dropdowns side by side across the column in one row, equal widths with a gap between
    // them, named and ordered as `names` (a birth date's day, month and year lists), empty.
    static std::vector<engine::Dropdown*> AddDropdownRow(engine::GameObject* column,
                                                         std::string name,
                                                         const std::vector<std::string>& names);
    // A button fixed at the bottom of the screen, below the column, which gives up the room it
    // takes (a way back under a long scrolling text).
    static engine::Button* AddBottomButton(Screen& screen, std::string name, std::string label);
    // A column of `height` fixed at the bottom of the screen, below the (scrolling) column, which
    // gives up the room it takes: what must stay in sight while a long form scrolls (the
    // feedback line and the form's buttons).
    static engine::GameObject* AddBottomColumn(Screen& screen, std::string name, float height);
    // The one-line feedback under a form (empty at start), scrolled into view when it changes.
    static engine::Text* AddFeedback(engine::GameObject* column, std::string name = "txtFeedback");
    // A horizontal row `height` tall whose children the caller places side by side.
    static engine::RectTransform* AddRow(engine::GameObject* column, std::string name,
                                         float height);
    // A gap in the column.
    static void AddSpace(engine::GameObject* column, float height);
    // Gives a widget of the column a fixed height (a feedback line that holds longer messages).
    static void SetHeight(engine::GameObject& widget, float height);
    // Gives a label of the column a least height: taller when its text needs it (a larger text
    // size, a longer message).
    static void SetMinHeight(engine::GameObject& label, float height);
    // A hidden popup over the whole screen: a dimmed backdrop and a centred rounded panel with a
    // column of its own (returned).
    static engine::GameObject* AddPopup(engine::GameObject* root, std::string name,
                                        engine::GameObject** panelColumn);
    // A small centred line at the bottom of the screen, outside the column (a version, a note).
    static engine::Text* AddFooter(engine::GameObject* root, std::string name, std::string text);
    // The keyboard path of the screen's form: Tab and Shift+Tab along `inputs` in order, Return
    // presses `mainButton`.
    static void AddForm(Screen& screen, const std::vector<engine::InputField*>& inputs,
                        engine::Button* mainButton);
    // A busy line in the column: accent text, centred.
    static engine::Text* AddBusy(engine::GameObject* column, std::string name, std::string text);
};

}  // namespace agente
