#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/Font.h"

namespace engine::text {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    std::shared_ptr<const std::string> bytes;  // the face reads from here until it is closed
    std::string path;
    std::string family;
    bool bold = false;
    uint64_t id = 0;
    int pixelSize = 0;

    ~Impl();
    // FreeType keeps one active size per face; every user sets the size it needs first.
    void UseSize(int pixels);
};

}  // namespace engine::text
