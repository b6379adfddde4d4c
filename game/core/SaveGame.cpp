/*
 * Joins the record, JSON, encryption and file layers into one save and one load. Saving runs
 * record, JSON, serialized document, encrypted text, file; loading drops a byte-order mark and
 * undoes the same steps in reverse. Load turns exceptions into a status, keeping failure to read
 * the file apart from failure to decode it, because the two need different handling by the caller.
 */
#include "game/core/SaveGame.h"

#include <exception>

#include "game/core/DataEncrypter.h"
#include "game/core/RecordJson.h"
#include "game/core/SaveError.h"
#include "game/core/SaveFile.h"

namespace tapway::save_game {
namespace {

// A byte-order mark selects the text's encoding; the save text itself is pure ASCII.
std::string WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) return std::string(text.substr(3));
    const bool little = text.starts_with("\xFF\xFE");
    const bool big = text.starts_with("\xFE\xFF");
    if (!little && !big) return std::string(text);
    text.remove_prefix(2);
    // The loop below reads bytes in pairs, so an odd count would run past the end.
    if (text.size() % 2 != 0) throw SaveDecodeError("the save text is not valid UTF-16");
    std::string ascii;
    ascii.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        // The letter A is 41 00 in little-endian order and 00 41 in big-endian; both give low 0x41
        // and high 0.
        const auto low = static_cast<unsigned char>(text[little ? i : i + 1]);
        const auto high = static_cast<unsigned char>(text[little ? i + 1 : i]);
        if (high != 0 || low >= 0x80) throw SaveDecodeError("the save text is not Base64");
        ascii += static_cast<char>(low);
    }
    return ascii;
}

}  // namespace

std::string Encode(const GlobalData& record, std::string_view passPhrase) {
    return DataEncrypter::Encrypt(DataEncrypter::Serialize(WriteRecordJson(record)), passPhrase);
}

GlobalData Decode(std::string_view fileText, std::vector<std::string>& notes, std::string_view passPhrase) {
    const std::string json =
        DataEncrypter::Deserialize(DataEncrypter::Decrypt(WithoutByteOrderMark(fileText), passPhrase));
    GlobalData record;
    // An empty document is not an error: it gives the default record and leaves the notes as they
    // were.
    if (!json.empty()) notes = ReadRecordJson(json, record);
    return record;
}

LoadResult Load(const std::string& path, std::string_view passPhrase) {
    LoadResult result;
    std::optional<std::string> text;
    try {
        text = save_file::Read(path);
    } catch (const std::exception& error) {
        result.status = LoadResult::Status::NotRead;
        result.error = error.what();
        return result;
    }
    // The result still has its initial status, Missing, and the default record.
    if (!text) return result;
    try {
        result.record = Decode(*text, result.notes, passPhrase);
        result.status = LoadResult::Status::Loaded;
    } catch (const std::exception& error) {
        // Starts afresh, so an unreadable save carries the default record and no notes.
        result = LoadResult{};
        result.status = LoadResult::Status::Unreadable;
        result.error = error.what();
    }
    return result;
}

std::optional<std::string> Save(const std::string& path, const GlobalData& record,
                                std::string_view passPhrase) {
    // Encoding finishes before the disk is touched, so an exception there leaves the old save in
    // place.
    return save_file::WriteAtomically(path, Encode(record, passPhrase));
}

}  // namespace tapway::save_game
