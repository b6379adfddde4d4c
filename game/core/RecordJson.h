#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/GlobalData.h"

namespace tapway {

// The record as one compact JSON object, members in declaration order, no white space.
std::string WriteRecordJson(const GlobalData& record);

// The same members, one per line, for people to read; arrays stay on one line each.
std::string WriteRecordJsonReadable(const GlobalData& record);

// Reads the members of a JSON object over `record`: unknown members are ignored, missing ones keep
// their value, arrays are fitted to their fixed sizes, values of the wrong type or beyond 32 bits
// are skipped, and out-of-range selections are brought back into range. Returns a note for each
// value that was skipped or changed. Throws SaveDecodeError when the text is not a JSON object.
std::vector<std::string> ReadRecordJson(std::string_view json, GlobalData& record);

}  // namespace tapway
