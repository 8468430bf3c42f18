// The UI as text, for --dump-ui, the drive script and tests: the current scene's name and its
// widget tree as JSON, and the texts a person can read on screen now.
//
// Each object that carries UI (or has UI below it) is a node: "name", "path", "shown" (active in
// the hierarchy), "active" (its own flag), "rect" (canvas units, y up), "children", and one block
// per widget on it: "label" (text without markup, colour, font size, bold, and "spans" when the
// text has markup), "button", "input" (masked inputs show asterisks, never their text), "toggle",
// "toggleGroup", "dropdown", "slider", "scrollView", "image", "panel". Selectables carry their
// "interactable" flag; a disabled widget component carries "enabled": false. Colours are
// "#RRGGBB", or "#RRGGBBAA" when not opaque.
#pragma once
#include <string>
#include <vector>

namespace engine {

class World;

std::string DumpUiJson(const World& world);

// The texts shown now, markup removed: enabled labels on shown objects, the shown inputs' texts
// (masked ones as asterisks; the placeholder while empty) and the shown dropdowns' captions.
std::vector<std::string> ShownUiTexts(const World& world);

}  // namespace engine
