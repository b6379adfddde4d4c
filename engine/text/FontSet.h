#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class Font;

// Fallback chains: a character is drawn with the first font of the chain that has it. Bold text tries
// the bold chain first, then the regular one. The fonts are owned elsewhere and must outlive the set.
struct FontSet {
    std::vector<const Font*> regular;
    std::vector<const Font*> bold;

    // Null when no font of the chains has the character.
    const Font* FontFor(char32_t codepoint, bool wantBold = false) const;
    // The first regular font (or bold when there is none); draws what no font has.
    const Font* Primary() const;
    // True when every character of the text (line breaks and tabs aside) is in some font of the chain;
    // the missing ones are appended to *missing, once each.
    bool Covers(std::string_view utf8, std::u32string* missing = nullptr, bool wantBold = false) const;
};

}  // namespace engine::text
