#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Rgba.h"

namespace engine::text {

// What tags set on a span; an empty field keeps the text's own value.
struct SpanStyle {
    std::optional<Rgba> color;
    bool bold = false;
    std::optional<int> size;  // pixels
    bool operator==(const SpanStyle&) const = default;
};

struct StyledSpan {
    std::string text;  // UTF-8
    SpanStyle style;
    bool operator==(const StyledSpan&) const = default;
};

// Reads <color=#RRGGBB>, <color=#RRGGBBAA>, <b>, <size=N> (1..1000) and their closing tags, which may
// nest. A tag that is unknown, malformed, or closes nothing open stays in the text as written; a tag
// left open runs to the end. Neighbouring spans of equal style are merged; empty spans are dropped.
std::vector<StyledSpan> ParseRichText(std::string_view text);

// The text without the tags that ParseRichText understands.
std::string StripRichText(std::string_view text);

}  // namespace engine::text
