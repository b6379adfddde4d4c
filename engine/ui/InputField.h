#pragma once
// A one-line text entry: a click focuses it; typed text, Backspace and Return edit it while focused;
// Return or a press elsewhere ends the edit and fires onEndEdit. The text is shown on `textComponent`,
// and `placeholder` while the field is empty and not focused.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class InputField : public UiBehaviour<InputField, Selectable> {
  public:
    enum class ContentType { Standard, IntegerNumber, DigitsOnly };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters (code points); 0: no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string value);  // filtered like typing; notifies onValueChanged on change
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit (onEndEdit) if focused

    bool HandlesPointerEvent(PointerEventKind kind) const override {
        return kind == PointerEventKind::Click || Selectable::HandlesPointerEvent(kind);
    }
    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) ActivateInputField();
    }
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // What typing would keep of `typed` appended to `current` under these settings.
    static std::string Filter(const std::string& current, const std::string& typed, ContentType type,
                              int limit);

  private:
    void Show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui
