#pragma once
// Level events for the publisher-services facade, sent when one is live.
#include <functional>
#include <string>

namespace tapway {

struct LevelTexts {
    std::string world, chapter, level;
};

// World, chapter and level counted from 1, each as "0" followed by the decimal number: 01, 010, 024.
LevelTexts AnalyticsLevelTexts(int world, int chapter, int levelInChapter);

namespace gameplay_analytics {

void LevelStartedEvent(const LevelTexts& texts);
void LevelProgressionEvent(bool completed, const LevelTexts& texts);
void OnContentUnlockedEvent(const std::string& text);
void OnCustomLogEvent(const std::string& text);

// Every event as one line ("LevelStarted 01 02 06"), for the facade or a test.
using EventSink = std::function<void(const std::string&)>;
void SetEventSink(EventSink sink);

}  // namespace gameplay_analytics
}  // namespace tapway
