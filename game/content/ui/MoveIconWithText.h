#pragma once
// Keeps an icon just past the end of a text whose length changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tapway {

class MoveIconWithText : public engine::Behaviour<MoveIconWithText> {
  public:
    float addImageSpace = 30;
    engine::Ref<engine::ui::RectTransform> imageTransform;
    engine::Ref<engine::ui::Text> textComponent;
    engine::Vec2 imageStartPos{0, 0};

    void Awake() override;
    void UpdateImageWithText();

    // Characters of a UTF-8 text (code points).
    static int CharacterCount(const std::string& text);

  private:
    bool recorded_ = false;
};

}  // namespace tapway
