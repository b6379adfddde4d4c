#pragma once
// The publisher's services kit as the game links it: rewarded advertisements shown as an in-game
// "sponsored break", and analytics events appended to a file in the data directory.
// Every callback arrives on the main thread, from the frame loop, never inside the call that caused it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tapway::ostrelKit {

// A callback slot: handlers are added with += and all run, in the order added.
template <class... Args>
class Callback {
  public:
    using Handler = std::function<void(Args...)>;
    Callback& operator+=(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    void Invoke(Args... args) const {
        const auto handlers = handlers_;  // a handler may add another
        for (const Handler& h : handlers) h(args...);
    }
    std::size_t size() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

using ParameterValue = std::variant<std::string, std::int64_t>;
// Kept in the order given.
using EventParameters = std::vector<std::pair<std::string, ParameterValue>>;

struct ShowAdRequest {
    Callback<const std::string&> OnDisplayed;
    Callback<const std::string&> OnClicked;
    Callback<const std::string&> OnHidden;
    Callback<const std::string&, int> OnFailedToDisplay;
    Callback<const std::string&, const Reward&> OnReceivedReward;
    // The kit reports the advertisement's impression to analytics itself.
    bool sendAnalyticsEvents = false;
    EventParameters EventParams;
};

namespace Ads {

inline constexpr std::string_view kRewardedAdUnitId = "tapway-rewarded-break";

enum ErrorCode : int {
    kNoConnection = 2,    // offline: nothing to show
    kAlreadyShowing = 3,  // a break is on screen already
    kNoFrameLoop = 4,     // no running engine to show it in
};

// Shows a rewarded advertisement: OnDisplayed, then OnReceivedReward and OnHidden when the break runs to its
// end, OnHidden alone when it is closed early, OnFailedToDisplay when it cannot be shown.
void ShowRewarded(std::shared_ptr<ShowAdRequest> request, int levelNumber);
// A break is on screen (screens below it take no taps).
bool IsShowing();

}  // namespace Ads

namespace Analytics {

void LevelStarted(const EventParameters& parameters);
void LevelComplete(const EventParameters& parameters);
void LevelFailed(const EventParameters& parameters);
void LogEvent(std::string_view eventName, const EventParameters& parameters = {});
void ContentUnlocked(std::string_view contentName, int contentNumber);

}  // namespace Analytics

}  // namespace tapway::ostrelKit
