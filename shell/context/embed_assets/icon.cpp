/*
 * Extracts the first image of an icon file as RGBA pixels. The directory header is checked first,
 * then the range its first entry names, then the PNG signature, and only after that does libpng
 * see the data. The image must decode to exactly 32x32; anything else throws.
 */
#include <cstring>
#include <stdexcept>

#include <png.h>

#include "embed_assets/assets.hpp"

namespace zorvik::embed {
namespace {

constexpr std::uint32_t kIconSide = 32;

// Reads four bytes, lowest first: 20 01 00 00 in hex gives 0x120, or 288. The caller must ensure
// that at + 3 is inside the vector. The top byte is widened to unsigned before the shift, as a
// value of 128 or more would not fit a signed int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// libpng's simplified reader does the conversions (palette, grey, 16-bit, missing alpha) and reports
// errors through its return value instead of longjmp.
std::vector<std::uint8_t> decode_png_rgba(const std::uint8_t* data, std::size_t size, std::uint32_t& width,
                                          std::uint32_t& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        throw std::runtime_error(std::string("the icon's first image is not a valid PNG image: ") + image.message);
    // Set after the header is read, because that call stores the file's own format here.
    image.format = PNG_FORMAT_RGBA;
    width = image.width;
    height = image.height;
    // Checked before the pixel buffer is allocated, which limits it to 64 MiB. Throwing here skips
    // the final read, which would otherwise release libpng's state, hence the explicit free.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        png_image_free(&image);
        throw std::runtime_error("the icon's first image has an unexpected size");
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("the icon's first image does not decode: ") + image.message);
    return pixels;
}

}  // namespace

std::vector<std::uint8_t> decode_first_icon(const std::filesystem::path& ico) {
    const std::vector<std::uint8_t> file = read_file(ico);
    // ICONDIR (6 bytes) then 16-byte entries; the first entry's size and offset locate its image.
    if (file.size() < 22 || file[0] != 0 || file[1] != 0 || file[2] != 1 || file[3] != 0 || (file[4] | file[5]) == 0)
        throw std::runtime_error(ico.string() + " is not an icon file");
    const std::uint32_t size = le32(file, 6 + 8);
    const std::uint32_t offset = le32(file, 6 + 12);
    // Testing offset first keeps the subtraction from wrapping, and offset + size is never formed,
    // as it could overflow. In a 1,000-byte file with offset 900, size may be at most 100.
    if (offset > file.size() || size > file.size() - offset)
        throw std::runtime_error(ico.string() + ": first image lies outside the file");
    static constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(file.data() + offset, kPngMagic, 8) != 0)
        throw std::runtime_error(ico.string() + ": first image is not stored as PNG");
    std::uint32_t w = 0, h = 0;
    auto rgba = decode_png_rgba(file.data() + offset, size, w, h);
    if (w != kIconSide || h != kIconSide)
        throw std::runtime_error(ico.string() + ": first image is " + std::to_string(w) + "x" + std::to_string(h) +
                                 ", expected 32x32");
    return rgba;
}

}  // namespace zorvik::embed
