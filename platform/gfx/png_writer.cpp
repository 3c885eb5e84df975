// PNG output through libpng: indexed pictures of 8-bit surfaces and true-colour pixel buffers.
#include "platform/gfx/png_writer.h"

#include <png.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/file.h"

namespace plat {
namespace {

// Appends what libpng writes to the vector its io pointer names.
void append_to_buffer(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writes `height` rows of `width` pixels of the colour type; `row(y, bytes)` fills one row. The
// picture is made in memory and written with one write through the platform's files, whose
// failures (a full disk) are told as such.
bool write_rows(const std::string& path, int32_t width, int32_t height, int colour_type,
                const std::vector<png_color>& colours,
                const std::function<const uint8_t*(int32_t)>& row) {
    std::vector<uint8_t> image;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &image, append_to_buffer, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) png_write_row(png, row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    auto file = File::open(path, OpenMode::ReadWrite);
    if (!file) file = File::create_new(path);
    return file && file->truncate(0) && file->write_at(0, image) && file->close();
}

}  // namespace

bool write_png(const std::string& path, const Surface& surface, const Palette& palette) {
    if (!surface.valid()) return false;
    std::vector<png_color> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    return write_rows(path, surface.width(), surface.height(), PNG_COLOR_TYPE_PALETTE, colours,
                      [&](int32_t y) { return surface.row(y); });
}

bool write_rgb_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                   int32_t stride) {
    if (pixels == nullptr || width <= 0 || height <= 0 || stride / 4 < width) return false;
    std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
    return write_rows(path, width, height, PNG_COLOR_TYPE_RGB, {}, [&](int32_t y) {
        const auto* in = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * stride);
        for (int32_t x = 0; x < width; ++x) {
            line[3 * x] = static_cast<uint8_t>(in[x] >> 16);
            line[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            line[3 * x + 2] = static_cast<uint8_t>(in[x]);
        }
        return line.data();
    });
}

}  // namespace plat
