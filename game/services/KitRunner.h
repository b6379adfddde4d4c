#pragma once
// The kit's own object in the running game: it survives scene changes, shows the sponsored break, hands
// the kit's callbacks to the game from its Update and writes waiting analytics events once per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/OstrelKit.h"
#include "game/services/SponsoredBreakView.h"

namespace tapway::ostrelKit {

class KitRunner : public engine::Behaviour<KitRunner> {
  public:
    // Real seconds a sponsored break lasts before it pays out.
    float breakSeconds = 5.0f;
    std::shared_ptr<SponsoredBreakView> view;

    // The live runner; Get makes one in the running engine when there is none (null without an engine).
    static KitRunner* Find();
    static KitRunner* Get();

    // Runs `callback` from the next Update.
    void Post(std::function<void()> callback);

    void ShowRewarded(std::shared_ptr<ShowAdRequest> request, int levelNumber);
    bool showing() const { return request_ != nullptr; }
    float remaining() const;
    // The break's close button: hidden, no reward.
    void CloseBreak();
    // The sponsor's button on the break.
    void ClickBreak();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    engine::Routine Countdown();
    void EndBreak(bool rewarded);

    std::vector<std::function<void()>> posted_;
    std::shared_ptr<ShowAdRequest> request_;
    double endsAt_ = 0;
};

}  // namespace tapway::ostrelKit
