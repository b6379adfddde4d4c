/*
 * Turns a captured RGBA frame into a three-channel PNG: the buffer is checked, the rows are copied
 * top-down without their alpha, and the image is encoded into a string that goes to disk in one
 * call. The check, the encoding and the write can each end it with false and a message, when the
 * caller gave an `error`.
 */
#include "engine/render/Screenshot.h"

#include "engine/platform/Files.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              bool bottomUp, std::string* error) {
    // The product is taken in size_t so that large dimensions cannot overflow int. A longer buffer
    // passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "cannot write the screenshot '" + path + "': no pixels";
        return false;
    }
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With height 4 and `bottomUp`, output row 0 reads source row 3 and output row 3 reads
        // source row 0.
        const int from = bottomUp ? height - 1 - y : y;
        const unsigned char* src = &rgba[size_t(from) * size_t(width) * 4];
        unsigned char* dst = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // Encoded in memory and written through the file layer: whole or not at all, never through a symlink.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = "cannot encode the screenshot '" + path + "'";
        return false;
    }
    if (const auto failure = files::WriteUserFileAtomically(path, png)) {
        if (error) *error = "cannot write the screenshot '" + path + "': " + *failure;
        return false;
    }
    return true;
}

}  // namespace engine
