// Fuzzes the level catalogue reader with whole documents. Whatever it accepts must be a chapter of 24
// levels that writes back to text reading as the very same catalogue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/gameplay/levels/LevelLayoutJson.h"

using namespace tapway;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = ReadChapterCatalogueJson(text, "fuzz.json", &error);
    if (!catalogue) {
        if (error.rfind("fuzz.json: ", 0) != 0) std::abort();  // every error names the file
        return 0;
    }
    if (catalogue->levels.size() != size_t(kChapterLevelCount)) std::abort();
    const std::string written = WriteChapterCatalogueJson(*catalogue);
    const auto again = ReadChapterCatalogueJson(written, "again.json", &error);
    if (!again || WriteChapterCatalogueJson(*again) != written) std::abort();
    return 0;
}
