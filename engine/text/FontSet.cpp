/*
 * Chooses a font per character by walking the chains in order, so the earlier font wins when
 * several have it. Null entries are skipped.
 */
#include "engine/text/FontSet.h"

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace engine::text {

const Font* FontSet::FontFor(char32_t codepoint, bool wantBold) const {
    if (wantBold) {
        for (const Font* f : bold) {
            if (f && f->HasGlyph(codepoint)) return f;
        }
    }
    for (const Font* f : regular) {
        if (f && f->HasGlyph(codepoint)) return f;
    }
    return nullptr;
}

// Null only when neither chain holds a font.
const Font* FontSet::Primary() const {
    for (const Font* f : regular) {
        if (f) return f;
    }
    for (const Font* f : bold) {
        if (f) return f;
    }
    return nullptr;
}

bool FontSet::Covers(std::string_view utf8, std::u32string* missing, bool wantBold) const {
    bool all = true;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n' || c == U'\r' || c == U'\t') continue;
        if (FontFor(c, wantBold)) continue;
        all = false;
        // The search also covers what the caller's string already held, so one string can collect
        // over several texts.
        if (missing && missing->find(c) == std::u32string::npos) missing->push_back(c);
    }
    return all;
}

}  // namespace engine::text
