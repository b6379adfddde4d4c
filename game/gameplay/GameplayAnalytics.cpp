/*
 * Turns level progress into text events and hands each to two receivers: first the optional sink
 * as a single line, then the live services facade as separate texts. Either receiver may be absent
 * without affecting the other.
 */
#include "game/gameplay/GameplayAnalytics.h"

#include "engine/core/Log.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {

// Takes zero-based indices. World 0, chapter 1, level 5 gives 01, 02, 06; the zero is a fixed
// prefix and not padding, so level index 9 gives 010.
LevelTexts AnalyticsLevelTexts(int world, int chapter, int levelInChapter) {
    return {"0" + std::to_string(world + 1), "0" + std::to_string(chapter + 1),
            "0" + std::to_string(levelInChapter + 1)};
}

namespace gameplay_analytics {
namespace {
// A function-local static is built on first use, so the sink can be set during static
// initialisation too.
EventSink& Sink() {
    static EventSink sink;
    return sink;
}
void Send(const std::string& line) {
    if (Sink()) Sink()(line);
}
}  // namespace

void SetEventSink(EventSink sink) { Sink() = std::move(sink); }

void LevelStartedEvent(const LevelTexts& t) {
    Send("LevelStarted " + t.world + " " + t.chapter + " " + t.level);
    if (OstrelStudiosManager* facade = OstrelStudiosManager::Instance())
        facade->LevelStartedEvent(t.world, t.chapter, t.level);
}
void LevelProgressionEvent(bool completed, const LevelTexts& t) {
    Send(std::string(completed ? "LevelCompleted " : "LevelFailed ") + t.world + " " + t.chapter + " " +
         t.level);
    if (OstrelStudiosManager* facade = OstrelStudiosManager::Instance())
        facade->LevelProgressionEvent(completed, t.world, t.chapter, t.level);
}
void OnContentUnlockedEvent(const std::string& text) {
    Send("ContentUnlocked " + text);
    if (OstrelStudiosManager* facade = OstrelStudiosManager::Instance()) facade->OnContentUnlockedEvent(text);
}
void OnCustomLogEvent(const std::string& text) {
    Send("Custom " + text);
    if (OstrelStudiosManager* facade = OstrelStudiosManager::Instance()) facade->OnCustomLogEvent(text);
}

}  // namespace gameplay_analytics
}  // namespace tapway
