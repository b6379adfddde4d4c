#pragma once
// The sponsored break on screen: a canvas above every other, whose dark backdrop takes every tap, with a
// card that counts the seconds down, a sponsor's button and a close button.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/services/SponsoredBreakView.h"

namespace tapway::ostrelKit {

class SponsoredBreakPanel final : public SponsoredBreakView {
  public:
    static constexpr int kSortingOrder = 32000;

    void Open(float seconds, std::function<void()> onClose, std::function<void()> onClick) override;
    void ShowRemaining(float seconds) override;
    void Close() override;

    engine::Object* root() const { return root_.get(); }
    engine::ui::Button* closeButton() const { return close_.get(); }
    engine::ui::Button* sponsorButton() const { return sponsor_.get(); }
    engine::ui::Text* countdownText() const { return countdown_.get(); }
    engine::ui::Image* progressBar() const { return bar_.get(); }

  private:
    void Build();

    engine::Ref<engine::Object> root_;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<tapway::LanguageChangerText> countdownWords_;
    engine::Ref<engine::ui::Image> bar_;
    engine::Ref<engine::ui::Button> close_;
    engine::Ref<engine::ui::Button> sponsor_;
    float total_ = 0;
    std::function<void()> onClose_;
    std::function<void()> onClick_;
};

}  // namespace tapway::ostrelKit
