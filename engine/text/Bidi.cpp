/*
 * Converts logical text to drawing order with FriBidi. AnalyseParagraph finds the embedding levels
 * and shapes the Arabic letters while keeping one entry per input character; ReorderLine then
 * works out, for a range of that paragraph, which logical index is drawn at each place. ToVisual
 * runs the two on each line and drops the leftover marks only at the end, because the indexes rely
 * on the shaped text keeping its length.
 */
#include "engine/text/Bidi.h"

#include <fribidi.h>

#include <numeric>

#include "engine/text/Utf8.h"
#include "engine/text/detail/BidiParagraph.h"

namespace engine::text {

namespace detail {

namespace {
constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
}

// Both tests matter: an embedding control such as RLE carries the right-to-left bit but is no
// letter, and Arabic digits are no letters either.
bool IsRightToLeftLetter(char32_t c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return FRIBIDI_IS_LETTER(type) && FRIBIDI_IS_RTL(type);
}

bool IsDroppedAfterShaping(char32_t c) {
    // Shaping a lam-alef pair puts the ligature in one position and this fill character in the
    // other, which keeps the length unchanged.
    if (c == FRIBIDI_CHAR_FILL) return true;
    // LRM, RLM, ALM and the embedding, override and isolate controls.
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

BidiParagraph AnalyseParagraph(std::u32string_view logical) {
    BidiParagraph p;
    const auto len = static_cast<FriBidiStrIndex>(logical.size());
    p.shaped.assign(logical.begin(), logical.end());
    if (len == 0) {
        p.baseDir = FRIBIDI_PAR_LTR;
        return p;
    }
    const auto* chars = reinterpret_cast<const FriBidiChar*>(p.shaped.data());
    std::vector<FriBidiCharType> types(len);
    std::vector<FriBidiBracketType> brackets(len);
    std::vector<FriBidiLevel> levels(len);
    std::vector<FriBidiArabicProp> arabic(len);
    fribidi_get_bidi_types(chars, len, types.data());
    fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
    // A neutral base lets FriBidi take the direction from the first strong character; it writes
    // its choice back here, and `baseDir` keeps it.
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) {
        // Allocation failure inside FriBidi: draw the text as it came.
        p.baseDir = FRIBIDI_PAR_LTR;
        // Level 0 throughout means nothing is reversed; one entry per character keeps both arrays
        // as long as `shaped`.
        p.types.assign(len, FRIBIDI_TYPE_LTR);
        p.levels.assign(len, 0);
        return p;
    }
    fribidi_get_joining_types(chars, len, arabic.data());
    // Joining rewrites `arabic` from what each letter can do to the form it takes beside its
    // neighbours, and shaping reads that, so this order is fixed.
    fribidi_join_arabic(types.data(), len, levels.data(), arabic.data());
    fribidi_shape(kFlags, levels.data(), len, arabic.data(), reinterpret_cast<FriBidiChar*>(p.shaped.data()));

    p.types.assign(types.begin(), types.end());
    p.levels.assign(levels.begin(), levels.end());
    p.baseDir = base;
    for (FriBidiStrIndex i = 0; i < len; ++i) {
        if (FRIBIDI_IS_LETTER(types[i]) && FRIBIDI_IS_RTL(types[i])) {
            p.hasRightToLeft = true;
            break;
        }
    }
    return p;
}

// Entry k is the logical index, counted from the paragraph's start, of the character drawn k-th
// from the left. For right-to-left letters throughout, start 2 and end 5 give 4, 3, 2. The range
// is clamped, and an empty one gives an empty result.
std::vector<int> ReorderLine(const BidiParagraph& paragraph, int start, int end) {
    const int total = static_cast<int>(paragraph.shaped.size());
    std::vector<int> order;
    if (start < 0) start = 0;
    if (end > total) end = total;
    if (start >= end) return order;
    std::vector<FriBidiStrIndex> map(total);
    std::iota(map.begin(), map.end(), 0);
    if (!paragraph.hasRightToLeft && paragraph.baseDir == FRIBIDI_PAR_LTR) {
        order.assign(map.begin() + start, map.begin() + end);
        return order;
    }
    // FriBidi writes to the levels and the string it is given, so it works on copies and the
    // paragraph can serve further lines.
    std::vector<FriBidiCharType> types(paragraph.types.begin(), paragraph.types.end());
    std::vector<FriBidiLevel> levels(paragraph.levels.begin(), paragraph.levels.end());
    std::u32string visual = paragraph.shaped;
    const FriBidiLevel result = fribidi_reorder_line(
        kFlags, types.data(), end - start, start, static_cast<FriBidiParType>(paragraph.baseDir),
        levels.data(), reinterpret_cast<FriBidiChar*>(visual.data()), map.data());
    // Zero reports failure; the map may be half changed, so logical order is restored.
    if (result == 0) std::iota(map.begin(), map.end(), 0);
    order.assign(map.begin() + start, map.begin() + end);
    return order;
}

}  // namespace detail

std::string ToVisual(std::string_view logicalUtf8) {
    if (!HasRightToLeft(logicalUtf8)) return std::string(logicalUtf8);
    const std::u32string text = DecodeUtf8(logicalUtf8);
    std::u32string out;
    out.reserve(text.size());
    size_t lineStart = 0;
    // The `<=` lets a text ending in a line break make one last pass over an empty line, which
    // adds nothing and leaves the loop.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find(U'\n', lineStart);
        if (lineEnd == std::u32string::npos) lineEnd = text.size();
        std::u32string_view line(text.data() + lineStart, lineEnd - lineStart);
        // Kept out of the reordering, which could carry it to the left end of a right-to-left
        // line, and put back before the line break.
        const bool carriageReturn = !line.empty() && line.back() == U'\r';
        if (carriageReturn) line.remove_suffix(1);
        const detail::BidiParagraph p = detail::AnalyseParagraph(line);
        for (int index : detail::ReorderLine(p, 0, static_cast<int>(line.size()))) {
            const char32_t c = p.shaped[index];
            if (!detail::IsDroppedAfterShaping(c)) out.push_back(c);
        }
        if (carriageReturn) out.push_back(U'\r');
        if (lineEnd == text.size()) break;
        out.push_back(U'\n');
        lineStart = lineEnd + 1;
    }
    return EncodeUtf8(out);
}

bool HasRightToLeft(std::string_view utf8) {
    for (char32_t c : DecodeUtf8(utf8)) {
        if (detail::IsRightToLeftLetter(c)) return true;
    }
    return false;
}

}  // namespace engine::text
