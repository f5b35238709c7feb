// An off-screen drawable surface.
//
// Plain mode: every draw goes straight into the surface's pixels.
// Fast mode: draws of pictures are recorded as commands instead. When the
// surface is copied opaque onto another buffer, only the visible part is
// drawn: the longest run of leading commands that has stayed the same frame
// after frame (the scenery) is kept rendered in a cache, its visible part is
// copied, and the commands after it are replayed clipped to the window.
// Anything else that reads the surface first renders the commands into its
// pixels ("materialises" it). Both modes give the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "kit/raster/blit.h"
#include "kit/raster/pixel_buffer.h"

namespace kit {

class Surface {
  public:
    Surface(int width, int height, bool fast);

    int Width() const { return floor_.width; }
    int Height() const { return floor_.height; }

    // Marks the start of a new run of drawing into the surface (it became
    // the draw target).
    void BeginDrawing();
    // Draws (or records) a picture into the surface.
    void Draw(const ImageView& image, const DrawParams& params);
    // The whole surface black.
    void Clear();
    // Takes what has been drawn into the surface since it last became the
    // draw target as the scenery that every later frame starts with, and
    // renders it into the cache now, so that the first copy that shows it
    // need not (a copy that starts differently renders anew, as ever).
    void PrepareScenery();
    // The surface's pixels, every recorded command applied.
    PixelBuffer& Pixels();
    // Copies the surface opaque onto `dst` with its top-left at (x, y).
    void CopyOpaqueTo(PixelBuffer& dst, int x, int y);

    // For tests: how many leading commands the cache holds and whether it
    // covers the whole surface.
    std::size_t CachedCommands() const { return cached_; }
    bool CacheCovers() const { return cacheCovers_; }
    // For tests: how many copies were served from the cache.
    std::size_t CachedCopies() const { return cachedCopies_; }

  private:
    // A recorded draw. Plain data without padding, cheap to keep and to
    // compare byte by byte; the pictures it points into are kept alive by keep_.
    struct Command {
        const PixelBuffer* picture = nullptr;
        const AlphaRuns* runs = nullptr;  // of src, in the same picture
        Rect src;
        DrawParams params;
    };
    static_assert(std::has_unique_object_representations_v<Command>);
    static constexpr std::size_t kHistory = 30;

    void Apply(PixelBuffer& dst, const Command& c) const;
    void Keep(const std::shared_ptr<const Picture>& owner);
    void ForgetUnusedPictures();
    void ApplyRange(PixelBuffer& dst, std::size_t from, std::size_t to) const;
    void UpdateCache();
    // Renders the cache anew with the current run's first `target` commands.
    void RestartCache(std::size_t target);
    void RenderIntoCache(std::size_t from, std::size_t to);
    void MaterializeBelowSegment();
    bool CacheServesSegment() const;

    bool fast_;
    PixelBuffer floor_;
    // The pictures that recorded commands point into, so that deleting an
    // image cannot pull one from under them.
    std::vector<std::shared_ptr<const Picture>> keep_;
    const Picture* lastKept_ = nullptr;
    // Commands not yet in floor_ (or, while floorStale_, the commands on
    // top of the cache; pending_[0, cache length) equals the cache's list).
    std::vector<Command> pending_;
    std::size_t segmentStart_ = 0;
    bool floorStale_ = false;

    std::vector<Command> previous_;  // the last copied run of commands
    bool havePrevious_ = false;
    bool pendingIsPrevious_ = false;  // pending_ starts with previous_, unchanged
    std::size_t keptLead_ = 0;        // commands of pending_ that need not move at the next copy
    std::array<std::size_t, kHistory> history_{};  // leading commands in common, per frame
    std::size_t historyCount_ = 0;
    std::size_t historyNext_ = 0;

    PixelBuffer cache_;
    std::size_t cached_ = 0;  // leading commands rendered into cache_ (they lead previous_)
    std::vector<std::uint8_t> covered_;  // pixels of cache_ that no longer depend on what was below
    std::size_t coveredCount_ = 0;
    bool cacheCovers_ = false;
    std::size_t cachedCopies_ = 0;

    // The scenery PrepareScenery rendered, kept apart: a cache that must be
    // rendered anew (a sprite that stood still for a while moves) starts
    // from it rather than from black whenever the run still starts with it.
    std::vector<Command> prepared_;
    PixelBuffer preparedPixels_;
    std::vector<std::uint8_t> preparedCovered_;
    std::size_t preparedCoveredCount_ = 0;
};

}  // namespace kit
