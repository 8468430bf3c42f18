// Text input editing: validation, limit, caret and selection, events.
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Edits a UTF-8 text through a caret and an anchor, both counted in characters and turned into
// byte offsets only where the string is cut. Activate opens an editing session; TypeText,
// Backspace and DeleteForward work only inside one, and a single-line Submit, Cancel or loss of
// focus ends it through Deactivate. Text set by code and typed text pass the same Accepts rules.
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLetter(char32_t c) {
    // From U+00C0 upwards everything counts as a letter except the multiplication and division
    // signs.
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

std::string_view EmailSymbols() {
    return "!#$%&'*+-/=?^_`{|}~.@";
}

}  // namespace

bool InputField::IsMasked() const {
    return contentType == ContentType::Password || contentType == ContentType::Pin;
}

int InputField::Length() const {
    return int(Utf8::Count(text_));
}

std::string InputField::DisplayText() const {
    // Masking comes first, so markup in a password is hidden like any other character.
    if (IsMasked()) return std::string(Utf8::Count(text_), asteriskChar);
    return richText ? RichText::Strip(text_) : text_;
}

// Judges one character against current, the text without any selection, and position, the
// character index where it would go.
bool InputField::Accepts(char32_t c, std::string_view current, int position) const {
    if (c == '\n') return multiLine;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber: {
            // Nothing may go in front of a leading minus: at position 0 of "-5" a digit is
            // refused.
            if (IsDigit(c)) return !(position == 0 && !current.empty() && current[0] == '-');
            if (c == '-') return position == 0 && (current.empty() || current[0] != '-');
            // One separator at most, point or comma: "1.5" takes no further comma.
            if (contentType == ContentType::DecimalNumber && (c == '.' || c == ','))
                return current.find_first_of(".,") == std::string_view::npos &&
                       !(position == 0 && !current.empty() && current[0] == '-');
            return false;
        }
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c);
        case ContentType::Name:
            return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress:
            if (c == '@') return current.find('@') == std::string_view::npos;
            // The range test comes before the cast to char, which could turn a larger code point
            // into a listed symbol.
            return IsAsciiLetter(c) || IsDigit(c) ||
                   (c < 0x80 && EmailSymbols().find(char(c)) != std::string_view::npos);
    }
    return false;
}

std::string InputField::Filter(std::string_view text) const {
    std::string out;
    int count = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t n = Utf8::Length(text, pos);
        if (characterLimit > 0 && count >= characterLimit) break;
        // Each character is judged against what was kept so far, so an integer field turns "1-2"
        // into "12"; dropped characters do not count towards the limit.
        if (Accepts(Utf8::Decode(text, pos), out, count)) {
            out.append(text.substr(pos, n));
            ++count;
        }
        pos += n;
    }
    return out;
}

void InputField::SetText(std::string_view text) {
    std::string filtered = Filter(text);
    // Compared after filtering, so text that differs only in refused characters raises no event
    // and leaves the caret alone.
    if (filtered == text_) return;
    SetTextWithoutNotify(filtered);
    Changed();
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    text_ = Filter(text);
    caret_ = anchor_ = Length();
    ++labelRevision_;
}

void InputField::Changed() {
    ++labelRevision_;
    std::string copy = text_;  // listeners may change the text while others still read it
    onValueChanged.Invoke(copy);
}

bool InputField::Activate() {
    if (!IsInteractable()) return false;
    if (!IsFocused()) Select();  // may activate already, through OnFocus
    // Checked again because Select may have started the session through OnFocus, or may not have
    // given the focus.
    if (!editing_ && IsFocused()) {
        editing_ = true;
        textBeforeEdit_ = text_;
        if (onFocusSelectAll)
            SelectAll();
        else
            caret_ = anchor_ = Length();
    }
    return editing_;
}

void InputField::Deactivate() {
    if (!editing_) return;
    // Cleared before the event, so a listener that calls Deactivate again returns at once and
    // onEndEdit is raised once per session.
    editing_ = false;
    anchor_ = caret_;
    ++labelRevision_;
    std::string copy = text_;
    onEndEdit.Invoke(copy);
}

void InputField::OnFocus() {
    if (shouldActivateOnSelect) Activate();
}

void InputField::OnBlur() {
    Deactivate();
}

void InputField::DeleteSelection() {
    int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    // In "añb" characters 1 to 2 are bytes 1 to 3, so both bytes of the ñ go.
    size_t a = Utf8::Offset(text_, size_t(from)), b = Utf8::Offset(text_, size_t(to));
    text_.erase(a, b - a);
    caret_ = anchor_ = from;
}

int InputField::TypeText(std::string_view utf8) {
    if (!editing_ || readOnly) return 0;
    int accepted = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t n = Utf8::Length(utf8, pos);
        char32_t c = Utf8::Decode(utf8, pos);
        std::string_view piece = utf8.substr(pos, n);
        pos += n;
        if (c == '\r') continue;  // a CR LF pair is one line break
        int from = std::min(anchor_, caret_);
        // The character is tested on a copy with the selection removed, so a refused one leaves
        // the selection in place.
        std::string rest = text_;
        if (HasSelection()) {
            size_t a = Utf8::Offset(text_, size_t(from));
            size_t b = Utf8::Offset(text_, size_t(std::max(anchor_, caret_)));
            rest.erase(a, b - a);
        }
        if (!Accepts(c, rest, from)) continue;
        bool hadSelection = HasSelection();
        if (hadSelection) DeleteSelection();
        // Tested after the selection is gone, so a full field still lets typed text replace
        // selected characters.
        if (characterLimit > 0 && Length() >= characterLimit) {
            // The removal is reported here, as the loop ends before the usual call.
            if (hadSelection) Changed();
            break;
        }
        text_.insert(Utf8::Offset(text_, size_t(caret_)), piece);
        caret_ = anchor_ = caret_ + 1;
        ++accepted;
        Changed();
    }
    return accepted;
}

bool InputField::Backspace() {
    if (!editing_ || readOnly) return false;
    if (HasSelection()) {
        DeleteSelection();
    } else {
        if (caret_ == 0) return false;
        // Selects the character before the caret, so one routine does both kinds of removal.
        anchor_ = caret_ - 1;
        DeleteSelection();
    }
    Changed();
    return true;
}

bool InputField::DeleteForward() {
    if (!editing_ || readOnly) return false;
    if (HasSelection()) {
        DeleteSelection();
    } else {
        if (caret_ >= Length()) return false;
        // DeleteSelection puts the caret at the lower end, which here is where it already was.
        anchor_ = caret_ + 1;
        DeleteSelection();
    }
    Changed();
    return true;
}

void InputField::Submit() {
    if (!editing_) return;
    if (multiLine) {
        // In a multi-line field the line break goes through the usual typing checks, and neither
        // onSubmit nor onEndEdit is raised.
        TypeText("\n");
        return;
    }
    std::string copy = text_;
    onSubmit.Invoke(copy);
    // Does nothing if an onSubmit listener has already ended the session.
    Deactivate();
}

void InputField::Cancel() {
    if (!editing_) return;
    if (restoreTextOnCancel && text_ != textBeforeEdit_) {
        // Restored before Deactivate, so onEndEdit carries the old text; onValueChanged is raised
        // only when the text differed.
        text_ = textBeforeEdit_;
        caret_ = anchor_ = Length();
        Changed();
    }
    Deactivate();
}

void InputField::MoveCaret(int delta, bool extendSelection) {
    // Moves from the caret, not from the selection's edge: with the caret at 5 and the anchor at
    // 2, a step of -1 gives 4.
    caret_ = std::clamp(caret_ + delta, 0, Length());
    if (!extendSelection) anchor_ = caret_;
    ++labelRevision_;
}

void InputField::SetCaretPosition(int position) {
    SetSelection(position, position);
}

void InputField::SelectAll() {
    SetSelection(0, Length());
}

void InputField::SetSelection(int anchor, int focus) {
    int n = Length();
    // The anchor may lie after the caret; deleting and typing take the smaller and larger of the
    // two.
    anchor_ = std::clamp(anchor, 0, n);
    caret_ = std::clamp(focus, 0, n);
    ++labelRevision_;
}

int InputField::ShownFontSize() const {
    return TextScale::Apply(*this, fontSize);
}

}  // namespace engine
