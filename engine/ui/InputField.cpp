/*
 * Edits one UTF-8 string from pasted-in values and keyboard events, and mirrors it on the text
 * component. SetText and typed text both pass through Filter, then store the result and fire
 * onValueChanged only if it differs. Activation and deactivation flip `focused_`, which gates
 * Update and selects what Show draws, and they tell the UI service who holds focus.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

// `current` is kept as it is, even when over the limit; only `typed` is tested. DigitsOnly with
// limit 3, "12" plus "a34": the a is skipped, 3 fits, 4 stops the loop, giving "123".
std::string InputField::Filter(const std::string& current, const std::string& typed, ContentType type,
                               int limit) {
    std::u32string out = text::DecodeUtf8(current);
    for (char32_t c : text::DecodeUtf8(typed)) {
        if (limit > 0 && int(out.size()) >= limit) break;
        if (c == U'\n' || c == U'\r' || c == U'\t') continue;
        if (type == ContentType::DigitsOnly && !(c >= U'0' && c <= U'9')) continue;
        if (type == ContentType::IntegerNumber && !(c >= U'0' && c <= U'9') && !(c == U'-' && out.empty()))
            continue;
        out.push_back(c);
    }
    return text::EncodeUtf8(out);
}

void InputField::SetText(std::string value) {
    std::string filtered = Filter({}, value, contentType, characterLimit);
    if (filtered == text_) return;
    text_ = std::move(filtered);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_) return;
    focused_ = true;
    if (UiService* ui = UiService::Get()) ui->SetFocus(this);
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested deactivation returns at once and onEndEdit fires
    // once per edit.
    focused_ = false;
    if (UiService* ui = UiService::Get()) ui->ClearFocus(this);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!focused_) return;
    InputService* input = Input::Service();
    if (!input) return;
    // Events in arrival order, so "12<Backspace>3" gives 13.
    for (const InputEvent& e : input->frameEvents()) {
        // Return or an onValueChanged listener may have ended the edit; the frame's later events
        // are then dropped.
        if (!focused_) break;
        if (e.type == InputEvent::Type::Text) {
            const std::string next = Filter(text_, e.text, contentType, characterLimit);
            if (next != text_) {
                text_ = next;
                onValueChanged.Invoke(text_);
            }
        } else if (e.type == InputEvent::Type::KeyDown && e.key == Key::Backspace && !text_.empty()) {
            // Decoded first so that Backspace removes a whole code point, not one byte of it.
            std::u32string chars = text::DecodeUtf8(text_);
            chars.pop_back();
            text_ = text::EncodeUtf8(chars);
            onValueChanged.Invoke(text_);
        } else if (e.type == InputEvent::Type::KeyDown && e.key == Key::Return) {
            DeactivateInputField();
        }
    }
    Show();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Show() {
    if (Text* t = textComponent.get()) {
        // A caret that blinks on real time marks the focused field. Off, it stays as a clear glyph, so the
        // text keeps its place (a label is centred by its ink).
        const bool caret = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
        if (caret)
            t->text = text_ + "|";
        else if (focused_ && t->richText)
            t->text = text_ + "<color=#00000000>|</color>";
        else
            t->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine::ui
