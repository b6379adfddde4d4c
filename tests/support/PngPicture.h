#pragma once
// A PNG a test wrote, read back as RGB rows. The test file defines STB_IMAGE_IMPLEMENTATION (with
// STB_IMAGE_STATIC) before it includes this, once per test program.
#include <stb_image.h>

#include <array>
#include <string>
#include <vector>

namespace engine::test_support {

struct PngPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Empty when the file cannot be read.
inline PngPicture LoadPng(const std::string& path) {
    PngPicture picture;
    int comp = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &comp, 3);
    if (!data) return picture;
    picture.rgb.assign(data, data + size_t(picture.width) * size_t(picture.height) * 3);
    stbi_image_free(data);
    return picture;
}

}  // namespace engine::test_support
