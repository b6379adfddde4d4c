/*
 * Splits tagged text into runs of plain text, each with the style in force where it was written.
 * One pass from left to right gathers characters into a pending run; an understood tag closes that
 * run under the old style before it changes the style state, so flushing must come before the
 * change. Stripping makes the same pass and joins the texts, so both functions agree on what
 * counts as a tag.
 */
#include "engine/text/RichText.h"

#include <charconv>

namespace engine::text {

namespace {

constexpr int kMaxSize = 1000;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length check leaves whole digit pairs after the '#', so v[i + 1] stays in range. "#FF8000"
// gives 1, 128/255 (about 0.502) and 0, and alpha keeps its 1 for lack of a fourth pair.
std::optional<Rgba> ParseColor(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < v.size(); i += 2, ++c) {
        const int hi = HexDigit(v[i]);
        const int lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<int> ParseSize(std::string_view v) {
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Comparing end with the end of the input rejects trailing characters: "12px" parses as 12 but
    // stops at 'p', so the tag is refused.
    if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > kMaxSize) return std::nullopt;
    return n;
}

class Parser {
  public:
    std::vector<StyledSpan> Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // A refused '<' is kept as an ordinary character and the scan goes on right after it.
            // In "<<b>x" the first '<' yields the unknown tag "<b" and stays, then the second
            // opens bold.
            current_.push_back(text[i]);
            ++i;
        }
        Flush();
        return std::move(spans_);
    }

  private:
    // True when the tag was understood and consumed.
    bool ApplyTag(std::string_view tag) {
        if (tag == "b") {
            Flush();
            ++bold_;
            return true;
        }
        if (tag == "/b") {
            // Refusing here keeps the counter from going below zero and leaves the stray tag
            // visible.
            if (bold_ == 0) return false;
            Flush();
            --bold_;
            return true;
        }
        if (tag == "/color") {
            if (colors_.empty()) return false;
            Flush();
            colors_.pop_back();
            return true;
        }
        if (tag == "/size") {
            if (sizes_.empty()) return false;
            Flush();
            sizes_.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            const auto color = ParseColor(tag.substr(6));
            if (!color) return false;
            Flush();
            colors_.push_back(*color);
            return true;
        }
        if (tag.starts_with("size=")) {
            const auto size = ParseSize(tag.substr(5));
            if (!size) return false;
            Flush();
            sizes_.push_back(*size);
            return true;
        }
        return false;
    }

    SpanStyle Style() const {
        SpanStyle s;
        if (!colors_.empty()) s.color = colors_.back();
        s.bold = bold_ > 0;
        if (!sizes_.empty()) s.size = sizes_.back();
        return s;
    }

    void Flush() {
        if (current_.empty()) return;
        const SpanStyle style = Style();
        // Equal neighbours arise when tags cancel out: "a<b></b>b" flushes "a", then nothing, then
        // "b" in the same style, giving one span "ab".
        if (!spans_.empty() && spans_.back().style == style) {
            spans_.back().text += current_;
        } else {
            spans_.push_back({std::move(current_), style});
        }
        // A moved-from string has unspecified contents, so it is emptied explicitly before it is
        // used again.
        current_.clear();
    }

    std::vector<StyledSpan> spans_;
    std::string current_;
    // Stacks let a closing tag bring back the enclosing value. Colour, size and bold are tracked
    // apart, so tags of different kinds may close in any order.
    std::vector<Rgba> colors_;
    std::vector<int> sizes_;
    int bold_ = 0;
};

}  // namespace

std::vector<StyledSpan> ParseRichText(std::string_view text) { return Parser().Run(text); }

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const StyledSpan& span : ParseRichText(text)) out += span.text;
    return out;
}

}  // namespace engine::text
