#include "kit/sdl/picture_io.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/file_replacement.h"
#include "kit/raster/picture_limits.h"
#include "kit/sdl/asset_file.h"

namespace kit {
namespace {

static_assert(std::endian::native == std::endian::little,
              "pictures are read as BGRA bytes into 0xAARRGGBB words");

// Larger files are refused rather than read: no picture of the game comes
// near. Larger pictures are refused by their header (picture_limits.h).
constexpr std::size_t kMaxFileBytes = 64 << 20;

}  // namespace

// PNG only, through libpng's simplified reader: it reads from memory, so a
// file cut short is an error rather than a stale re-read, and its error and
// warning handlers keep libpng's messages in image.message instead of
// printing them, so a damaged picture is reported once, by the caller.
std::unique_ptr<Picture> DecodePicture(const char* path, LoadFailure* failure) {
    std::vector<unsigned char> bytes;
    if (!ReadAssetFile(path, kMaxFileBytes, bytes, failure)) {
        return nullptr;
    }
    return DecodePng(bytes.data(), bytes.size(), failure);
}

std::unique_ptr<Picture> DecodePng(const unsigned char* bytes, std::size_t size,
                                   LoadFailure* failure) {
    if (size == 0) {
        failure->reason = "empty file";
        return nullptr;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes, size) == 0) {
        failure->reason = std::string("not a readable PNG picture (") + image.message + ")";
        return nullptr;
    }
    if (!PictureSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        failure->reason = "picture size out of range (" + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + "; " + kPictureLimitText + ")";
        return nullptr;
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    auto picture = std::make_unique<Picture>();
    picture->pixels =
        PixelBuffer(static_cast<int>(image.width), static_cast<int>(image.height), 0u);
    if (png_image_finish_read(&image, nullptr, picture->pixels.pixels.data(),
                              static_cast<png_int_32>(image.width * 4), nullptr) == 0) {
        failure->reason = std::string("broken PNG picture (") + image.message + ")";
        png_image_free(&image);
        return nullptr;
    }
    return picture;
}

bool WritePng(const PixelBuffer& buffer, const char* path, bool opaque, std::string* error) {
    std::vector<std::uint32_t> pixels(buffer.pixels);
    if (opaque) {
        for (std::uint32_t& pixel : pixels) {
            pixel |= 0xFF000000u;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(buffer.width);
    image.height = static_cast<png_uint_32>(buffer.height);
    image.format = PNG_FORMAT_BGRA;
    // Not libpng's own file writing: it removes the path when a write fails,
    // whatever the path was. A replacement touches nothing but its own file
    // until the picture is whole.
    FileReplacement file;
    if (!file.Begin(path, error)) {
        return false;
    }
    errno = 0;
    if (png_image_write_to_stdio(&image, file.Stream(), 0, pixels.data(), buffer.width * 4,
                                 nullptr) == 0) {
        // A failed write (a full disk) says why, not only that libpng stopped.
        *error =
            std::ferror(file.Stream()) != 0 && errno != 0 ? std::strerror(errno) : image.message;
        return false;
    }
    return file.Commit(error);
}

}  // namespace kit
