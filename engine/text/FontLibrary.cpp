#include "engine/text/FontLibrary.h"

#include <filesystem>

#include "engine/text/Font.h"

namespace engine::text {

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

std::unique_ptr<FontLibrary> FontLibrary::Load(const std::string& resourceDir, std::string* error) {
    const std::filesystem::path dir = std::filesystem::path(resourceDir) / "fonts";
    std::unique_ptr<FontLibrary> library(new FontLibrary());
    int slot = 0;
    for (const char* name : kRegularFiles) {
        auto font = Font::Load((dir / name).string(), error);
        if (!font) return nullptr;
        library->set_.regular.push_back(font.get());
        library->owned_[slot++] = std::move(font);
    }
    for (const char* name : kBoldFiles) {
        const std::filesystem::path path = dir / name;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        auto font = Font::Load(path.string(), error);
        if (!font) return nullptr;
        library->set_.bold.push_back(font.get());
        library->owned_[slot++] = std::move(font);
    }
    return library;
}

}  // namespace engine::text
