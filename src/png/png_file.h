// PNG pictures of captured frames and windows, compressed, through Debian's
// stb image writer and reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/screen_image.h"

namespace zrv {

// The frame (blue, green, red, ignored; any stride) as an RGB PNG file.
// False when the frame is empty or the file could not be written.
bool WritePngFile(const std::filesystem::path& file, const ScreenImage& frame);
// The same PNG in memory (empty on failure).
std::vector<std::uint8_t> EncodePng(const ScreenImage& frame);
// Reads a PNG file back into a 32-bit frame; false when it is not one.
bool ReadPngFile(const std::filesystem::path& file, ScreenImage& out);

}  // namespace zrv
