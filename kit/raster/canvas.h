// What a backend draws with: the 640 x 480 back buffer, the pictures,
// sheet cells and surfaces behind image handles, the draw target and the
// blend mode, and every kit:: drawing operation on them. It knows nothing of
// windows, files or sound; a backend decodes pictures its own way and hands
// them over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "kit/raster/blit.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/raster/surface.h"

namespace kit {

class Canvas {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // fastSurfaces: see Surface (both modes give the same pixels).
    explicit Canvas(bool fastSurfaces) : fastSurfaces_(fastSurfaces) {}

    // A black back buffer, drawn into with normal blending.
    void Open();
    // Releases every image and surface and the back buffer.
    void Close();
    bool IsOpen() const { return open_; }

    // Image and sound handles come from one counter that runs on across
    // Open and Close, so a stale handle never names something loaded later.
    int NewHandle() { return nextHandle_++; }

    const PixelBuffer& Back() const { return back_; }
    PixelBuffer& Back() { return back_; }
    // Where drawing goes now: the back buffer or a surface's pixels.
    PixelBuffer& TargetPixels();
    // How texts are drawn now: blended, or added in the add blend mode.
    PixelOp TextOp() const;
    int BlendMode() const { return blendMode_; }
    int BlendAmount() const { return blendAmount_; }

    // The whole draw target black.
    void ClearTarget();
    int SetDrawTarget(int target);
    int MakeSurface(int width, int height);
    // See kit::PrepareSurface.
    int PrepareSurface(int handle);
    // A whole picture as one image; its handle. `path`, the file it was
    // decoded from, lets a later load of that file share it. `reserved`: a
    // handle taken earlier with NewHandle for a picture that was still on its
    // way, else 0.
    int AddImage(std::unique_ptr<Picture> picture, const std::string& path = "", int reserved = 0);
    // Another image of the picture decoded from `path` while an image still
    // shows it, rather than decoding the file again (the title loads its
    // pictures anew on each entry before releasing the last entry's); its
    // handle, or -1 when none is shown.
    int ShareImage(const std::string& path);
    // Cells of a picture: see kit::LoadImageSheet. Cells that do not fit get
    // -1, and a line on standard error names `path` and how many.
    // `reserved`: handles[] already holds handles taken earlier with
    // NewHandle, one per cell, for a picture that was still on its way.
    int AddSheet(std::unique_ptr<Picture> picture, const char* path, int count, int columns,
                 int rows, int cellWidth, int cellHeight, int* handles, bool reserved = false);
    int DeleteImage(int handle);
    void SetBlendMode(int mode, int parameter);
    int DrawImage(int x, int y, int handle, int transparent);
    int DrawImageCentered(int x, int y, double scale, int handle, int transparent, int mirror);

    // The surface behind a handle, nullptr for anything else.
    Surface* SurfaceOf(int handle);

  private:
    struct Image {
        ImageView view;                    // a picture or a sheet cell
        std::unique_ptr<Surface> surface;  // or a surface

        int Width() const { return surface ? surface->Width() : view.rect.w; }
        int Height() const { return surface ? surface->Height() : view.rect.h; }
    };

    int DrawPlaced(Image& image, const Rect& dest, bool mirror, int transparent);
    static ImageView ViewOf(std::shared_ptr<const Picture> picture, std::size_t index,
                            const Rect& rect);

    bool fastSurfaces_;
    bool open_ = false;
    PixelBuffer back_;
    int nextHandle_ = 1;
    std::unordered_map<int, Image> images_;
    // The whole pictures by the file they were decoded from.
    std::unordered_map<std::string, std::weak_ptr<const Picture>> byPath_;
    Surface* targetSurface_ = nullptr;
    // The last surface released, kept with the scenery it has rendered for
    // the next surface of its size: a game that makes a new field surface
    // for every round finds the field's scenery ready in its first frame.
    std::unique_ptr<Surface> spare_;
    int blendMode_ = 0;
    int blendAmount_ = 255;
    PixelBuffer scratch_;  // a surface drawn into itself is copied here first
};

}  // namespace kit
