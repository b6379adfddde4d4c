#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tapway {

// The save file on disk. A write goes to a temporary file next to the save, is flushed to the disk
// and renamed over it, so a crash or a failed write always leaves the previous file whole.
namespace save_file {

inline constexpr std::string_view kSavegameFileName = "GameData_001.txt";

// The save's path inside a data directory: the directory, a slash, the file name.
std::string PathIn(std::string_view dataDirectory);

// Each write goes through its own temporary file, PATH + kTemporaryInfix + six random characters.
inline constexpr const char* kTemporaryInfix = ".tmp-";

// Replaces the file's contents atomically; a symlink at `path` is replaced, never written through. Returns an
// error message, or nothing on success.
std::optional<std::string> WriteAtomically(const std::string& path, std::string_view contents);

// Removes the temporary files a killed writer left beside `path` (regular files only, none younger
// than `minimumAge`, so a write under way elsewhere is left alone). Returns how many went.
int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minimumAge);

// A save is a few kilobytes; anything larger is refused rather than read into memory.
inline constexpr size_t kMaxFileBytes = 1u << 20;

// The whole file, or nothing when it does not exist. Throws std::runtime_error when it cannot be read:
// an open or read error, something that is not a regular file (a FIFO, a device, a directory), or a
// file over `maxBytes`. Never blocks on a FIFO.
std::optional<std::string> Read(const std::string& path, size_t maxBytes = kMaxFileBytes);

// Renames an unreadable save next to itself with a suffix; returns the new path, or nothing on failure.
std::optional<std::string> MoveAside(const std::string& path);

// Deletes the file; a missing file is not an error. Returns an error message, or nothing on success.
std::optional<std::string> Delete(const std::string& path);

}  // namespace save_file
}  // namespace tapway
