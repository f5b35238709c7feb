// Runs the SDL kit offscreen behind the kit:: functions, with a temporary
// folder for generated test pictures and sounds.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/picture_io.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/sdl/sdl_kit.h"

namespace kittest {

using Pixel = std::function<std::uint32_t(int x, int y)>;

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "doromoka-kit-XXXXXX");
        // mkdtemp rewrites its argument in place, so it needs a writable, NUL-terminated copy of
        // the pattern ending in XXXXXX.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = mkdtemp(name.data());
    }
    ~TempFolder() {
        // The error_code overload keeps removal from throwing inside a destructor, and a failed
        // cleanup is not reported.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Joins a name onto the folder's path; the file itself is not created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Writes a w x h PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
inline void WritePng(const std::string& path, int w, int h, const Pixel& pixel) {
    kit::PixelBuffer buffer(w, h, 0u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            buffer.Row(y)[x] = pixel(x, y);
        }
    }
    std::string error;
    // A fatal assertion in this void helper records the failure with the writer's error text and
    // returns from WritePng only; the calling test keeps running.
    ASSERT_TRUE(kit::WritePng(buffer, path.c_str(), false, &error)) << error;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when this returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mono 16-bit WAV file with a tone of `seconds`.
inline void WriteWav(const std::string& path, double seconds) {
    const int rate = 22050;
    // Truncates to whole samples: 1.5 seconds gives 33075.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string data;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        data.push_back(static_cast<char>(v));
        data.push_back(static_cast<char>(v >> 8));
    };
    data += "RIFF";
    // The RIFF size counts everything after these eight bytes: the 36 remaining header bytes plus
    // two bytes per sample.
    put32(36 + samples * 2);
    data += "WAVEfmt ";
    // A 16-byte format chunk: PCM, one channel, the rate, rate × 2 bytes per second, block align
    // 2, 16 bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    data += "data";
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The signed sample is cast to unsigned so put16 writes its two's-complement bytes low
        // byte first.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
    }
    WriteBytes(path, data);
}

// Starts an offscreen SDL kit and makes it the current backend.
class KitTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(true); }
    void TearDown() override { Stop(); }

    void Start(bool fastSurfaces, kit::KeySource* keys = nullptr) {
        kit::SdlOptions options;
        options.offscreen = true;
        options.fastSurfaces = fastSurfaces;
        options.keys = keys;
        backend_ = kit::MakeSdlBackend(options);
        sdl_ = dynamic_cast<kit::SdlBackend*>(backend_.get());
        ASSERT_NE(sdl_, nullptr);
        // Installed before Init so that Init reaches this SDL instance.
        kit::UseBackend(backend_.get());
        ASSERT_EQ(kit::Init(), 0) << kit::LastError();
    }
    void Stop() {
        if (backend_) {
            // End runs while the backend is still installed, and the global is cleared before the
            // object is destroyed.
            kit::End();
            kit::UseBackend(nullptr);
            backend_.reset();
            sdl_ = nullptr;
        }
    }

    std::vector<std::uint32_t> Screen() {
        std::vector<std::uint32_t> pixels(640 * 480);
        EXPECT_EQ(kit::ReadBackBuffer(pixels.data()), 0);
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& screen, int x, int y) {
        // Row-major index: (3, 2) is element 1283.
        return screen[static_cast<std::size_t>(y) * 640 + x];
    }

    TempFolder folder_;
    std::unique_ptr<kit::Backend> backend_;
    kit::SdlBackend* sdl_ = nullptr;
};

}  // namespace kittest
