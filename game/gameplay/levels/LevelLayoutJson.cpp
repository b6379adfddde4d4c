/*
 * Turns a chapter's levels into JSON text and back, for user files and for assets. Writing builds
 * one JSON value per level and joins them under a format name and version. Reading passes three
 * stages in order: a scan of the raw text for nesting depth, the library's parse, then a walk that
 * checks types, ranges and list lengths while it fills the structs. A bad value found by the walk
 * throws ShapeError with its place in the document, which ReadChapterCatalogueJson turns into
 * error text and an empty optional. The file and asset loaders both end in that function.
 */
#include "game/gameplay/levels/LevelLayoutJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Decimal.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"

namespace tapway {
namespace {

using Json = nlohmann::ordered_json;
// The writer puts this in the header and ReadCatalogue demands the same text, so changing it makes
// files already written unreadable.
constexpr const char* kFormatName = "tapway-chapter";

// The shortest decimal that reads back as exactly `value`, held as the double that prints as that decimal.
double ShortestNumber(float value) {
    // Widening 2.3f directly gives about 2.29999995, and the file would show all those digits.
    // Going through the text "2.3" gives a double that prints as 2.3 and still narrows to the same
    // float.
    char buf[48];
    const auto printed = engine::decimal::WriteShortest(buf, buf + sizeof buf, value);
    double d = value;
    // Compares bits, not values: == would take -0 for 0 and would fail on a NaN.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (printed.ec == std::errc{} && engine::decimal::Read(buf, printed.ptr, d).ec == std::errc{} &&
        same(static_cast<float>(d), value))
        return d;
    // Every float fits a double exactly, so this fallback loses nothing but the short spelling.
    return value;
}

Json Vec3Json(const engine::Vec3& v) {
    return Json::array({ShortestNumber(v.x), ShortestNumber(v.y), ShortestNumber(v.z)});
}

// These words are the file's spelling of the kinds, and ReadPieceKind must accept the same ones. A
// new kind needs a line in both.
const char* PieceKindName(LevelPiece::Kind kind) {
    switch (kind) {
        case LevelPiece::Kind::Plain:
            return "Plain";
        case LevelPiece::Kind::Narrow:
            return "Narrow";
        case LevelPiece::Kind::Start:
            return "Start";
    }
    // Reached only by a value outside the enum, which is then written as a plain piece.
    return "Plain";
}

// Paired with ReadDirection in the same way. Storing words rather than the enum's numbers lets the
// enum be renumbered without changing what a file means.
const char* DirectionName(ArrowDir dir) {
    switch (dir) {
        case ArrowDir::Forward:
            return "Forward";
        case ArrowDir::Right:
            return "Right";
        case ArrowDir::Left:
            return "Left";
        case ArrowDir::Jump:
            return "Jump";
    }
    return "Forward";
}

// The ordered JSON type keeps members in the order they are assigned here, so the same level gives
// the same text each time. ReadLevel looks members up by name and does not depend on this order.
Json LevelJson(const LevelLayout& level) {
    Json j;
    j["name"] = level.name;
    j["style"] = level.style;
    j["playerSpeedInThisLevel"] = ShortestNumber(level.playerSpeedInThisLevel);
    Json pieces = Json::array();
    // A braced list of pairs that each start with a string becomes a JSON object, so every piece
    // is stored as an object with named members, not as nested arrays.
    for (const LevelPiece& p : level.pieces)
        pieces.push_back({{"kind", PieceKindName(p.kind)},
                          {"position", Vec3Json(p.position)},
                          {"yaw", ShortestNumber(p.yaw)}});
    j["pieces"] = std::move(pieces);
    Json waypoints = Json::array();
    for (const LevelWaypoint& w : level.waypoints)
        waypoints.push_back({{"direction", DirectionName(w.direction)},
                             {"position", Vec3Json(w.position)},
                             {"yaw", ShortestNumber(w.yaw)}});
    j["waypoints"] = std::move(waypoints);
    Json jewels = Json::array();
    for (const engine::Vec3& v : level.jewels) jewels.push_back(Vec3Json(v));
    j["jewels"] = std::move(jewels);
    Json decorations = Json::array();
    for (const engine::Vec3& v : level.decorations) decorations.push_back(Vec3Json(v));
    j["decorations"] = std::move(decorations);
    j["finish"] = Vec3Json(level.finish);
    return j;
}

// Reading: a failure carries "where: what" and is turned into the caller's error text at the top.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets the readers below end in a call to this without a return value after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ShapeError(where + ": " + what);
}

std::string Found(const Json& j) { return std::string("found ") + j.type_name(); }

// The object check comes first so that a wrong type is reported as such and not as a missing
// member. The result refers into the parsed document, so the root must outlive it.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    if (!object.is_object()) Fail(where, "expected an object, " + Found(object));
    const auto it = object.find(key);
    if (it == object.end()) Fail(where, std::string("missing member \"") + key + "\"");
    return *it;
}

// Sub and Index build the place shown in errors, for example "levels[3].pieces[12].yaw".
std::string Sub(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
std::string Index(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

// Integers pass as well, so a speed may be written as 2. The finite check follows the narrowing
// because a number such as 1e39 fits a double but becomes infinite as a float.
float ReadFloat(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number, " + Found(j));
    const double d = j.get<double>();
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) Fail(where, "number out of range");
    return f;
}

// A number written with a fraction, even 1.0, is refused here.
int64_t ReadInteger(const Json& j, const std::string& where) {
    if (!j.is_number_integer()) Fail(where, "expected an integer, " + Found(j));
    // The parser holds non-negative integers as unsigned. Without the limit check, one above
    // 9223372036854775807 would turn negative in the conversion.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) Fail(where, "integer out of range");
        return int64_t(u);
    }
    return j.get<int64_t>();
}

const std::string& ReadString(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a string, " + Found(j));
    return j.get_ref<const std::string&>();
}

const Json& ReadArray(const Json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected an array, " + Found(j));
    return j;
}

// The array check is called for its throw alone. It has to precede size(), since an object with
// three members would also report 3.
engine::Vec3 ReadVec3(const Json& j, const std::string& where) {
    ReadArray(j, where);
    if (j.size() != 3) Fail(where, "expected 3 numbers [x, y, z], found " + std::to_string(j.size()));
    return {ReadFloat(j[0], Index(where, 0)), ReadFloat(j[1], Index(where, 1)),
            ReadFloat(j[2], Index(where, 2))};
}

// The match is exact, including case: "plain" is refused, with the accepted words listed in the
// error.
LevelPiece::Kind ReadPieceKind(const Json& j, const std::string& where) {
    const std::string& name = ReadString(j, where);
    if (name == "Plain") return LevelPiece::Kind::Plain;
    if (name == "Narrow") return LevelPiece::Kind::Narrow;
    if (name == "Start") return LevelPiece::Kind::Start;
    Fail(where, "unknown piece kind \"" + name + "\" (Plain, Narrow or Start)");
}

ArrowDir ReadDirection(const Json& j, const std::string& where) {
    const std::string& name = ReadString(j, where);
    if (name == "Forward") return ArrowDir::Forward;
    if (name == "Right") return ArrowDir::Right;
    if (name == "Left") return ArrowDir::Left;
    if (name == "Jump") return ArrowDir::Jump;
    Fail(where, "unknown direction \"" + name + "\" (Forward, Right, Left or Jump)");
}

// A list longer than any level needs (the generator's largest are about a twentieth of these) is refused
// before a single item is built: a crafted level never runs for minutes.
const Json& ReadCapped(const Json& j, const std::string& where, size_t cap) {
    const Json& list = ReadArray(j, where);
    if (list.size() > cap)
        Fail(where, std::to_string(list.size()) + " items, more than the " + std::to_string(cap) +
                        " a level may hold");
    return list;
}

std::vector<engine::Vec3> ReadPoints(const Json& j, const std::string& where, size_t cap) {
    std::vector<engine::Vec3> out;
    // The cap has to be checked before reserve, so that the length of the file's list cannot
    // decide how much memory is asked for.
    ReadCapped(j, where, cap);
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) out.push_back(ReadVec3(j[i], Index(where, i)));
    return out;
}

// Every member is required: an absent one fails in Member and is not replaced by the struct's
// default. Members not named here are ignored.
LevelLayout ReadLevel(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object, " + Found(j));
    LevelLayout level;
    level.name = ReadString(Member(j, "name", where), Sub(where, "name"));
    const int64_t style = ReadInteger(Member(j, "style", where), Sub(where, "style"));
    // The range is checked on the 64-bit value before narrowing to int. Narrowed first, 4294967296
    // would typically become 0 and pass as a valid style.
    if (style < 0 || style > 2)
        Fail(Sub(where, "style"), std::to_string(style) + " is not a road style (0, 1 or 2)");
    level.style = int(style);
    const std::string speedAt = Sub(where, "playerSpeedInThisLevel");
    level.playerSpeedInThisLevel = ReadFloat(Member(j, "playerSpeedInThisLevel", where), speedAt);
    // Tested after narrowing to float, so a tiny positive number such as 1e-60, which becomes 0,
    // is refused along with zero and negatives.
    if (!(level.playerSpeedInThisLevel > 0)) Fail(speedAt, "the speed must be above 0");

    const std::string piecesAt = Sub(where, "pieces");
    const Json& pieces = ReadCapped(Member(j, "pieces", where), piecesAt, kMaxLevelPieces);
    // Items are appended in file order, which keeps the laying order that LevelLayout promises.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string at = Index(piecesAt, i);
        LevelPiece p;
        p.kind = ReadPieceKind(Member(pieces[i], "kind", at), Sub(at, "kind"));
        p.position = ReadVec3(Member(pieces[i], "position", at), Sub(at, "position"));
        p.yaw = ReadFloat(Member(pieces[i], "yaw", at), Sub(at, "yaw"));
        level.pieces.push_back(p);
    }
    const std::string waypointsAt = Sub(where, "waypoints");
    const Json& waypoints = ReadCapped(Member(j, "waypoints", where), waypointsAt, kMaxLevelWaypoints);
    // File order becomes the order of play, so reordering this list in a file changes the level.
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const std::string at = Index(waypointsAt, i);
        LevelWaypoint w;
        w.direction = ReadDirection(Member(waypoints[i], "direction", at), Sub(at, "direction"));
        w.position = ReadVec3(Member(waypoints[i], "position", at), Sub(at, "position"));
        w.yaw = ReadFloat(Member(waypoints[i], "yaw", at), Sub(at, "yaw"));
        level.waypoints.push_back(w);
    }
    level.jewels = ReadPoints(Member(j, "jewels", where), Sub(where, "jewels"), kMaxLevelJewels);
    level.decorations =
        ReadPoints(Member(j, "decorations", where), Sub(where, "decorations"), kMaxLevelDecorations);
    level.finish = ReadVec3(Member(j, "finish", where), Sub(where, "finish"));
    return level;
}

// Format and version are checked before the levels, so a foreign or differently versioned file is
// reported as that and not as some missing level member.
ChapterCatalogue ReadCatalogue(const Json& root) {
    if (!root.is_object()) Fail("document", "expected an object, " + Found(root));
    if (ReadString(Member(root, "format", "document"), "format") != kFormatName)
        Fail("format", std::string("not a chapter catalogue (expected \"") + kFormatName + "\")");
    const int64_t version = ReadInteger(Member(root, "version", "document"), "version");
    if (version != kCatalogueFormatVersion)
        Fail("version", std::to_string(version) + " is not a version this game reads (" +
                            std::to_string(kCatalogueFormatVersion) + ")");
    const Json& levels = ReadArray(Member(root, "levels", "document"), "levels");
    // The count must match exactly because a level's place in the list is its index within the
    // chapter. A shorter or longer list is refused whole.
    if (levels.size() != size_t(kChapterLevelCount))
        Fail("levels", "a chapter holds " + std::to_string(kChapterLevelCount) + " levels, found " +
                           std::to_string(levels.size()));
    ChapterCatalogue catalogue;
    catalogue.levels.reserve(levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
        catalogue.levels.push_back(ReadLevel(levels[i], Index("levels", i)));
    return catalogue;
}

// Callers that do not want the text may pass null.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The byte offset where arrays and objects nest deeper than `limit`, or npos. Checked before parsing
// because the JSON library copies nested values recursively and a deep file would overflow the stack.
size_t TooDeepAt(std::string_view text, int limit) {
    // Follows just enough JSON to count brackets. With a limit of 2, "[[[" returns 2, the offset
    // of the third bracket. Mismatched or stray closing brackets are not noticed here and are left
    // to the parser.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            // Brackets inside strings are not counted, so a level name may contain them.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// The level count is not checked here, though reading demands a full chapter. Level names must be
// valid UTF-8, because dump() throws on other bytes.
std::string WriteChapterCatalogueJson(const ChapterCatalogue& catalogue) {
    // One level per line keeps the files readable and their diffs small.
    std::string out = std::string("{\"format\":\"") + kFormatName +
                      "\",\"version\":" + std::to_string(kCatalogueFormatVersion) + ",\"levels\":[";
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        // dump() without an indent gives a single line and escapes line breaks inside names, which
        // is what keeps a level on one line.
        out += LevelJson(catalogue.levels[i]).dump();
    }
    out += "\n]}\n";
    return out;
}

// The source is used only as the prefix of error texts. On success the error string is left
// untouched.
std::optional<ChapterCatalogue> ReadChapterCatalogueJson(std::string_view text, std::string_view source,
                                                         std::string* error) {
    if (const size_t at = TooDeepAt(text, kMaxCatalogueDepth); at != std::string_view::npos) {
        SetError(error, std::string(source) + ": nested deeper than " + std::to_string(kMaxCatalogueDepth) +
                            " levels at byte " + std::to_string(at) + ": not a chapter catalogue");
        return std::nullopt;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double (out_of_range)
        std::string what = e.what();
        // The library's messages start with a tag such as "[json.exception.parse_error.101] ".
        // Cutting two characters past the "]" leaves the readable part, and a message without a
        // tag stays whole.
        if (const auto cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
        SetError(error, std::string(source) + ": not JSON: " + what);
        return std::nullopt;
    }
    try {
        return ReadCatalogue(root);
    } catch (const ShapeError& e) {
        SetError(error, std::string(source) + ": " + e.what());
        return std::nullopt;
    }
}

bool SaveChapterCatalogueFile(const std::string& path, const ChapterCatalogue& catalogue, std::string* error,
                              unsigned mode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent to create. The error code stops create_directories from
    // reporting failure by throwing; it is not read, so a directory that is still missing has to
    // show up in the write below.
    if (!parent.empty()) fs::create_directories(parent, ec);
    // The result is set when the write failed and then holds the reason, so entering this branch
    // means failure.
    if (const auto failure =
            engine::files::WriteUserFileAtomically(path, WriteChapterCatalogueJson(catalogue), mode)) {
        SetError(error, *failure);
        return false;
    }
    return true;
}

// The byte limit applies to the read itself, ahead of the depth scan and the parse. The path
// doubles as the source name in later errors.
std::optional<ChapterCatalogue> LoadChapterCatalogueFile(const std::string& path, std::string* error) {
    engine::files::ReadResult file = engine::files::ReadUserFile(path, kMaxCatalogueBytes);
    if (!file) {
        SetError(error, file.error);
        return std::nullopt;
    }
    return ReadChapterCatalogueJson(file.data, path, error);
}

// Takes a zero-based index and names from one: 0 gives "Chapter_01" and 9 gives "Chapter_10".
std::string ChapterAssetName(int chapterIndex) {
    const int n = chapterIndex + 1;
    return std::string("Chapter_") + (n < 10 ? "0" : "") + std::to_string(n);
}

// The world is zero-based too, so world 0 with "Chapter_01" gives "Levels/World_01/Chapter_01".
// The zero before the world number is fixed, which gives two digits for indexes 0 to 8.
std::string ChapterCatalogueAssetPath(int worldIndex, std::string_view chapterAssetName) {
    return "Levels/World_0" + std::to_string(worldIndex + 1) + "/" + std::string(chapterAssetName);
}

// The asset path comes without an extension, as ChapterCatalogueAssetPath builds it, and ".json"
// is added here. A failed load is reported under the asset path, while errors in the content name
// the path that Resources gives for the file.
std::optional<ChapterCatalogue> LoadChapterCatalogueAsset(std::string_view assetPath, std::string* error) {
    const std::string file = std::string(assetPath) + ".json";
    std::string loadError;
    const std::optional<std::string> text =
        engine::Resources::LoadBytes(file, kMaxCatalogueBytes, &loadError);
    if (!text) {
        SetError(error, "level catalogue " + std::string(assetPath) + ": " + loadError);
        return std::nullopt;
    }
    return ReadChapterCatalogueJson(*text, engine::Resources::PathOf(file), error);
}

}  // namespace tapway
