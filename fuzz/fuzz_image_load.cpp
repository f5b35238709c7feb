// libFuzzer target for the kit's picture loading: each input is a file that
// the kit loads as a whole picture and as sheets of a few geometries, then
// draws every way the game does (placed, centred and scaled, additive, into
// a surface and the surface onto the back buffer) and releases again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"

namespace {

struct SheetShape {
    int count, columns, rows, cellWidth, cellHeight;
};

// The game's own sheet geometries, and a few odd ones.
constexpr SheetShape kShapes[] = {
    {16, 4, 4, 64, 64}, {10, 10, 1, 128, 128}, {16, 16, 1, 32, 32}, {6, 6, 1, 32, 192},
    {9, 9, 1, 90, 90},  {4, 2, 2, 1, 1},       {5, 2, 2, 3, 7},     {3, 1, 3, 5, 2},
};

int surface = -1;

bool StartKit() {
    static std::unique_ptr<kit::Backend> backend =
        kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true});
    kit::UseBackend(backend.get());
    kit::SetScreenMode(640, 480, 16, 60);
    if (kit::Init() != 0) {
        std::fprintf(stderr, "fuzz_image_load: the kit does not start: %s\n", kit::LastError());
        std::abort();
    }
    surface = kit::MakeSurface(200, 150, 0);
    return true;
}

void DrawEveryWay(int image) {
    kit::DrawImage(10, 20, image, 1);
    kit::DrawImage(-7, -3, image, 0);
    kit::DrawImage(630, 470, image, 1);
    kit::DrawImageCentered(320, 240, 1.0, 0.0, image, 1, 0);
    kit::DrawImageCentered(100, 100, 2.0, 0.0, image, 1, 0);
    kit::DrawImageCentered(490, 380, 0.75, 0.0, image, 0, 1);
    kit::SetBlendMode(kit::kBlendAdd, 255);
    kit::DrawImageCentered(50, 50, 3.0, 0.0, image, 1, 0);
    kit::SetBlendMode(kit::kBlendNormal, 0);

    kit::SetDrawTarget(surface);
    kit::DrawImage(5, 5, image, 1);
    kit::DrawImageCentered(100, 75, 1.5, 0.0, image, 1, 0);
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::DrawImage(-20, -10, surface, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = StartKit();
    (void)started;

    // The input as a file the kit can open by name, without touching a disk.
    const int fd = memfd_create("picture", 0);
    if (fd < 0) {
        return 0;
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) {
            close(fd);
            return 0;
        }
        written += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    const int image = kit::LoadImage(path.c_str(), 0);
    if (image != -1) {
        DrawEveryWay(image);
        kit::DeleteImage(image);
    }
    for (const SheetShape& shape : kShapes) {
        int cells[16];
        kit::LoadImageSheet(path.c_str(), shape.count, shape.columns, shape.rows, shape.cellWidth,
                            shape.cellHeight, cells, 0);
        for (int k = 0; k < shape.count; ++k) {
            if (cells[k] != -1) {
                DrawEveryWay(cells[k]);
                kit::DeleteImage(cells[k]);
            }
        }
    }
    kit::ClearTarget();
    close(fd);
    return 0;
}
