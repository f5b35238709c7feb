/*
 * Keeps a picture that is either drawn at once (when not fast) or kept as recorded blits in
 * pending_, which are rendered into floor_ only when its pixels are wanted. BeginDrawing marks
 * where the current run of commands starts, and earlier runs can be rendered into the floor and
 * dropped. UpdateCache renders into cache_ the leading commands that have repeated over recent
 * runs. When those cached draws cover every pixel, CopyOpaqueTo copies cache_ and blits only the
 * rest to the destination, leaving the floor stale until Pixels rebuilds it from the cache.
 */
#include "kit/sdl/surface.h"

#include <algorithm>

namespace kit {
namespace {

// More recorded commands than this and the surface is rendered plainly, so
// that a surface that is drawn but never shown cannot grow without bound.
constexpr std::size_t kMaxPending = 1 << 16;

// Counts how many elements of `a`, from index aFrom on, equal the start of `b`, stopping at the
// end of either. For example, a = [p, q, r, s], aFrom 1 and b = [q, r, x] give 2.
template <typename A, typename B>
std::size_t CommonLead(const A& a, std::size_t aFrom, const B& b) {
    std::size_t n = 0;
    while (aFrom + n < a.size() && n < b.size() && a[aFrom + n] == b[n]) {
        ++n;
    }
    return n;
}

}  // namespace

Surface::Surface(int width, int height, bool fast)
    : fast_(fast), floor_(width, height, kOpaqueBlack) {}

// Commands recorded from here on form this run; those before it are what it is drawn over.
void Surface::BeginDrawing() {
    segmentStart_ = pending_.size();
}

void Surface::Apply(PixelBuffer& dst, const Command& c) const {
    Blit(dst, dst.Bounds(), *c.picture, c.src, c.params);
}

void Surface::ApplyRange(PixelBuffer& dst, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
        Apply(dst, pending_[i]);
    }
}

void Surface::Draw(const ImageView& image, const DrawParams& params) {
    if (!image.picture) {
        return;
    }
    if (!fast_) {
        Blit(floor_, floor_.Bounds(), *image.picture, image.rect, params);
        return;
    }
    pending_.push_back(Command{image.picture, image.rect, params, image.opaque});
    // Over the limit, the earlier runs are rendered into the floor first; everything is rendered
    // only if this run alone is still too long.
    if (pending_.size() > kMaxPending) {
        MaterializeBelowSegment();
        if (pending_.size() > kMaxPending) {
            Pixels();
        }
    }
}

// The cache and its commands are kept, so a later run that repeats the cached lead can still use
// them.
void Surface::Clear() {
    pending_.clear();
    segmentStart_ = 0;
    floorStale_ = false;
    floor_.Fill(kOpaqueBlack);
}

PixelBuffer& Surface::Pixels() {
    // A stale floor lacks the cached commands, which still lead pending_, so it is rebuilt from
    // cache_ plus the commands after them.
    if (floorStale_) {
        floor_.pixels = cache_.pixels;
        ApplyRange(floor_, cacheCommands_.size(), pending_.size());
    } else {
        ApplyRange(floor_, 0, pending_.size());
    }
    pending_.clear();
    segmentStart_ = 0;
    floorStale_ = false;
    return floor_;
}

void Surface::MaterializeBelowSegment() {
    if (segmentStart_ == 0) {
        return;  // nothing lies below the current run
    }
    if (floorStale_) {
        if (segmentStart_ < cacheCommands_.size()) {
            Pixels();  // cannot split the cache: render everything
            return;
        }
        // Here the run starts at or after the cached commands, so the cache's pixels plus the
        // commands up to the run make the floor.
        floor_.pixels = cache_.pixels;
        ApplyRange(floor_, cacheCommands_.size(), segmentStart_);
    } else {
        ApplyRange(floor_, 0, segmentStart_);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(segmentStart_));
    segmentStart_ = 0;
    floorStale_ = false;
}

// Renders commands from..to, counted from segmentStart_, into cache_ and appends them to
// cacheCommands_. It marks in covered_ each pixel an opaque draw sets, and coveredCount_ counts
// each marked pixel once.
void Surface::RenderIntoCache(std::size_t from, std::size_t to) {
    const int w = floor_.width;
    for (std::size_t i = from; i < to; ++i) {
        const Command& c = pending_[segmentStart_ + i];
        Apply(cache_, c);
        cacheCommands_.push_back(c);
        // An opaque draw decides its pixels whatever lay below them.
        const bool opaque =
            c.params.op == PixelOp::kCopy || (c.params.op == PixelOp::kBlend && c.opaqueSource);
        if (!opaque) {
            continue;
        }
        const Rect area = Intersect(c.params.dest, cache_.Bounds());
        for (int y = area.y; y < area.y + area.h; ++y) {
            std::uint8_t* row = covered_.data() + static_cast<std::size_t>(y) * w;
            for (int x = area.x; x < area.x + area.w; ++x) {
                coveredCount_ += row[x] == 0;
                row[x] = 1;
            }
        }
    }
    // Only when every pixel is covered is the cache independent of what lay under it, including
    // the earlier runs.
    cacheCovers_ = coveredCount_ == covered_.size();
}

void Surface::UpdateCache() {
    const std::size_t segmentSize = pending_.size() - segmentStart_;
    if (havePrevious_) {
        // Records how many leading commands this run shares with the previous run.
        history_[historyNext_] = CommonLead(pending_, segmentStart_, previous_);
        historyNext_ = (historyNext_ + 1) % kHistory;
        historyCount_ = std::min(historyCount_ + 1, kHistory);
    }
    previous_.assign(pending_.begin() + static_cast<std::ptrdiff_t>(segmentStart_), pending_.end());
    havePrevious_ = true;

    // Cache only what has stayed the same over the recent frames: sprites
    // change within a few frames, scenery does not.
    std::size_t target = 0;
    if (historyCount_ > 0) {
        // Takes the shortest agreement over the history. Runs that agreed on 5, 3 and 7 leading
        // commands give 3, which is then cut to this run's length.
        target = *std::min_element(history_.begin(), history_.begin() + historyCount_);
    }
    target = std::min(target, segmentSize);

    const std::size_t cached = cacheCommands_.size();
    const std::size_t lead = CommonLead(pending_, segmentStart_, cacheCommands_);
    if (lead < cached) {
        // The cached commands no longer lead this frame: render anew.
        MaterializeBelowSegment();
        if (cache_.pixels.empty()) {
            cache_ = PixelBuffer(floor_.width, floor_.height, kOpaqueBlack);
        }
        cache_.Fill(kOpaqueBlack);
        covered_.assign(cache_.pixels.size(), 0);
        coveredCount_ = 0;
        cacheCommands_.clear();
        cacheCovers_ = false;
        RenderIntoCache(0, target);
    } else if (target > cached) {
        MaterializeBelowSegment();
        if (cache_.pixels.empty()) {
            cache_ = PixelBuffer(floor_.width, floor_.height, kOpaqueBlack);
            covered_.assign(cache_.pixels.size(), 0);
        }
        RenderIntoCache(cached, target);
    }
}

// True only when the cache covers every pixel and this run begins with every cached command.
bool Surface::CacheServesSegment() const {
    const std::size_t cached = cacheCommands_.size();
    return cacheCovers_ && cached > 0 && pending_.size() - segmentStart_ >= cached &&
           std::equal(cacheCommands_.begin(), cacheCommands_.end(),
                      pending_.begin() + static_cast<std::ptrdiff_t>(segmentStart_));
}

void Surface::CopyOpaqueTo(PixelBuffer& dst, int x, int y) {
    const Rect placed{x, y, floor_.width, floor_.height};
    const Rect visible = Intersect(placed, dst.Bounds());
    const DrawParams copy{placed, false, PixelOp::kCopy, true, 255};
    // A surface drawn at once already has its pixels in the floor.
    if (!fast_) {
        Blit(dst, visible, floor_, floor_.Bounds(), copy);
        return;
    }
    UpdateCache();
    if (!CacheServesSegment()) {
        const PixelBuffer& pixels = Pixels();
        Blit(dst, visible, pixels, pixels.Bounds(), copy);
        return;
    }
    // The cached scenery covers the whole surface, so nothing drawn before
    // this run of commands can show any more.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(segmentStart_));
    // From here the floor is stale: pending_ begins with the cached commands, whose pixels only
    // cache_ holds.
    segmentStart_ = 0;
    floorStale_ = true;
    ++cachedCopies_;
    // The commands are dropped and the floor marked stale even when nothing shows, so recorded
    // commands do not pile up.
    if (visible.Empty()) {
        return;
    }
    Blit(dst, visible, cache_, cache_.Bounds(), copy);
    // The commands past the cached ones are blitted straight into the destination, offset by (x,
    // y), not into the floor.
    for (std::size_t i = cacheCommands_.size(); i < pending_.size(); ++i) {
        const Command& c = pending_[i];
        Blit(dst, visible, *c.picture, c.src, c.params, x, y);
    }
}

}  // namespace kit
