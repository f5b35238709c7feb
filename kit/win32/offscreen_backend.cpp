/*
 * Carries out the backend's loading, text and keyboard calls against the canvas, the sound
 * register and the baked text. Nearly every call answers -1 and does nothing while the canvas is
 * not open. End is the one way back from Init's opening: it forgets the sounds, closes the canvas
 * and drops the prepared text, in that order, and does nothing while the canvas is already closed.
 * Sound handles are drawn from the canvas's NewHandle, although the sounds themselves are kept in
 * SoundFiles.
 */
#include "kit/win32/offscreen_backend.h"

#include <cstring>
#include <filesystem>

#include "kit/kit.h"
#include "kit/program_folder.h"
#include "kit/stb/picture_files.h"
#include "kit/utf8_path.h"

namespace kit {

void OffscreenBackend::End() {
    if (!canvas_.IsOpen()) {
        return;
    }
    sounds_.Clear();
    canvas_.Close();
    text_.Clear();
}

int OffscreenBackend::LoadImage(const char* path) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    // When the canvas already shares an image under this path, that handle comes back and the file
    // is not read again. Otherwise the PNG is read and added under the path, or -1 is returned
    // when it cannot be read.
    if (const int shared = canvas_.ShareImage(path); shared != -1) {
        return shared;
    }
    auto picture = LoadPngPicture(path);
    return picture ? canvas_.AddImage(std::move(picture), path) : -1;
}

int OffscreenBackend::LoadImageSheet(const char* path, int count, int columns, int rows,
                                     int cellWidth, int cellHeight, int* handles) {
    // Only these two are checked before the array is touched, because clearing it needs a real
    // array and a positive count.
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    // Every slot is set to -1 before the remaining checks, so on any later failure the caller
    // finds no stale handle in `handles`.
    for (int k = 0; k < count; ++k) {
        handles[k] = -1;
    }
    if (!canvas_.IsOpen() || path == nullptr || columns <= 0 || rows <= 0 || cellWidth <= 0 ||
        cellHeight <= 0) {
        return -1;
    }
    // Unlike LoadImage, a sheet is never shared: the file is read on each call.
    auto picture = LoadPngPicture(path);
    if (!picture) {
        return -1;
    }
    return canvas_.AddSheet(std::move(picture), path, count, columns, rows, cellWidth, cellHeight,
                            handles);
}

// The voice count is not used here. The file is only checked and its path kept, under a handle
// taken before the check; on failure the reason is reported and -1 returned.
int OffscreenBackend::LoadSound(const char* path, int) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    const int handle = canvas_.NewHandle();
    std::string error;
    if (!sounds_.Load(handle, path, &error)) {
        ReportLoadFailure(path, error);
        return -1;
    }
    return handle;
}

int OffscreenBackend::DeleteSound(int handle) {
    // A handle never loaded, or already deleted, gives -1, so deleting the same handle twice fails
    // the second time.
    if (!sounds_.Has(handle)) {
        return -1;
    }
    sounds_.Delete(handle);
    return 0;
}

void OffscreenBackend::PrepareText(int size, const char* text) {
    if (canvas_.IsOpen() && text != nullptr) {
        text_.Prepare(size, text);
    }
}

int OffscreenBackend::DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    if (!canvas_.IsOpen() || text == nullptr) {
        return -1;
    }
    // An edge comes only with outlines on (kit::SetTextOutlines).
    text_.Draw(canvas_.TargetPixels(), x, y, text, color & 0xFFFFFFu, edgeColor, canvas_.TextOp(),
               canvas_.BlendAmount());
    return 0;
}

int OffscreenBackend::ReadKeyboard(char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    if (keys_ != nullptr) {
        keys_->Read(keys);
    } else {
        // Without a key source every entry reads as up; `keys` must hold 256 bytes either way.
        std::memset(keys, 0, 256);
    }
    return 0;
}

// Builds both paths in the fonts folder beside the program, as UTF-8: with language "ja" the pack
// is fonts/glyphs-ja.pack. Neither file is checked to exist here.
OffscreenOptions TextFilesBesideProgram(const std::string& language, KeySource* keys) {
    const std::filesystem::path fonts = ProgramFolder() / "fonts";
    OffscreenOptions options;
    options.keys = keys;
    options.glyphPackPath = Utf8Of(fonts / ("glyphs-" + language + ".pack"));
    options.fontPath = Utf8Of(fonts / DOROMOKA_BRUSH_FONT_NAME);
    return options;
}

std::unique_ptr<Backend> MakeOffscreenBackend(const OffscreenOptions& options) {
    return std::make_unique<OffscreenBackend>(options);
}

}  // namespace kit
