#pragma once

#include <string>
#include <string_view>

namespace engine::text {

// Malformed bytes decode to U+FFFD, one per bad byte, so broken input still shows something.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine::text
