/*
 * Decodes PNG files into pictures with alpha in the top byte, and writes buffers out as opaque RGB
 * PNGs, with stb_image and stb_image_write compiled in here. Decoding reads the whole file through
 * ReadFileBytes, checks the signature and walks the chunks to verify each checksum. It then asks
 * stb_image for the size alone, so an oversized picture is refused before any pixels are
 * allocated, and only then decodes.
 */
#include "kit/stb/png_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "kit/raster/picture_limits.h"
#include "kit/stb/file_bytes.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_SIMD  // the same pixels on every build; PNG decoding is not where time goes
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace kit {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads four bytes as a big-endian value, the byte order PNG uses for chunk lengths and checksums.
std::uint32_t ReadBigEndian(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Computes a bitwise CRC-32 without a lookup table; each PNG chunk's checksum covers its type and
// its data.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// stb_image takes a PNG's chunks on trust; libpng, which reads the
// pictures on the desktop, refuses a chunk whose checksum does not match,
// and so does this. libpng needs no end marker after the image data, where
// stb_image does: a file whose chunks end whole without one gets one. A file
// cut inside a chunk is left to stb_image, which refuses it when pixels are
// missing, as libpng does.
bool CheckChunks(std::vector<unsigned char>& bytes, std::string* error) {
    static constexpr unsigned char kEnd[12] = {0,   0,   0,    0,    'I',  'E',
                                               'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::size_t at = sizeof kPngSignature;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence the 12
    // bytes beyond `length`. For example, a 13-byte IHDR right after the signature spans bytes 8
    // to 32, and the next chunk starts at 33.
    while (at + 12 <= bytes.size()) {
        const std::size_t length = ReadBigEndian(bytes.data() + at);
        // The test is written as a subtraction, which the loop condition keeps from going below
        // zero, so a huge length cannot overflow the sum.
        if (length > bytes.size() - at - 12) {
            return true;
        }
        const unsigned char* type = bytes.data() + at + 4;
        if (Crc32(type, length + 4) != ReadBigEndian(type + 4 + length)) {
            *error = "broken PNG picture (a checksum does not match in chunk " +
                     std::string(reinterpret_cast<const char*>(type), 4) + ")";
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += length + 12;
    }
    // When the chunks end exactly at the file's end with no IEND, the end chunk is appended.
    // Trailing bytes too few for a chunk header leave the file as it is.
    if (at == bytes.size()) {
        bytes.insert(bytes.end(), std::begin(kEnd), std::end(kEnd));
    }
    return true;
}

}  // namespace

std::unique_ptr<Picture> DecodePngFile(const char* path, std::string* error) {
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes, error)) {
        return nullptr;
    }
    if (bytes.empty()) {
        *error = "empty file";
        return nullptr;
    }
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        *error = "not a readable PNG picture (no PNG signature)";
        return nullptr;
    }
    if (!CheckChunks(bytes, error)) {
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        *error = std::string("not a readable PNG picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // Larger pictures are refused before decoding (picture_limits.h).
    if (width <= 0 || height <= 0 || !PictureSizeAllowed(width, height)) {
        *error = "picture size out of range (" + std::to_string(width) + " x " +
                 std::to_string(height) + "; " + kPictureLimitText + ")";
        return nullptr;
    }
    // Asks for four channels whatever the file holds, so every pixel arrives as R, G, B, A bytes.
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        const char* reason = stbi_failure_reason();
        *error = std::string("broken PNG picture (") +
                 (reason != nullptr && *reason != '\0' ? reason : "cannot be decoded") + ")";
        return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    picture->pixels = PixelBuffer(width, height, 0u);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // Each pixel is repacked as alpha, red, green, blue from the top byte down: bytes 0x10,
        // 0x20, 0x30, 0xFF become 0xFF102030.
        picture->pixels.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 |
                                    static_cast<std::uint32_t>(p[0]) << 16 |
                                    static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return picture;
}

bool WriteOpaquePngFile(const PixelBuffer& buffer, const char* path, std::string* error) {
    // Uses three bytes per pixel; the top byte of each pixel, its alpha, is dropped, so the file
    // is opaque.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(buffer.width) * buffer.height * 3);
    unsigned char* out = rgb.data();
    for (const std::uint32_t pixel : buffer.pixels) {
        *out++ = static_cast<unsigned char>(pixel >> 16);
        *out++ = static_cast<unsigned char>(pixel >> 8);
        *out++ = static_cast<unsigned char>(pixel);
    }
    if (stbi_write_png(path, buffer.width, buffer.height, 3, rgb.data(), buffer.width * 3) == 0) {
        *error = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

}  // namespace kit
