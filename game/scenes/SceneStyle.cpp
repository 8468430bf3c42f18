// The project's look, applied by scene builders.
#include "game/scenes/SceneStyle.h"

#include <algorithm>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FormNavigation.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/menu/FeedbackEmVista.h"
#include "game/menu/LayoutPorOrientacao.h"

namespace agente {
namespace {

// The width right of a scrolling column where its scroll bar is drawn.
constexpr float kCalhaScroll = 20;

using engine::UiBuilder;

// Sets minimum and preferred height to the same value, so a parent layout has no range to choose
// from. An existing LayoutElement is reused, so a later call replaces the earlier height instead
// of adding a second element. The rect is sized too, for objects that no layout group arranges.
void Height(engine::GameObject& o, float h) {
    auto* e = o.GetComponent<engine::LayoutElement>();
    if (!e) e = o.AddComponent<engine::LayoutElement>();
    e->preferredHeight = h;
    e->minHeight = h;
    engine::RectTransform::Of(o)->SetHeight(h);
}

// At least `h` tall, taller when its label's text needs it.
void MinHeight(engine::GameObject& o, float h) {
    auto* e = o.GetComponent<engine::LayoutElement>();
    if (!e) e = o.AddComponent<engine::LayoutElement>();
    // Clears any preferred height left by an earlier Height call; otherwise that value would still
    // compete with the height the label's text asks for.
    e->preferredHeight = -1;
    e->minHeight = h;
    engine::RectTransform::Of(o)->SetHeight(h);
}

// Shared base of the button styles: builds the widget, then colours it. The background and the
// label are each checked for null, so a button lacking one still gets the rest of the style and
// its fixed height.
engine::Button* StyledButton(engine::GameObject* column, std::string name, std::string label,
                             engine::Color fill, engine::Color text, float height) {
    engine::Button* b = UiBuilder::AddButton(column, std::move(name), std::move(label));
    if (auto* bg = b->GetGameObject().GetComponent<engine::Image>()) bg->color = fill;
    if (auto* t = b->Label()) {
        t->color = text;
        t->fontSize = 30;
        t->bold = true;
    }
    Height(b->GetGameObject(), height);
    return b;
}

}  // namespace

// What MakeScreen and the builder's calls set up, applied again whenever the window turns.
struct SceneStyle::Shape {
    // The pointers here are borrowed, and null means the screen lacks that part. Apply tests each
    // one, so it can run while the screen is still being built.
    engine::CanvasScaler* scaler = nullptr;
    engine::RectTransform* frame = nullptr;
    engine::RectTransform* title = nullptr;
    // The column's outermost holder under the frame: the scroll view, or the column itself.
    engine::RectTransform* holder = nullptr;
    bool scroll = false;
    // The layout of the first column once it holds two panes.
    engine::VerticalLayout* panes = nullptr;
    // Width of a single column in landscape. Zero or less turns the narrowing off and leaves only
    // sideMargin.
    float landscapeWidth = 820;
    float sideMargin = 60;
    // Besides being placed by Apply, its presence changes the title's side insets and the space
    // kept under the column.
    engine::RectTransform* bottomButton = nullptr;
    engine::RectTransform* bottomColumn = nullptr;
    engine::VerticalLayout* bottomLayout = nullptr;
    // Used in portrait only; in landscape the row takes kBottomRowHeight instead.
    float bottomColumnHeight = 0;
    std::vector<std::function<void(bool)>> extra;

    // A landscape window's bottom column: its widgets side by side across the width.
    static constexpr float kBottomRowHeight = 100;

    // Recomputes every position from the stored fields and not from the current layout, so
    // repeated calls and turns back and forth do not accumulate. Any setter that changes a field
    // has to call this for the change to show before the next turn.
    void Apply(bool landscape) {
        if (scaler)
            scaler->referenceResolution =
                landscape ? engine::Vector2f{1280, 720} : engine::Vector2f{720, 1280};
        // The frame's anchors meet at the middle horizontally and span the canvas vertically, so x
        // is its real width and a y of 0 means full canvas height.
        if (frame) frame->sizeDelta = {landscape ? kLarguraPaisagem : kLarguraRetrato, 0};
        if (title) {
            // Beside the way back, when it stands at the top.
            float side = landscape && bottomButton ? 290 : 40;
            title->StretchTop(landscape ? 84 : 110, side, side);
            title->anchoredPosition = {0, landscape ? -14.0f : -50.0f};
        }
        // Clears the title: in portrait it ends at 50 + 110 = 160 and the column starts at 190; in
        // landscape it ends at 14 + 84 = 98 and the column starts at 112.
        float top = title ? (landscape ? 112 : 190) : (landscape ? 40 : 80);
        float bottom = landscape ? 24 : 40;
        // In portrait this is the button's offset, its height and a gap, 156 in all. In landscape
        // the button moves to the top, so little is kept below.
        if (bottomButton) bottom = landscape ? 30 : 40 + 86 + 30;
        // Runs after the button's case, so a bottom column decides the space when a screen has
        // both. With a height of 200, portrait keeps 30 + 200 + 20 = 250; landscape keeps 24 + 100
        // + 16 = 140.
        if (bottomColumn)
            bottom = landscape ? 24 + kBottomRowHeight + 16 : 30 + bottomColumnHeight + 20;
        float width = landscape ? kLarguraPaisagem : kLarguraRetrato;
        float side = sideMargin;
        // Centres a single column. In a frame 1280 wide, a width of 820 gives sides of 230; a
        // width of 1300 would give -10, so the maximum falls back to sideMargin. Two panes skip
        // this and use the full width between the margins.
        if (landscape && !panes && landscapeWidth > 0)
            side = std::max(sideMargin, (width - landscapeWidth) / 2);
        // A scroll view reaches 20 further right to make room for its bar, and MakeScreen pulls
        // the content back by the same 20. Both must use kCalhaScroll, or the text would no longer
        // sit evenly between the margins.
        if (holder) holder->Stretch(side, bottom, side - (scroll ? kCalhaScroll : 0), top);
        if (panes) {
            panes->columns = landscape ? 2 : 1;
            panes->spacing = landscape ? 48 : 18;
        }
        if (bottomButton) {
            // Pinned by its top left corner, it spans 18 to 96 from the top, ending above the 112
            // where a titled column starts.
            if (landscape)
                bottomButton->Place({0, 1}, {40, -18}, {230, 78}, {0, 1});
            else
                bottomButton->Place({0.5f, 0}, {0, 40}, {600, 86}, {0.5f, 0});
        }
        if (bottomColumn) {
            if (landscape)
                bottomColumn->Place({0.5f, 0}, {0, 24}, {width - 2 * 60, kBottomRowHeight},
                                    {0.5f, 0});
            else
                bottomColumn->Place({0.5f, 0}, {0, 30}, {600, bottomColumnHeight}, {0.5f, 0});
            if (bottomLayout) {
                // One column per laid-out child puts the widgets on a single row. They are counted
                // on each call, so those added after AddBottomColumn are included at the next
                // turn; the minimum of 1 covers an empty column.
                bottomLayout->columns =
                    landscape ? std::max<int>(1, int(engine::LayoutRebuilder::LayoutChildren(
                                                         bottomColumn->GetGameObject())
                                                         .size()))
                              : 1;
                bottomLayout->spacing = landscape ? 24 : 14;
            }
        }
        // Runs last, in the order registered, so a builder's own adjustments override the standard
        // placement.
        for (auto& f : extra) f(landscape);
    }
};

// Builds canvas, background, frame, optional title and column, in that order, recording in the
// Shape what must move when the window turns. Builders then add widgets to the column, or to root
// for parts that must not scroll. An empty title creates no label and lets the column start
// higher.
SceneStyle::Screen SceneStyle::MakeScreen(engine::World& world, const std::string& title,
                                          bool scroll) {
    Screen s;
    s.shape = std::make_shared<Shape>();
    Shape& shape = *s.shape;
    s.canvas = UiBuilder::AddCanvas(world, "Canvas");
    engine::GameObject* canvas = &s.canvas->GetGameObject();
    // The canvas fits its reference inside the window whatever its size, and the widgets live in
    // a frame as wide as the reference, centred, as tall as the canvas. At the reference size the
    // frame is the whole canvas.
    shape.scaler = canvas->GetComponent<engine::CanvasScaler>();
    if (shape.scaler) shape.scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    UiBuilder::AddPanel(canvas, "Fundo", kFundo);
    engine::RectTransform* frame = UiBuilder::AddRect(canvas, "Retrato");
    frame->anchorMin = {0.5f, 0};
    frame->anchorMax = {0.5f, 1};
    frame->sizeDelta = {kLarguraRetrato, 0};
    frame->anchoredPosition = {0, 0};
    shape.frame = frame;
    // Root is the frame and not the canvas, so widgets placed on it stay within the centred width
    // while the background fills the whole window.
    s.root = &frame->GetGameObject();
    if (!title.empty()) {
        s.title = UiBuilder::AddLabel(s.root, "txtTitulo", title, 44, kAcento);
        s.title->bold = true;
        // A long title at a large text size is shown smaller rather than over the column.
        s.title->bestFitMinSize = 28;
        s.title->alignment = engine::Alignment::MiddleCenter;
        shape.title = engine::RectTransform::Of(s.title->GetGameObject());
    }
    shape.scroll = scroll;
    if (scroll) {
        engine::ScrollView* view = UiBuilder::AddScrollView(s.root, "Scroll");
        // The scroll bar runs in a gutter of its own right of the column, over no text or field.
        engine::RectTransform* content = view->content.Get();
        content->SetOffsetMax({-kCalhaScroll, content->OffsetMax().y});
        s.column = &content->GetGameObject();
        shape.holder = engine::RectTransform::Of(view->GetGameObject());
    } else {
        engine::RectTransform* col = UiBuilder::AddRect(s.root, "Coluna");
        s.column = &col->GetGameObject();
        shape.holder = col;
    }
    // The scroll view's content may already carry a layout, so it is looked up before one is
    // added; two layouts on one object would both arrange the same children.
    auto* layout = s.column->GetComponent<engine::VerticalLayout>();
    if (!layout) layout = s.column->AddComponent<engine::VerticalLayout>();
    layout->spacing = 18;
    layout->controlChildHeight = true;
    shape.Apply(false);
    // The window's shape, now and whenever it turns.
    auto* orientacao = canvas->AddComponent<LayoutPorOrientacao>();
    // The callback shares ownership of the Shape, so it outlives the Screen the builder holds.
    // Bottom parts, panes and callbacks added later through screen.shape reach this same object.
    std::shared_ptr<Shape> kept = s.shape;
    orientacao->aplicar = [kept](bool paisagem) { kept->Apply(paisagem); };
    return s;
}

// Splits the column on the first call and moves screen.column to the second pane, where later
// widgets belong. Further calls return the current column, so there are two panes at most. A
// pointer to the old column kept by the caller now refers to the holder of both panes.
engine::GameObject* SceneStyle::NextPane(Screen& screen) {
    engine::GameObject* column = screen.column;
    Shape& shape = *screen.shape;
    if (shape.panes) return column;
    // The column's widgets so far become the first pane; the column holds the two panes.
    std::vector<engine::GameObject*> widgets = column->Children();
    auto pane = [&](const char* name) {
        engine::RectTransform* r = UiBuilder::AddRect(column, name);
        auto* l = r->GetGameObject().AddComponent<engine::VerticalLayout>();
        l->spacing = 18;
        l->controlChildHeight = true;
        return &r->GetGameObject();
    };
    engine::GameObject* first = pane("Painel1");
    for (engine::GameObject* w : widgets) w->SetParent(first);
    engine::GameObject* second = pane("Painel2");
    // Refers to the outer column, whose children are now the two panes. The next Apply with
    // landscape true sets them side by side.
    shape.panes = column->GetComponent<engine::VerticalLayout>();
    screen.column = second;
    return second;
}

// Calls the function at once with the portrait shape, then after every later Apply, including
// those made by other setters here. It should therefore set absolute values and not add to current
// ones.
void SceneStyle::OnShape(Screen& screen, std::function<void(bool landscape)> apply) {
    apply(false);
    screen.shape->extra.push_back(std::move(apply));
}

// Has no effect on a screen with two panes. The screen is laid out again as portrait, the shape
// builders work in; the canvas's orientation component supplies the real one.
void SceneStyle::SetLandscapeColumnWidth(Screen& screen, float width) {
    screen.shape->landscapeWidth = width;
    screen.shape->Apply(false);
}

// Applies to both shapes; for a single landscape column it is the smallest side inset, not the
// exact one.
void SceneStyle::SetColumnMargin(Screen& screen, float margin) {
    screen.shape->sideMargin = margin;
    screen.shape->Apply(false);
}

engine::Text* SceneStyle::AddHeading(engine::GameObject* column, std::string name,
                                     std::string text) {
    engine::Text* t = UiBuilder::AddLabel(column, std::move(name), std::move(text), 34, kAcento);
    t->bold = true;
    return t;
}

engine::Text* SceneStyle::AddParagraph(engine::GameObject* column, std::string name,
                                       std::string text, int fontSize) {
    engine::Text* t =
        UiBuilder::AddLabel(column, std::move(name), std::move(text), fontSize, kTexto);
    t->wrap = true;
    return t;
}

// Every caption gets the same object name, so a lookup by name cannot tell two of them apart.
engine::Text* SceneStyle::AddCaption(engine::GameObject* column, std::string text) {
    return UiBuilder::AddLabel(column, "Rotulo", std::move(text), 24, kTextoSuave);
}

engine::InputField* SceneStyle::AddField(engine::GameObject* column, std::string name,
                                         std::string placeholder, bool password) {
    engine::InputField* f =
        UiBuilder::AddInput(column, std::move(name), std::move(placeholder),
                            password ? engine::InputField::ContentType::Password
                                     : engine::InputField::ContentType::Standard);
    if (auto* bg = f->GetGameObject().GetComponent<engine::Image>()) bg->color = kCampo;
    f->textColor = kTextoCampo;
    f->fontSize = 28;
    Height(f->GetGameObject(), 84);
    return f;
}

engine::Button* SceneStyle::AddPrimaryButton(engine::GameObject* column, std::string name,
                                             std::string label) {
    return StyledButton(column, std::move(name), std::move(label), kAcento, kFundo, 96);
}

engine::Button* SceneStyle::AddSecondaryButton(engine::GameObject* column, std::string name,
                                               std::string label) {
    return StyledButton(column, std::move(name), std::move(label), kBotaoSecundario, kTexto, 86);
}

// Starts from the common button style, then undoes its bold and size 30. The clear fill hides the
// background without removing it.
engine::Button* SceneStyle::AddLinkButton(engine::GameObject* column, std::string name,
                                          std::string label) {
    engine::Button* b = StyledButton(column, std::move(name), std::move(label),
                                     engine::Color::Clear(), kAcento, 64);
    if (auto* t = b->Label()) {
        t->bold = false;
        t->fontSize = 26;
    }
    return b;
}

engine::Toggle* SceneStyle::AddToggle(engine::GameObject* column, std::string name,
                                      std::string label, bool on) {
    engine::Toggle* t = UiBuilder::AddToggle(column, std::move(name), std::move(label), on);
    // As tall as its label needs, at least 64: a long label at a large text size takes two lines
    // beside its box, centred on it.
    engine::GameObject& o = t->GetGameObject();
    MinHeight(o, 64);
    auto* layout = o.AddComponent<engine::VerticalLayout>();
    // The left padding of 60 keeps the label off the box; the 8 above and below add to the height
    // when the text runs to two lines.
    layout->padding = {60, 0, 8, 8};
    layout->childAlignment = engine::Alignment::MiddleLeft;
    layout->controlChildHeight = true;
    for (auto* child : o.Children())
        if (auto* text = child->GetComponent<engine::Text>()) text->color = kTexto;
    return t;
}

engine::Dropdown* SceneStyle::AddDropdown(engine::GameObject* column, std::string name,
                                          const std::vector<std::string>& options) {
    engine::Dropdown* d = UiBuilder::AddDropdown(column, std::move(name), options);
    Height(d->GetGameObject(), 80);
    return d;
}

// Returns the dropdowns in the order of names, with no options yet; the caller fills them. An
// empty list gives an empty row and never reaches the division by count.
std::vector<engine::Dropdown*> SceneStyle::AddDropdownRow(engine::GameObject* column,
                                                          std::string name,
                                                          const std::vector<std::string>& names) {
    constexpr float kGap = 16;
    engine::RectTransform* row = AddRow(column, std::move(name), 80);
    std::vector<engine::Dropdown*> out;
    const float count = float(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        engine::Dropdown* d = AddDropdown(&row->GetGameObject(), names[i], {});
        d->fontSize = 28;
        engine::RectTransform* r = engine::RectTransform::Of(d->GetGameObject());
        // Each dropdown takes an equal share: with three names the second spans 1/3 to 2/3.
        // Offsets are measured from the anchors, so they are set afterwards; 8 off each inner edge
        // makes the gap of 16, while the outer edges stay flush with the row.
        r->anchorMin = {float(i) / count, 0};
        r->anchorMax = {float(i + 1) / count, 1};
        r->SetOffsetMin({i == 0 ? 0 : kGap / 2, 0});
        r->SetOffsetMax({i + 1 == names.size() ? 0 : -kGap / 2, 0});
        out.push_back(d);
    }
    return out;
}

// Attached to root so it stays put while the column scrolls. Apply places it and replaces the
// height given by the style. The Shape tracks one such button, so a second call leaves the first
// where it was.
engine::Button* SceneStyle::AddBottomButton(Screen& screen, std::string name, std::string label) {
    engine::Button* b = AddSecondaryButton(screen.root, std::move(name), std::move(label));
    screen.shape->bottomButton = engine::RectTransform::Of(b->GetGameObject());
    screen.shape->Apply(false);
    return b;
}

// The height is the portrait one and must cover the widgets and the 14 between them: two secondary
// buttons need 86 + 14 + 86 = 186. Widgets go into the returned object.
engine::GameObject* SceneStyle::AddBottomColumn(Screen& screen, std::string name, float height) {
    engine::RectTransform* col = UiBuilder::AddRect(screen.root, std::move(name));
    auto* layout = col->GetGameObject().AddComponent<engine::VerticalLayout>();
    layout->spacing = 14;
    layout->controlChildHeight = true;
    screen.shape->bottomColumn = col;
    screen.shape->bottomLayout = layout;
    screen.shape->bottomColumnHeight = height;
    screen.shape->Apply(false);
    return &col->GetGameObject();
}

engine::Text* SceneStyle::AddFeedback(engine::GameObject* column, std::string name) {
    engine::Text* t = UiBuilder::AddLabel(column, std::move(name), "", 26, kTexto);
    t->alignment = engine::Alignment::MiddleCenter;
    MinHeight(t->GetGameObject(), 70);
    t->GetGameObject().AddComponent<FeedbackEmVista>();
    return t;
}

// The row has no layout of its own, so its children must position themselves with anchors, as
// AddDropdownRow does.
engine::RectTransform* SceneStyle::AddRow(engine::GameObject* column, std::string name,
                                          float height) {
    engine::RectTransform* r = UiBuilder::AddRect(column, std::move(name));
    Height(r->GetGameObject(), height);
    return r;
}

// The column's spacing still applies on both sides: a space of 20 in a column spaced by 18 parts
// its neighbours by 56.
void SceneStyle::AddSpace(engine::GameObject* column, float height) {
    AddRow(column, "Espaco", height);
}

void SceneStyle::SetHeight(engine::GameObject& widget, float height) {
    Height(widget, height);
}

void SceneStyle::SetMinHeight(engine::GameObject& label, float height) {
    MinHeight(label, height);
}

// Returns the popup hidden, so the caller must activate it to show it. Widgets belong in the panel
// handed back through panelColumn, which may be null when the caller does not need it.
engine::GameObject* SceneStyle::AddPopup(engine::GameObject* root, std::string name,
                                         engine::GameObject** panelColumn) {
    // The backdrop dims the whole window, beyond the portrait frame.
    engine::GameObject* top = root;
    while (top->Parent()) top = top->Parent();
    engine::RectTransform* popup = UiBuilder::AddRect(top, std::move(name));
    popup->Stretch();
    engine::GameObject* p = &popup->GetGameObject();
    UiBuilder::AddPanel(p, "Fundo", engine::Color{0, 0, 0, 0.7f});
    // The panel is as tall as what it holds: its column stacks the widgets inside a margin and
    // the panel takes the column's height.
    engine::RectTransform* box = UiBuilder::AddRect(p, "Painel");
    // The width of 620 stays, leaving 560 for widgets inside the padding; the height of 200 is a
    // starting value that the size fitter replaces.
    box->Place({0.5f, 0.5f}, {0, 0}, {620, 200});
    engine::GameObject* b = &box->GetGameObject();
    // The panel's background is a sibling of the widgets, so it must be left out of the layout or
    // it would be stacked as the first of them.
    UiBuilder::AddPanel(b, "FundoPainel", kPainel)
        ->GetGameObject()
        .AddComponent<engine::LayoutElement>()
        ->ignoreLayout = true;
    auto* layout = b->AddComponent<engine::VerticalLayout>();
    layout->padding = {30, 30, 30, 30};
    layout->spacing = 16;
    layout->controlChildHeight = true;
    b->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    if (panelColumn) *panelColumn = b;
    p->SetActive(false);
    return p;
}

// Placed once, 30 above the bottom of root, and not recorded in the Shape, so turning the window
// does not reposition it.
engine::Text* SceneStyle::AddFooter(engine::GameObject* root, std::string name, std::string text) {
    engine::Text* t = UiBuilder::AddLabel(root, std::move(name), std::move(text), 22, kTextoSuave);
    t->alignment = engine::Alignment::MiddleCenter;
    engine::RectTransform::Of(t->GetGameObject())->Place({0.5f, 0}, {0, 30}, {600, 40}, {0.5f, 0});
    return t;
}

engine::Text* SceneStyle::AddBusy(engine::GameObject* column, std::string name, std::string text) {
    engine::Text* t = UiBuilder::AddLabel(column, std::move(name), std::move(text), 30, kAcento);
    t->alignment = engine::Alignment::MiddleCenter;
    MinHeight(t->GetGameObject(), 80);
    return t;
}

// Fields are stored in the order given, so pass them as the user should move through them. Each
// call adds another navigation component to root, so call it once per screen.
void SceneStyle::AddForm(Screen& screen, const std::vector<engine::InputField*>& inputs,
                         engine::Button* mainButton) {
    auto* form = screen.root->AddComponent<engine::FormNavigation>();
    for (engine::InputField* input : inputs) form->fields.emplace_back(input);
    form->mainButton = mainButton;
}

}  // namespace agente
