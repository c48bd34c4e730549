/*
 * Converts frames to PNG and back with the stb libraries, which are compiled privately into this
 * unit and without their own file access. Writing goes through EncodePng in memory and then to
 * disk; reading loads the whole file before decoding. The frame's blue, green, red order is
 * swapped to the library's red, green, blue on the way out and restored on the way in.
 */
#include "png/png_file.h"

#include <fstream>
#include <iterator>

// The library's own code, built once here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace zrv {

namespace {

// Game frames are flat colours and text: a middle level packs them nearly
// as well as the highest and in a fraction of the time.
constexpr int kCompressionLevel = 6;

// The encoder's output callback: context is the vector given to stbi_write_png_to_func, and each
// call appends to it.
void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const ScreenImage& frame) {
    std::vector<std::uint8_t> png;
    if (frame.width <= 0 || frame.height <= 0 || frame.bytesPerPixel < 3) return png;
    // The last row needs no padding after its pixels. With width 10, height 3, 4 bytes per pixel
    // and stride 48, that is 48 * 2 + 40 = 136 bytes, not 144.
    const std::size_t need = static_cast<std::size_t>(frame.stride) * static_cast<std::size_t>(frame.height - 1) +
                             static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.bytesPerPixel);
    if (frame.pixels.size() < need) return png;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3);
    std::uint8_t* dst = rgb.data();
    for (int y = 0; y < frame.height; ++y) {
        // Each row starts from its own address, so stride padding never reaches the packed RGB
        // buffer.
        const std::uint8_t* src = frame.At(0, y);
        for (int x = 0; x < frame.width; ++x, src += frame.bytesPerPixel, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    stbi_write_png_compression_level = kCompressionLevel;
    if (!stbi_write_png_to_func(Collect, &png, frame.width, frame.height, 3, rgb.data(), frame.width * 3)) png.clear();
    return png;
}

bool WritePngFile(const std::filesystem::path& file, const ScreenImage& frame) {
    const std::vector<std::uint8_t> png = EncodePng(frame);
    // Encoding comes before the file is opened, so a frame that can't be encoded leaves an
    // existing file untouched.
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

bool ReadPngFile(const std::filesystem::path& file, ScreenImage& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The decoder takes its length as an int, hence the upper limit.
    if (bytes.empty() || bytes.size() > 0x7fffffff) return false;
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, so the loop can step by 3 and channels
    // goes unused.
    stbi_uc* rgb = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                         &w, &h, &channels, 3);
    if (!rgb) return false;
    // Reached only after a successful decode; on the earlier failures the caller's frame keeps its
    // contents.
    out.Reset(w, h);
    const stbi_uc* src = rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, src += 3) out.SetPixel(x, y, MakeColorref(src[0], src[1], src[2]));
    }
    stbi_image_free(rgb);
    return true;
}

}  // namespace zrv
