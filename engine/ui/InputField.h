// A text input: its text, plain or masked (password and PIN content types show one asterisk a
// character), character limit, validation by content type, read-only, caret and selection looks,
// and change, end-edit and submit events.
//
// Typing goes through the calls a person's keys make on the focused input (the renderer makes
// them from the window's text and key events; tests and the drive script make them directly):
// Activate, TypeText, Backspace, DeleteForward, MoveCaret, Submit, Cancel, Deactivate. Positions
// count code points.
#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Alignment.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    // Canvas units between the field's edges and its text, across.
    static constexpr float kTextPadding = 14;

    enum class ContentType {
        Standard,
        Password,
        Pin,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress
    };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    bool multiLine = false;  // Return types a line break instead of submitting
    bool richText = true;    // markup in the text is drawn as markup
    char asteriskChar = '*';

    // Looks: the renderer draws the text, or the placeholder while the text is empty.
    std::string placeholder;
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
    Color textColor{0.2f, 0.2f, 0.2f, 1};
    int fontSize = 24;
    // fontSize at the run's text size (TextScale).
    int ShownFontSize() const;
    Alignment alignment = Alignment::MiddleLeft;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    bool customCaretColor = false;  // false: the caret takes textColor
    int caretWidth = 1;
    float caretBlinkRate = 0.85f;
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    // Behaviour when a person focuses and leaves the input.
    bool onFocusSelectAll = true;
    bool shouldActivateOnSelect = true;
    // Cancel (Escape, or the on-screen keyboard dismissed) restores the text from before the edit.
    bool restoreTextOnCancel = true;
    // The on-screen keyboard hides its own text line (phones).
    bool shouldHideMobileInput = false;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    // Sets the text as code does: filtered by the content type, cut to the limit, caret at the
    // end; onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool IsMasked() const;
    // What the input shows, as plain characters: one asteriskChar per character when masked,
    // else the text (markup removed when richText is on).
    std::string DisplayText() const;

    // --- a person's calls
    // Focuses the input and starts editing (select-all or caret at the end); false when it is
    // not interactable.
    bool Activate();
    // Ends editing: onEndEdit with the text. Keeps the focus.
    void Deactivate();
    bool IsEditing() const { return editing_; }
    // Types `utf8` at the caret, replacing the selection, one character at a time through the
    // content type's rule and the limit (onValueChanged for each accepted one). Returns the count
    // accepted; 0 when not editing or read-only.
    int TypeText(std::string_view utf8);
    // Deletes the selection, or the character before (Backspace) or after (DeleteForward) the
    // caret.
    bool Backspace();
    bool DeleteForward();
    // Return: a line break in a multi-line input; otherwise onSubmit and the end of the edit.
    void Submit();
    // Escape: restores the text from before the edit when restoreTextOnCancel, then ends it.
    void Cancel();
    void MoveCaret(int delta, bool extendSelection = false);
    void SetCaretPosition(int position);
    void SelectAll();
    void SetSelection(int anchor, int focus);

    int CaretPosition() const { return caret_; }
    int SelectionAnchor() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    int Length() const;

    // Asks the renderer to lay the shown text out again.
    void ForceLabelUpdate() { ++labelRevision_; }
    int LabelRevision() const { return labelRevision_; }

protected:
    void OnFocus() override;
    void OnBlur() override;

private:
    // Whether `c` may go in at code point `position` of `current`.
    bool Accepts(char32_t c, std::string_view current, int position) const;
    std::string Filter(std::string_view text) const;
    void DeleteSelection();
    void Changed();

    std::string text_;
    std::string textBeforeEdit_;
    int caret_ = 0;
    int anchor_ = 0;
    bool editing_ = false;
    int labelRevision_ = 0;
};

}  // namespace engine
