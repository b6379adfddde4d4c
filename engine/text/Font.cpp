/*
 * Opens font faces with FreeType and wraps each in a HarfBuzz font for measuring. Both resource
 * and disk loading end in FromBytes, which builds the Impl step by step and hands out a Font only
 * once the face has proved usable. A face has one current size, shared by everything that uses it,
 * so Metrics, Advance and the glyph atlas call UseSize before they read anything that depends on
 * size. Character lookups do not depend on it and skip that step.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "engine/platform/Files.h"
#include "engine/text/detail/FontImpl.h"

namespace engine::text {

namespace {
// Atomic, so fonts created on different threads still get different ids.
std::atomic<uint64_t> nextFontId{1};

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Several languages share a face (and the library loads the same files again), so the bytes of a file
// are kept once for as long as a font uses them. A file read again is compared with the kept bytes and
// its own copy dropped when they match, so a changed file (or another backend's) never gets stale bytes.
std::shared_ptr<const std::string> SharedBytes(const std::string& shownAs, std::string bytes) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const std::string>> kept;
    const std::lock_guard lock(mutex);
    std::weak_ptr<const std::string>& slot = kept[shownAs];
    // When the kept bytes are alive but differ, the slot moves on to the new ones; fonts already
    // open hold the old bytes through their own pointer.
    if (auto alive = slot.lock(); alive && *alive == bytes) return alive;
    auto fresh = std::make_shared<const std::string>(std::move(bytes));
    slot = fresh;
    return fresh;
}
}  // namespace

// The order matters: the HarfBuzz font refers to the face, and the face belongs to the library.
// The null checks let FromBytes drop a half-built Impl on any failure. `bytes` is a member, so it
// is freed after this body, when the face no longer reads from it.
Font::Impl::~Impl() {
    if (hbFont) hb_font_destroy(hbFont);  // releases its reference on the face
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
}

// The early return holds only while all size changes to the face go through here. Sizes below 1
// count as 1.
void Font::Impl::UseSize(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == pixelSize) return;
    pixelSize = pixels;
    if (FT_IS_SCALABLE(face)) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    } else if (face->num_fixed_sizes > 0) {
        // A bitmap-only face gets its first strike whatever size was asked for, so its metrics
        // describe that strike.
        FT_Select_Size(face, 0);
    }
    // HarfBuzz keeps its own scale taken from the face; without this call, advances would still
    // come out at the previous size.
    hb_ft_font_changed(hbFont);
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::shared_ptr<const std::string> bytes, std::string name,
                                      std::string* error) {
    // Null bytes become an empty buffer, which FreeType then refuses as unreadable, so no separate
    // error path is needed.
    if (!bytes) bytes = std::make_shared<const std::string>();
    auto impl = std::make_unique<Impl>();
    impl->path = std::move(name);
    impl->bytes = std::move(bytes);
    if (FT_Init_FreeType(&impl->library) != 0) {
        impl->library = nullptr;
        SetError(error, "FreeType could not start for font: " + impl->path);
        return nullptr;
    }
    // FreeType reads the face from the buffer for as long as it is open; the font holds the buffer.
    const auto* data = reinterpret_cast<const FT_Byte*>(impl->bytes->data());
    if (FT_New_Memory_Face(impl->library, data, static_cast<FT_Long>(impl->bytes->size()), 0, &impl->face) !=
        0) {
        impl->face = nullptr;
        SetError(error, "not a readable font file: " + impl->path);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face) && impl->face->num_fixed_sizes == 0) {
        SetError(error, "font has no outlines and no bitmap sizes: " + impl->path);
        return nullptr;
    }
    // GlyphIndex passes code points straight to FreeType, which looks them up in the active
    // character map.
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    // Takes its own reference on the face, released by hb_font_destroy.
    impl->hbFont = hb_ft_font_create_referenced(impl->face);
    impl->family = impl->face->family_name ? impl->face->family_name : "";
    impl->bold = (impl->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // Taken after the last failure return, so a refused file uses up no id.
    impl->id = nextFontId.fetch_add(1);
    impl->UseSize(32);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::unique_ptr<Font> Font::Load(files::ResourceBackend& resources, std::string_view resourcePath,
                                 std::string* error) {
    const std::string shownAs = resources.Describe(resourcePath);
    std::string why;
    // An invalid resource path is never opened; `why` then stays empty and the message says the
    // file was not found.
    std::unique_ptr<files::Stream> stream =
        files::IsResourcePath(resourcePath) ? resources.Open(resourcePath, &why) : nullptr;
    if (!stream) {
        SetError(error, why.empty() ? "font file not found: " + shownAs : "cannot open font: " + why);
        return nullptr;
    }
    auto bytes = files::ReadAll(*stream, kMaxFileBytes, &why);
    if (!bytes) {
        SetError(error, "cannot read font file " + shownAs + ": " + why);
        return nullptr;
    }
    // `shownAs` serves as the key for sharing the bytes and as the font's name.
    return FromBytes(SharedBytes(shownAs, std::move(*bytes)), shownAs, error);
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    files::ReadResult file = files::ReadUserFile(path, kMaxFileBytes);
    switch (file.status) {
        case files::ReadStatus::Ok:
            // This route does not share bytes: loading one path twice holds two copies.
            return FromBytes(std::make_shared<const std::string>(std::move(file.data)), path, error);
        case files::ReadStatus::Missing:
        case files::ReadStatus::NotRegular:
            SetError(error, "font file not found: " + path);
            return nullptr;
        case files::ReadStatus::TooLarge:
        case files::ReadStatus::Failed:
            break;
    }
    SetError(error, "cannot read font file: " + file.error);
    return nullptr;
}

bool Font::HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }

uint32_t Font::GlyphIndex(char32_t codepoint) const {
    return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(codepoint));
}

// FreeType gives these in 1/64 pixel with the descender negative below the baseline: an ascender
// of 1920 becomes 30, and a descender of -448 becomes 7.
FontMetrics Font::Metrics(int pixelSize) const {
    impl_->UseSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    FontMetrics out;
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = -static_cast<float>(m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    return out;
}

float Font::Advance(char32_t codepoint, int pixelSize) const {
    const uint32_t glyph = GlyphIndex(codepoint);
    // Glyph 0 is the font's missing-character box; returning here keeps the width of that box out
    // of the measurement.
    if (glyph == 0) return 0;
    impl_->UseSize(pixelSize);
    return static_cast<float>(hb_font_get_glyph_h_advance(impl_->hbFont, glyph)) / 64.0f;
}

const std::string& Font::Path() const { return impl_->path; }
const std::string& Font::FamilyName() const { return impl_->family; }
bool Font::IsBold() const { return impl_->bold; }
int Font::UnitsPerEm() const { return impl_->face->units_per_EM; }
uint64_t Font::Id() const { return impl_->id; }

}  // namespace engine::text
