#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::files {
class ResourceBackend;
}

namespace engine::text {

// Line metrics at one pixel size, in pixels; descender is positive (below the baseline).
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

// One font face, read whole into memory and opened by FreeType from there (a phone's packaged fonts
// have no path on disk). Not thread-safe: use it from the thread that draws text.
class Font {
  public:
    // A font is a few megabytes at most; a larger file is refused, not read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    // The face in `bytes`, which the font keeps alive; `name` is how Path() and messages show it.
    // Returns null and fills *error (when given) for bytes that are not a usable font.
    static std::unique_ptr<Font> FromBytes(std::shared_ptr<const std::string> bytes, std::string name,
                                           std::string* error = nullptr);
    // A resource by resource path ("fonts/DejaVuSans.ttf") through the file layer.
    static std::unique_ptr<Font> Load(files::ResourceBackend& resources, std::string_view resourcePath,
                                      std::string* error = nullptr);
    // A font file on disk (tools and tests). Null with *error set for a missing, unreadable or broken file.
    static std::unique_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool HasGlyph(char32_t codepoint) const;
    uint32_t GlyphIndex(char32_t codepoint) const;  // 0 when the font lacks it
    FontMetrics Metrics(int pixelSize) const;
    // Horizontal advance in pixels of one character, unshaped; 0 when the font lacks it.
    float Advance(char32_t codepoint, int pixelSize) const;

    const std::string& Path() const;
    const std::string& FamilyName() const;
    bool IsBold() const;
    int UnitsPerEm() const;
    // Unique for the life of the program, so caches never confuse a freed font with a new one.
    uint64_t Id() const;

    struct Impl;
    Impl& GetImpl() const { return *impl_; }

  private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
