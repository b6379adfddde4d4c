/*
 * Places an icon at its recorded start x plus a fixed step for each character of a text; Awake
 * must record that start before the first update.
 */
#include "game/content/ui/MoveIconWithText.h"

#include "engine/core/Object.h"

namespace tapway {

void MoveIconWithText::Awake() {
    if (recorded_) return;
    recorded_ = true;
    textComponent = gameObject().GetComponent<engine::ui::Text>();
    if (imageTransform) imageStartPos = imageTransform->anchoredPosition;
}

int MoveIconWithText::CharacterCount(const std::string& text) {
    int count = 0;
    // Continuation bytes (10xxxxxx) are skipped, so "é", stored as C3 A9, counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void MoveIconWithText::UpdateImageWithText() {
    if (!imageTransform || !textComponent) return;
    imageTransform->anchoredPosition = {
        imageStartPos.x + addImageSpace * float(CharacterCount(textComponent->text)), imageStartPos.y};
}

}  // namespace tapway
