#pragma once

#include <iterator>
#include <memory>
#include <string>

#include "engine/text/FontSet.h"

namespace engine::files {
class ResourceBackend;
}

namespace engine::text {

class Font;

// The game's standard fonts from the resources' "fonts/" folder: DejaVu Sans, then Noto Sans Arabic, then
// Noto Sans Devanagari, each with its bold face when the file is there.
class FontLibrary {
  public:
    static constexpr const char* kFolder = "fonts/";
    static constexpr const char* kRegularFiles[] = {"DejaVuSans.ttf", "NotoSansArabic-Regular.ttf",
                                                    "NotoSansDevanagari-Regular.ttf"};
    static constexpr const char* kBoldFiles[] = {"DejaVuSans-Bold.ttf", "NotoSansArabic-Bold.ttf",
                                                 "NotoSansDevanagari-Bold.ttf"};

    // Read through the file layer. Null with *error set when a regular font is missing or broken; a
    // missing bold face is no error.
    static std::unique_ptr<FontLibrary> Load(files::ResourceBackend& resources, std::string* error = nullptr);
    // The same from a resource folder on disk.
    static std::unique_ptr<FontLibrary> Load(const std::string& resourceDir, std::string* error = nullptr);
    ~FontLibrary();

    const FontSet& Fonts() const { return set_; }

  private:
    FontLibrary();
    std::unique_ptr<Font> owned_[std::size(kRegularFiles) + std::size(kBoldFiles)];
    FontSet set_;
};

}  // namespace engine::text
