/*
 * Turns the progress record into JSON text and reads such text back over a record. Both directions
 * walk the fields through VisitFields, so a field listed there is written and read under the same
 * name with no further code here. Writing builds the string by hand. Reading quotes numbers too
 * large for a double, parses the result, copies it member by member, then brings selections and
 * star counts into range. One bad value costs only that value and leaves a note, while text that
 * is not a JSON object throws.
 */
#include "game/core/RecordJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "engine/core/Decimal.h"
#include "game/core/SaveError.h"

namespace tapway {
namespace {

using nlohmann::json;

// A record field is either an int32_t or an array of them, so whatever is not an int32_t counts as
// an array. A field of a third type would wrongly take the array path.
template <class T>
constexpr bool kIsArray = !std::is_same_v<std::remove_const_t<T>, int32_t>;

// The longest value, -2147483648, takes 11 characters, so the buffer always suffices and ec needs
// no check. to_chars adds no terminating null, hence the append up to `end`.
void AppendInt(std::string& out, int32_t value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

template <class Field>
void AppendValue(std::string& out, const Field& field) {
    if constexpr (kIsArray<Field>) {
        out += '[';
        for (size_t i = 0; i < field.size(); ++i) {
            if (i != 0) out += ',';
            AppendInt(out, field[i]);
        }
        out += ']';
    } else {
        AppendInt(out, field);
    }
}

// Names go out unescaped, so a field name must not contain a quote or a backslash. The reserve
// suits single-digit entries: the 1440 level values and their commas take about 2880 characters.
std::string Write(const GlobalData& record, bool readable) {
    std::string out;
    out.reserve(4096);
    out += readable ? "{\n" : "{";
    bool first = true;
    VisitFields(record, [&](const char* name, const auto& field) {
        if (!first) out += readable ? ",\n" : ",";
        first = false;
        if (readable) out += "  ";
        out += '"';
        out += name;
        out += readable ? "\": " : "\":";
        AppendValue(out, field);
    });
    out += readable ? "\n}\n" : "}";
    return out;
}

// The parser keeps non-negative integers as unsigned and negative ones as signed, so each kind has
// its own range check; 2147483648 fails the first. Numbers written as 1.0 or 1e3 are
// floating-point to the library and give nothing, as do texts and booleans.
std::optional<int32_t> AsInt32(const json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<int64_t>();
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(i);
        }
    }
    return std::nullopt;
}

void ReadMember(const char* name, const json& value, int32_t& field, std::vector<std::string>& notes) {
    if (auto number = AsInt32(value)) {
        field = *number;
    } else {
        notes.push_back(std::string(name) + ": not a 32-bit integer, ignored");
    }
}

template <size_t N>
void ReadMember(const char* name, const json& value, std::array<int32_t, N>& field,
                std::vector<std::string>& notes) {
    if (!value.is_array()) {
        notes.push_back(std::string(name) + ": not an array, ignored");
        return;
    }
    // Cleared only once the value is known to be an array, so a wrong type keeps the old contents.
    // After a short list the tail is 0 rather than stale: 700 stars fill entries 0 to 699, and 700
    // to 719 become 0.
    field.fill(0);
    const size_t taken = std::min(value.size(), N);
    size_t skipped = 0;
    for (size_t i = 0; i < taken; ++i) {
        if (auto number = AsInt32(value[i])) {
            field[i] = *number;
        } else {
            // The entry keeps the 0 from the fill, and later elements keep their positions.
            // Counting here gives one note per array instead of one per element.
            ++skipped;
        }
    }
    if (value.size() > N) {
        notes.push_back(std::string(name) + ": " + std::to_string(value.size()) +
                        " elements, only the first " + std::to_string(N) + " are taken");
    } else if (value.size() < N) {
        notes.push_back(std::string(name) + ": " + std::to_string(value.size()) + " elements, the other " +
                        std::to_string(N - value.size()) + " are 0");
    }
    if (skipped != 0) {
        notes.push_back(std::string(name) + ": " + std::to_string(skipped) +
                        " elements are not 32-bit integers and are 0");
    }
}

// An invalid selection goes to 0, not to the nearest bound: with a count of 4, both 4 and -1
// become 0. The note is built first because it quotes the old value.
void FitSelection(const char* name, int32_t& field, int32_t count, std::vector<std::string>& notes) {
    if (field < 0 || field >= count) {
        notes.push_back(std::string(name) + ": " + std::to_string(field) + " is out of range, reads as 0");
        field = 0;
    }
}

// Unlike selections, star counts go to the nearest bound: 7 becomes 3 and -2 becomes 0.
void FitStars(GlobalData& record, std::vector<std::string>& notes) {
    size_t clamped = 0;
    for (auto& stars : record.AllLevelStars) {
        if (stars < 0 || stars > GlobalData::kMaxStars) {
            stars = std::clamp(stars, 0, GlobalData::kMaxStars);
            ++clamped;
        }
    }
    if (clamped != 0) {
        notes.push_back("AllLevelStars: " + std::to_string(clamped) + " counts outside 0-3 are clamped");
    }
}

// Finds where a number ends, not whether it is well formed: 1-2 counts as one token, and the
// parser judges it later.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The JSON reader refuses a whole document for one number beyond a double (1e400); such a number is
// turned into a text, which the member reader then skips like any value of the wrong type.
std::string QuoteHugeNumbers(std::string_view text) {
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escape is copied together with the character after it, so an escaped quote does
            // not end the string and digits behind it are not taken for a number.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        // The character at i is itself a number character, so the token is never empty and the
        // loop always moves on.
        size_t end = i;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        const std::string_view token = text.substr(i, end - i);
        double value = 0;
        const auto [ptr, ec] = engine::decimal::Read(token.data(), token.data() + token.size(), value);
        // Quotes are added only if the reader consumed the whole token. Otherwise the token passes
        // through as it stands, so that quoting does not hide a malformed number from the parser.
        if (ec == std::errc::result_out_of_range && ptr == token.data() + token.size()) {
            out += '"';
            out += token;
            out += '"';
        } else {
            out += token;
        }
        i = end;
    }
    return out;
}

}  // namespace

std::string WriteRecordJson(const GlobalData& record) { return Write(record, false); }

std::string WriteRecordJsonReadable(const GlobalData& record) { return Write(record, true); }

// The record is not touched until the text has parsed and proved to be an object, so a throw
// leaves it as it was.
std::vector<std::string> ReadRecordJson(std::string_view text, GlobalData& record) {
    const std::string quoted = QuoteHugeNumbers(text);
    const json document = json::parse(quoted.begin(), quoted.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) throw SaveDecodeError("the record is not valid JSON");
    if (!document.is_object()) throw SaveDecodeError("the record is not a JSON object");

    std::vector<std::string> notes;
    VisitFields(record, [&](const char* name, auto& field) {
        const auto member = document.find(name);
        if (member != document.end()) ReadMember(name, *member, field, notes);
    });
    // These checks run on the finished record, so they also cover values it held before the call
    // and that the document does not mention.
    FitSelection("LanguageIndex", record.LanguageIndex, GlobalData::kLanguageCount, notes);
    FitSelection("SelectedCharacter", record.SelectedCharacter, GlobalData::kCharacterCount, notes);
    FitStars(record, notes);
    return notes;
}

}  // namespace tapway
