/*
 * Loads the listed font files in order, storing each font twice: as an owner in `owned_` and as a
 * raw pointer in the chains of `set_`. List order therefore becomes fallback order.
 */
#include "engine/text/FontLibrary.h"

#include "engine/platform/Files.h"
#include "engine/text/Font.h"

namespace engine::text {

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

std::unique_ptr<FontLibrary> FontLibrary::Load(files::ResourceBackend& resources, std::string* error) {
    std::unique_ptr<FontLibrary> library(new FontLibrary());
    // Counts fonts loaded, not list positions: if the first bold file is absent, the second takes
    // slot 3.
    int slot = 0;
    for (const char* name : kRegularFiles) {
        auto font = Font::Load(resources, std::string(kFolder) + name, error);
        if (!font) return nullptr;
        library->set_.regular.push_back(font.get());
        library->owned_[slot++] = std::move(font);
    }
    for (const char* name : kBoldFiles) {
        const std::string path = std::string(kFolder) + name;
        // Only absence is tolerated; a bold file that exists but does not load fails the whole
        // library.
        if (!resources.IsFile(path)) continue;
        auto font = Font::Load(resources, path, error);
        if (!font) return nullptr;
        library->set_.bold.push_back(font.get());
        library->owned_[slot++] = std::move(font);
    }
    return library;
}

std::unique_ptr<FontLibrary> FontLibrary::Load(const std::string& resourceDir, std::string* error) {
    // The fonts hold their own bytes, so the folder backend need not outlive them.
    const auto resources = files::DirectoryBackend(resourceDir);
    return Load(*resources, error);
}

}  // namespace engine::text
