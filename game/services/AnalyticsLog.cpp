/*
 * Turns each event into a line of JSON when it is reported and holds it in a bounded queue until
 * Flush moves the queue to disk. Flush gathers lines into batches, keeps its own count of the
 * file's bytes to decide when to rotate, and takes out of the queue only lines whose append
 * succeeded. The remembered directory, size and failure flags carry over between flushes, so
 * steady writing need not measure the file again and a lasting failure is logged once.
 */
#include "game/services/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/core/DataManager.h"

namespace tapway::ostrelKit {

namespace fs = std::filesystem;

namespace {

// Appends through the file layer: never through a symlink, never into a FIFO; only a regular file.
bool AppendToFile(const fs::path& file, const std::string& text, std::string& error) {
    const auto out = engine::files::OpenUserFileForAppend(file.string(), &error);
    return out && out->Append(text, &error);
}

}  // namespace

AnalyticsLog& AnalyticsLog::Shared() {
    static AnalyticsLog log;
    return log;
}

std::string AnalyticsLog::UtcNow() {
    using namespace std::chrono;
    // Seconds and milliseconds both come from this one reading, so they belong to the same
    // instant; 7 ms prints as ".007".
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}

std::string AnalyticsLog::Line(std::string_view utcTime, std::string_view eventName,
                               const EventParameters& parameters) {
    // The ordered type keeps the parameters in the order given; a key given twice keeps its first
    // place and takes the last value.
    nlohmann::ordered_json line;
    line["time"] = utcTime;
    line["name"] = eventName;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        std::visit([&params, &name = key](const auto& v) { params[name] = v; }, value);
    }
    line["parameters"] = std::move(params);
    // Invalid UTF-8 in a name must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsLog::Append(std::string_view eventName, const EventParameters& parameters) {
    if (pending_.size() >= kMaxPendingLines) pending_.pop_front();
    // The time is taken here and not in Flush, so a delayed write still shows when the event
    // happened.
    pending_.push_back(Line(UtcNow(), eventName, parameters));
}

void AnalyticsLog::Reset() {
    // A limit set with SetRotateBytes survives the reset.
    pending_.clear();
    directory_.clear();
    fileBytes_ = 0;
    sizeKnown_ = false;
    failing_ = false;
    rotateFailing_ = false;
}

bool AnalyticsLog::Flush() {
    if (pending_.empty()) return true;
    const std::string directory = DataManager::DataDirectory();
    if (directory.empty()) {
        if (!failing_) engine::log::Warning("Analytics: no data directory; events are kept in memory");
        failing_ = true;
        return false;
    }
    std::error_code ec;
    if (directory != directory_) {
        directory_ = directory;
        sizeKnown_ = false;
        fs::create_directories(directory, ec);
    }
    const fs::path file = fs::path(directory) / kFileName;
    if (!sizeKnown_) {
        const auto size = fs::file_size(file, ec);
        // A file that does not exist yet makes file_size fail and counts as empty.
        fileBytes_ = ec ? 0 : size;
        sizeKnown_ = true;
    }

    std::string batch;
    std::size_t batchLines = 0;
    std::size_t committed = 0;
    std::string error;
    // Byte and line counts move on only after a successful append; a failed batch stays
    // uncommitted and its lines stay queued.
    const auto write = [&]() -> bool {
        if (batch.empty()) return true;
        if (!AppendToFile(file, batch, error)) return false;
        fileBytes_ += batch.size();
        committed += batchLines;
        batch.clear();
        batchLines = 0;
        return true;
    };

    bool ok = true;
    for (const std::string& line : pending_) {
        const std::uintmax_t lineBytes = line.size() + 1;
        // With a limit of 100, 90 bytes counted and a 20-byte line, 90 + 21 > 100 rotates first.
        // The test for > 0 lets a line longer than the limit into an empty file instead of
        // rotating nothing.
        if (fileBytes_ + batch.size() > 0 && fileBytes_ + batch.size() + lineBytes > rotateBytes_) {
            // Lines gathered so far belong to the old file, so they are written before the rename.
            if (!(ok = write())) break;
            const fs::path rotated = fs::path(directory) / kRotatedFileName;
            fs::rename(file, rotated, ec);
            if (ec) {
                // Events keep going to the current file; the next try comes after another full file.
                if (!rotateFailing_)
                    engine::log::Error("Analytics: cannot rename ", file.string(), " to ", rotated.string(),
                                       ": ", ec.message(), "; events are still appended to ", file.string());
                rotateFailing_ = true;
            } else {
                rotateFailing_ = false;
            }
            fileBytes_ = 0;
        }
        batch += line;
        batch += '\n';
        ++batchLines;
    }
    if (ok) ok = write();
    // What was written leaves the queue; the rest waits for the next frame.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(committed));
    if (!ok) {
        // After a failed append the count may not match the file, so the next flush measures it
        // again.
        sizeKnown_ = false;
        if (!failing_) engine::log::Error("Analytics: cannot write ", file.string(), ": ", error);
        failing_ = true;
        return false;
    }
    failing_ = false;
    return true;
}

}  // namespace tapway::ostrelKit
