/*
 * Keeps image handles in one map, each naming either a view of a shared decoded picture (whole, or
 * a sheet cell with its own alpha runs) or an owned surface, and sends every draw to the current
 * target: the back buffer or a surface. Open must come first; most calls give -1 while closed. A
 * draw picks its pixel operation from the blend mode and transparency, then hands pictures to Blit
 * or the target surface, and surfaces to an opaque copy or Blit. With fast surfaces a deleted
 * surface may be kept for the next one of its size.
 */
#include "kit/raster/canvas.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "kit/kit.h"

namespace kit {
namespace {

constexpr std::int64_t kMaxSurfacePixels = 4096 * 4096;
// Scaled pictures larger than this on a side are not drawn.
constexpr double kMaxScaledSide = 1 << 16;

}  // namespace

void Canvas::Open() {
    // Every Open starts from an opaque black back buffer and normal blending; the handle counter
    // is deliberately not reset.
    back_ = PixelBuffer(kWidth, kHeight, kOpaqueBlack);
    targetSurface_ = nullptr;
    blendMode_ = 0;
    blendAmount_ = 255;
    open_ = true;
}

void Canvas::Close() {
    // The target pointer is dropped together with the surfaces it could point into.
    targetSurface_ = nullptr;
    images_.clear();
    byPath_.clear();
    spare_.reset();
    scratch_ = PixelBuffer();
    back_ = PixelBuffer();
    open_ = false;
}

Surface* Canvas::SurfaceOf(int handle) {
    auto found = images_.find(handle);
    return found == images_.end() ? nullptr : found->second.surface.get();
}

PixelBuffer& Canvas::TargetPixels() {
    return targetSurface_ != nullptr ? targetSurface_->Pixels() : back_;
}

PixelOp Canvas::TextOp() const {
    return blendMode_ == kBlendAdd ? PixelOp::kAdd : PixelOp::kBlend;
}

void Canvas::ClearTarget() {
    if (!open_) {
        return;
    }
    if (targetSurface_ != nullptr) {
        targetSurface_->Clear();
    } else {
        back_.Fill(kOpaqueBlack);
    }
}

int Canvas::SetDrawTarget(int target) {
    if (!open_) {
        return -1;
    }
    // Any value other than kBackBuffer must name a surface; a picture's handle or an unknown one
    // gives -1 and leaves the target as it was.
    if (target == kBackBuffer) {
        targetSurface_ = nullptr;
        return 0;
    }
    Surface* surface = SurfaceOf(target);
    if (surface == nullptr) {
        return -1;
    }
    targetSurface_ = surface;
    // BeginDrawing runs on every switch to a surface, even when it is already the target.
    surface->BeginDrawing();
    return 0;
}

int Canvas::MakeSurface(int width, int height) {
    // The area check is done in 64 bits, so for example 65536 x 65536 is refused rather than
    // overflowing int.
    if (!open_ || width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(width) * height > kMaxSurfacePixels) {
        return -1;
    }
    const int handle = NewHandle();
    // Only a spare of exactly this size is reused; any other size leaves the spare in place for a
    // later request.
    if (spare_ && spare_->Width() == width && spare_->Height() == height) {
        spare_->Clear();  // black, as a new one; its rendered scenery stays
        images_[handle].surface = std::move(spare_);
    } else {
        images_[handle].surface = std::make_unique<Surface>(width, height, fastSurfaces_);
    }
    return handle;
}

int Canvas::PrepareSurface(int handle) {
    Surface* surface = SurfaceOf(handle);
    if (surface == nullptr) {
        return -1;
    }
    surface->PrepareScenery();
    return 0;
}

ImageView Canvas::ViewOf(std::shared_ptr<const Picture> picture, std::size_t index,
                         const Rect& rect) {
    ImageView view;
    // The view points into the picture's pixels and its index-th alpha runs, and holds the shared
    // pointer so those stay valid for as long as the view lives.
    view.picture = &picture->pixels;
    view.runs = &picture->views[index];
    view.rect = rect;
    view.opaque = picture->views[index].opaque;
    view.owner = std::move(picture);
    return view;
}

int Canvas::AddImage(std::unique_ptr<Picture> picture, const std::string& path, int reserved) {
    if (!open_ || !picture) {
        return -1;
    }
    const Rect whole = picture->pixels.Bounds();
    // Here the whole picture's runs become view 0, the index ShareImage uses for pictures
    // registered by path.
    picture->views.push_back(FindAlphaRuns(picture->pixels, whole));
    const std::shared_ptr<const Picture> shared = std::move(picture);
    if (!path.empty()) {
        // Only a weak pointer is kept, so the picture is freed with its last image; a later load
        // of the same path replaces the entry.
        byPath_[path] = shared;
    }
    const int handle = reserved > 0 ? reserved : NewHandle();
    images_[handle].view = ViewOf(shared, 0, whole);
    return handle;
}

int Canvas::ShareImage(const std::string& path) {
    auto found = byPath_.find(path);
    if (!open_ || found == byPath_.end()) {
        return -1;
    }
    std::shared_ptr<const Picture> shared = found->second.lock();
    // Every image of that picture is gone: the stale entry is removed and the caller must decode
    // the file again.
    if (!shared) {
        byPath_.erase(found);
        return -1;
    }
    const Rect whole = shared->pixels.Bounds();
    const int handle = NewHandle();
    images_[handle].view = ViewOf(std::move(shared), 0, whole);
    return handle;
}

int Canvas::AddSheet(std::unique_ptr<Picture> picture, const char* path, int count, int columns,
                     int rows, int cellWidth, int cellHeight, int* handles, bool reserved) {
    if (!open_ || !picture) {
        return -1;
    }
    // The cells that fit, with their alpha runs, before the picture is shared.
    const int width = picture->pixels.width;
    const int height = picture->pixels.height;
    std::vector<Rect> cells(static_cast<std::size_t>(count));
    int missing = 0;
    // Cells run row by row: with 4 columns, cell 6 is column 2, row 1, at (2 * cellWidth,
    // cellHeight), computed in 64 bits.
    for (int k = 0; k < count; ++k) {
        const std::int64_t column = k % columns;
        const std::int64_t row = k / columns;
        const std::int64_t left = column * cellWidth;
        const std::int64_t top = row * cellHeight;
        // A cell beyond the given rows or the picture's edge keeps an empty Rect and gets no runs,
        // so view indices count only cells that fit.
        if (row >= rows || left + cellWidth > width || top + cellHeight > height) {
            ++missing;
            if (reserved) {
                handles[k] = -1;
            }
            continue;
        }
        cells[k] = Rect{static_cast<int>(left), static_cast<int>(top), cellWidth, cellHeight};
        picture->views.push_back(FindAlphaRuns(picture->pixels, cells[k]));
    }
    const std::shared_ptr<const Picture> shared = std::move(picture);
    std::size_t index = 0;
    for (int k = 0; k < count; ++k) {
        if (cells[k].Empty()) {
            continue;
        }
        // Views were pushed in this same order with unfit cells skipped, so index picks this
        // cell's runs.
        const std::size_t view = index++;
        const int handle = reserved ? handles[k] : NewHandle();
        if (handle <= 0) {
            continue;  // a reserved cell deleted before its picture came
        }
        images_[handle].view = ViewOf(shared, view, cells[k]);
        handles[k] = handle;
    }
    if (missing > 0) {
        std::fprintf(stderr,
                     "doromoka: %s (%d x %d) is too small for %d cells of %d x %d; %d left out\n",
                     path, width, height, count, cellWidth, cellHeight, missing);
    }
    // Returns 0 even when some cells were left out.
    return 0;
}

int Canvas::DeleteImage(int handle) {
    auto found = images_.find(handle);
    if (found == images_.end()) {
        return -1;
    }
    // Deleting the current target sends drawing back to the back buffer, so a freed surface is
    // never drawn into.
    if (found->second.surface && found->second.surface.get() == targetSurface_) {
        targetSurface_ = nullptr;
    }
    if (found->second.surface && fastSurfaces_) {
        // This replaces any earlier spare; without fast surfaces the surface is freed with its
        // entry.
        spare_ = std::move(found->second.surface);
    }
    images_.erase(found);
    return 0;
}

void Canvas::SetBlendMode(int mode, int parameter) {
    blendMode_ = mode;
    blendAmount_ = parameter;
}

int Canvas::DrawImage(int x, int y, int handle, int transparent) {
    auto found = images_.find(handle);
    if (found == images_.end()) {
        return -1;
    }
    const Image& image = found->second;
    return DrawPlaced(found->second, Rect{x, y, image.Width(), image.Height()}, false, transparent);
}

// The scaled size is w * scale rounded to the nearest pixel, and the
// picture's centre lands on (x, y): a 64-wide picture at scale 1 starts at
// x - 32. The game never turns a picture, so there is no angle.
int Canvas::DrawImageCentered(int x, int y, double scale, int handle, int transparent, int mirror) {
    auto found = images_.find(handle);
    if (found == images_.end()) {
        return -1;
    }
    const Image& image = found->second;
    const int w = image.Width();
    const int h = image.Height();
    int dw = w;  // at scale 1 (most draws) the size is the picture's own
    int dh = h;
    // For example, a 64 x 48 picture at scale 0.5 becomes 32 x 24 placed at (x - 16, y - 12); a
    // side rounding below 1, or a NaN scale, draws nothing.
    if (scale != 1.0) {
        const double scaledW = std::floor(w * scale + 0.5);
        const double scaledH = std::floor(h * scale + 0.5);
        if (!(scaledW >= 1 && scaledH >= 1) || scaledW > kMaxScaledSide ||
            scaledH > kMaxScaledSide) {
            return 0;  // nothing to draw (or absurdly large)
        }
        dw = static_cast<int>(scaledW);
        dh = static_cast<int>(scaledH);
    }
    // With an odd width such as 33, dw / 2 is 16, so the extra column falls on the right of x.
    return DrawPlaced(found->second, Rect{x - dw / 2, y - dh / 2, dw, dh}, mirror != 0,
                      transparent);
}

int Canvas::DrawPlaced(Image& image, const Rect& dest, bool mirror, int transparent) {
    if (!open_) {
        return -1;
    }
    DrawParams params;
    params.dest = dest;
    params.mirror = mirror;
    // transparent decides whether kAdd weighs by alpha and, outside the add mode, whether to blend
    // or copy.
    params.useAlpha = transparent != 0;
    params.amount = blendAmount_;
    if (blendMode_ == kBlendAdd) {
        params.op = PixelOp::kAdd;
    } else {
        params.op = transparent != 0 ? PixelOp::kBlend : PixelOp::kCopy;
    }

    // A picture or cell: a surface target draws it itself, while the back buffer gets a Blit using
    // the view's precomputed alpha runs.
    if (!image.surface) {
        if (targetSurface_ != nullptr) {
            targetSurface_->Draw(image.view, params);
        } else {
            Blit(back_, back_.Bounds(), *image.view.picture, image.view.rect, params, 0, 0,
                 image.view.runs);
        }
        return 0;
    }

    Surface& source = *image.surface;
    // An unscaled, unmirrored copy of a surface onto the back buffer takes the opaque copy path.
    if (targetSurface_ == nullptr && params.op == PixelOp::kCopy && !mirror &&
        dest.w == source.Width() && dest.h == source.Height()) {
        source.CopyOpaqueTo(back_, dest.x, dest.y);
        return 0;
    }
    const PixelBuffer& pixels = source.Pixels();
    PixelBuffer& target = TargetPixels();
    // Blit reads the source while writing the target, so a surface drawn into itself, moved or
    // scaled, would otherwise read pixels it has already overwritten.
    if (&pixels == &target) {
        scratch_ = pixels;  // drawn into itself: read from a copy
        Blit(target, target.Bounds(), scratch_, scratch_.Bounds(), params);
    } else {
        Blit(target, target.Bounds(), pixels, pixels.Bounds(), params);
    }
    return 0;
}

}  // namespace kit
