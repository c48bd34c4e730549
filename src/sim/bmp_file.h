// Writes a frame as a 24-bit BMP file (bottom-up rows, as the format
// stores them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/screen_image.h"

namespace zrv::sim {

std::vector<std::uint8_t> EncodeBmp(const ScreenImage& image);
// False when the file cannot be written.
bool WriteBmpFile(const std::string& path, const ScreenImage& image);

}  // namespace zrv::sim
