#pragma once
// The chapter catalogue file: one JSON document holding a chapter's 24 level layouts.
//
// {"format": "tapway-chapter", "version": 1, "levels": [{
//    "name": text, "style": int, "playerSpeedInThisLevel": number,
//    "pieces": [{"kind": "Plain" | "Narrow" | "Start", "position": [x, y, z], "yaw": degrees}],
//    "waypoints": [{"direction": "Forward" | "Right" | "Left" | "Jump", "position": [x, y, z], "yaw":
//    degrees}], "jewels": [[x, y, z]], "decorations": [[x, y, z]], "finish": [x, y, z]}, ... 24 levels]}
// Numbers are written in the shortest form that reads back as the identical float.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/gameplay/levels/LevelLayout.h"

namespace tapway {

inline constexpr int kChapterLevelCount = 24;
inline constexpr int kCatalogueFormatVersion = 1;
// The format nests 6 deep (document, levels, level, pieces, piece, position); deeper input is refused.
inline constexpr int kMaxCatalogueDepth = 8;
// Our catalogues are a few hundred kilobytes; a bigger file is refused, not read.
inline constexpr size_t kMaxCatalogueBytes = size_t(16) << 20;
// The most of each a level may hold; the generator's largest levels have 68 pieces and 20 waypoints.
inline constexpr size_t kMaxLevelPieces = 2000;
inline constexpr size_t kMaxLevelWaypoints = 500;
inline constexpr size_t kMaxLevelJewels = 1000;
inline constexpr size_t kMaxLevelDecorations = 1000;

std::string WriteChapterCatalogueJson(const ChapterCatalogue& catalogue);
// Strict: a wrong type, a missing member, an unknown name or a level count other than 24 is an error
// naming `source` and the member, e.g. "Levels/World_01/Chapter_01.json: levels[3].pieces[0].kind: ...".
std::optional<ChapterCatalogue> ReadChapterCatalogueJson(std::string_view text, std::string_view source,
                                                         std::string* error = nullptr);

// Written whole through a temporary file and a rename (a symlink at `path` is replaced, never followed;
// a FIFO, device or folder there is refused); `mode` 0600 for the player's files, 0644 for resources.
bool SaveChapterCatalogueFile(const std::string& path, const ChapterCatalogue& catalogue,
                              std::string* error = nullptr, unsigned mode = 0600);
std::optional<ChapterCatalogue> LoadChapterCatalogueFile(const std::string& path,
                                                         std::string* error = nullptr);

// "Chapter_01" ... "Chapter_10" for chapter index 0 ... 9.
std::string ChapterAssetName(int chapterIndex);
// "Levels/World_0" + (worldIndex + 1) + "/" + chapterAssetName.
std::string ChapterCatalogueAssetPath(int worldIndex, std::string_view chapterAssetName);
// Loads `assetPath` + ".json" from the game's resources.
std::optional<ChapterCatalogue> LoadChapterCatalogueAsset(std::string_view assetPath,
                                                          std::string* error = nullptr);

}  // namespace tapway
