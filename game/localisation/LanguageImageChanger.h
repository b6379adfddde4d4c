#pragma once
// A language-dependent picture (a title, a picture with words): one entry per language, indexed by the
// record's LanguageIndex, applied when enabled, when started (it then subscribes with the scene's
// language broadcaster) and at every language change. An entry's picture can also be drawn the first
// time its language is shown, so a player who never switches never loads the other languages' fonts.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace tapway {

class LanguageImageChanger : public engine::Behaviour<LanguageImageChanger> {
  public:
    // Labels only: entry 2 is the picture shown for language index 2.
    enum class LanguageType { English = 0, Arabic = 1, Urdu = 2, Hindi = 3 };

    struct AllLanguageImagesClass {
        LanguageType languageType = LanguageType::English;
        engine::ui::Sprite CurrentLangageImage;
        float ImageSize = 0;  // 0: the scene's scale
    };

    std::vector<AllLanguageImagesClass> allLanguageImages;
    engine::Ref<engine::ui::Image> imageToChange;
    engine::Vec2 initialImageScale{1, 1};
    // Draws the picture of the entry at a language index when that language is first shown; unset:
    // every entry's picture is given up front.
    std::function<engine::ui::Sprite(int languageIndex)> drawPicture;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void ApplyAllLanguageChanges();

  private:
    bool recorded_ = false;
    std::vector<bool> drawn_;  // entries drawPicture has drawn
};

}  // namespace tapway
