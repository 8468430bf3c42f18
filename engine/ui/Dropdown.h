// A list of options with one selected (by index). SetValue is code's call; Choose is a person's
// (open the list, pick an option). The caption shows the selected option's text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Picture.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct DropdownOption {
    std::string text;
    std::shared_ptr<const Picture> image;
};

class Dropdown : public Selectable {
public:
    UiEvent<int> onValueChanged;
    // Looks of the caption and the list.
    Color textColor{0.2f, 0.2f, 0.2f, 1};
    int fontSize = 24;
    // fontSize at the run's text size (TextScale).
    int ShownFontSize() const;

    const std::vector<DropdownOption>& Options() const { return options_; }
    // Replaces the options by these texts; the selection is clamped to the new list, silently.
    void SetOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(DropdownOption option);
    // No options; the selection goes back to 0, silently.
    void ClearOptions();

    // The selected index (0 when there are no options).
    int Value() const { return value_; }
    // Selects `index` clamped to the options; onValueChanged when it changed.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    // The selected option's text ("" without options).
    std::string CaptionText() const;

    // --- a person's calls
    // Picks option `index`; false when not interactable or the index is outside the list.
    bool Choose(int index);
    bool IsExpanded() const { return expanded_; }
    // Opens the list with the selected option among the rows shown.
    bool Show();
    void Hide() { expanded_ = false; }
    // The open list shows as many rows as the screen holds, from this one; the wheel moves it.
    int FirstShownOption() const { return firstShown_; }
    void ScrollOptions(int rows) { ShowOptionsFrom(firstShown_ + rows); }
    void ShowOptionsFrom(int option);
    // The rows the open list has room for (the pointer's reach sets it as it lays the list out).
    void SetShownOptionCount(int rows);
    int ShownOptionCount() const { return shownCount_; }

protected:
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    std::vector<DropdownOption> options_;
    int value_ = 0;
    bool expanded_ = false;
    int firstShown_ = 0;
    int shownCount_ = 0;  // 0: not laid out yet
};

}  // namespace engine
