#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/BuildSettings.h"
#include "game/core/GlobalData.h"

namespace tapway {

// The whole chain between the record and the save file's text, shared by the game and the save tool.
namespace save_game {

// The file text of a record: Base64 of the encrypted XML document around the compact JSON.
std::string Encode(const GlobalData& record, std::string_view passPhrase = settings::HashKey());

// Reads a save file's text over a default record. Throws SaveDecodeError when a layer cannot be
// decoded; `notes` receives what was skipped or fitted while reading the record.
GlobalData Decode(std::string_view fileText, std::vector<std::string>& notes,
                  std::string_view passPhrase = settings::HashKey());

struct LoadResult {
    // Unreadable: read whole but not decodable (safe to move aside). NotRead: the file is there but could
    // not be read (an error, not a regular file, too large); it must be left alone and not written over.
    enum class Status { Missing, Loaded, Unreadable, NotRead };
    Status status = Status::Missing;
    GlobalData record;               // the defaults unless the file was loaded
    std::vector<std::string> notes;  // values skipped or fitted while reading
    std::string error;               // why the file is unreadable or was not read
};

// Loads the save at `path`; never throws for a missing or undecodable file.
LoadResult Load(const std::string& path, std::string_view passPhrase = settings::HashKey());

// Writes the record's save atomically. Returns an error message, or nothing on success.
std::optional<std::string> Save(const std::string& path, const GlobalData& record,
                                std::string_view passPhrase = settings::HashKey());

}  // namespace save_game
}  // namespace tapway
