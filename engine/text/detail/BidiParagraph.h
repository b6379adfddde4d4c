#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text::detail {

// One paragraph (no line breaks inside) after bidi analysis and Arabic joining, still in logical order.
struct BidiParagraph {
    std::u32string shaped;  // presentation forms and mirrored brackets, logical order
    std::vector<uint32_t> types;
    std::vector<uint8_t> levels;
    uint32_t baseDir = 0;
    bool hasRightToLeft = false;
};

BidiParagraph AnalyseParagraph(std::u32string_view logical);

// Logical indices of [start, end) of the paragraph in visual (left-to-right) order.
std::vector<int> ReorderLine(const BidiParagraph& paragraph, int start, int end);

// Characters that take no room once the conversion is done: lam-alef fill and bidi controls.
bool IsDroppedAfterShaping(char32_t c);

bool IsRightToLeftLetter(char32_t c);

}  // namespace engine::text::detail
