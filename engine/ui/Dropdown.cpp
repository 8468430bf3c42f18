// Dropdown options and selection.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/TextScale.h"

namespace engine {

// Keeps the selected index inside the option list, or at 0 when the list is empty. SetValue,
// SetValueWithoutNotify and Choose all end in Set, the one place that raises onValueChanged.
void Dropdown::SetOptions(const std::vector<std::string>& texts) {
    options_.clear();
    AddOptions(texts);
    // With option 4 selected and two new texts the selection becomes 1.
    value_ = std::clamp(value_, 0, std::max(0, int(options_.size()) - 1));
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
}

void Dropdown::AddOption(DropdownOption option) {
    options_.push_back(std::move(option));
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
}

std::string Dropdown::CaptionText() const {
    if (value_ < 0 || value_ >= int(options_.size())) return {};
    return options_[size_t(value_)].text;
}

void Dropdown::Set(int index, bool notify) {
    int v = std::clamp(index, 0, std::max(0, int(options_.size()) - 1));
    // Selecting the current index again raises no event.
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

bool Dropdown::Show() {
    if (!IsInteractable()) return false;
    Select();
    expanded_ = true;
    ShowOptionsFrom(value_);
    return true;
}

void Dropdown::ShowOptionsFrom(int option) {
    int count = int(options_.size());
    int room = shownCount_ > 0 ? std::min(shownCount_, count) : 1;
    firstShown_ = std::clamp(option, 0, std::max(0, count - room));
}

void Dropdown::SetShownOptionCount(int rows) {
    shownCount_ = std::max(1, rows);
    ShowOptionsFrom(firstShown_);
}

bool Dropdown::Choose(int index) {
    if (!IsInteractable() || index < 0 || index >= int(options_.size())) return false;
    Select();
    // Closed before SetValue, so listeners find the list already collapsed.
    expanded_ = false;
    SetValue(index);
    return true;
}

void Dropdown::OnDisable() {
    // A dropdown enabled again starts with its list closed.
    expanded_ = false;
    Selectable::OnDisable();
}

int Dropdown::ShownFontSize() const {
    return TextScale::Apply(*this, fontSize);
}

}  // namespace engine
