#pragma once
// PNG output of captured frames.
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels (rows bottom-up when `bottomUp`, as GL reads them) as an opaque RGB PNG.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              bool bottomUp, std::string* error);

}  // namespace engine
