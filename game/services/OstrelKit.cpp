/*
 * Joins the kit's free functions to the KitRunner and the shared analytics log. A rewarded request
 * goes to the runner when one can be had, and otherwise ends in OnFailedToDisplay. The analytics
 * calls meet in Record, which appends the event first and then decides who writes it out.
 */
#include "game/services/OstrelKit.h"

#include "engine/core/Log.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/KitRunner.h"

namespace tapway::ostrelKit {

namespace Ads {

void ShowRewarded(std::shared_ptr<ShowAdRequest> request, int levelNumber) {
    if (!request) return;
    if (KitRunner* runner = KitRunner::Get()) {
        runner->ShowRewarded(std::move(request), levelNumber);
        return;
    }
    request->OnFailedToDisplay.Invoke(std::string(kRewardedAdUnitId), kNoFrameLoop);
}

bool IsShowing() {
    // Find, not Get: asking whether a break is showing must not create a runner.
    const KitRunner* runner = KitRunner::Find();
    return runner && runner->showing();
}

}  // namespace Ads

namespace Analytics {
namespace {

void Record(std::string_view name, const EventParameters& parameters) {
    AnalyticsLog& log = AnalyticsLog::Shared();
    log.Append(name, parameters);
    // In a running game the runner writes once per frame; without one, at once.
    if (!KitRunner::Get()) log.Flush();
}

}  // namespace

void LevelStarted(const EventParameters& parameters) { Record("LevelStarted", parameters); }
void LevelComplete(const EventParameters& parameters) { Record("LevelComplete", parameters); }
void LevelFailed(const EventParameters& parameters) { Record("LevelFailed", parameters); }
void LogEvent(std::string_view eventName, const EventParameters& parameters) {
    Record(eventName, parameters);
}
void ContentUnlocked(std::string_view contentName, int contentNumber) {
    // The number is widened to std::int64_t because ParameterValue holds only a string or that
    // type.
    Record("ContentUnlocked",
           {{"contentName", std::string(contentName)}, {"contentNumber", std::int64_t(contentNumber)}});
}

}  // namespace Analytics

}  // namespace tapway::ostrelKit
