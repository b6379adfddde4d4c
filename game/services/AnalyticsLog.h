#pragma once
// The kit's analytics transport: one JSON line per event ({"time","name","parameters"}) appended to
// analytics.jsonl in the data directory. Events wait in memory and are written at most once per frame in
// one append; past the size limit the file becomes analytics.1.jsonl (replacing the older one). One game
// at a time writes a data folder (it holds the folder's lock), so a rotation never races another writer.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "game/services/OstrelKit.h"

namespace tapway::ostrelKit {

class AnalyticsLog {
  public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kRotatedFileName = "analytics.1.jsonl";
    static constexpr std::uintmax_t kDefaultRotateBytes = 1u << 20;
    // Lines kept while the file cannot be written; the oldest go first.
    static constexpr std::size_t kMaxPendingLines = 4096;

    static AnalyticsLog& Shared();

    void Append(std::string_view eventName, const EventParameters& parameters);
    // Writes what is waiting; false (logged once until a write succeeds again) when the file cannot be
    // written.
    bool Flush();

    std::size_t pendingLines() const { return pending_.size(); }
    void SetRotateBytes(std::uintmax_t bytes) { rotateBytes_ = bytes; }
    // Drops what is waiting and forgets the file (tests, a new data directory).
    void Reset();

    // The line of one event, without its newline.
    static std::string Line(std::string_view utcTime, std::string_view eventName,
                            const EventParameters& parameters);
    static std::string UtcNow();

  private:
    std::deque<std::string> pending_;
    std::uintmax_t rotateBytes_ = kDefaultRotateBytes;
    std::string directory_;
    std::uintmax_t fileBytes_ = 0;
    bool sizeKnown_ = false;
    bool failing_ = false;
    bool rotateFailing_ = false;
};

}  // namespace tapway::ostrelKit
