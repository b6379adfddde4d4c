#pragma once

#include <string>
#include <string_view>

namespace engine::text {

// Turns a logical text into the order it is drawn left to right: Arabic and Farsi letters take their
// joined presentation forms and right-to-left runs are reversed. Each line is converted on its own
// and the line order is kept. Lam-alef fill characters and bidi control marks are dropped. A text
// with no right-to-left letter comes back unchanged.
std::string ToVisual(std::string_view logicalUtf8);

// True when the text holds a strong right-to-left letter (Arabic, Farsi, Hebrew, their presentation
// forms).
bool HasRightToLeft(std::string_view utf8);

}  // namespace engine::text
