#include "kit/raster/surface.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

// More recorded commands than this and the surface is rendered plainly, so
// that a surface that is drawn but never shown cannot grow without bound.
constexpr std::size_t kMaxPending = 1 << 16;
// Kept pictures beyond this and those no command points into are let go.
constexpr std::size_t kMaxKept = 64;
// Room a prepared surface makes for the commands of busy frames (two of
// them are held at once) and for the pictures they draw, so that the
// frames drawn into it afterwards allocate nothing.
constexpr std::size_t kPreparedCommands = 4096;

// How many leading commands two runs have in common. Commands have no
// padding, so equal bytes are equal commands; blocks are compared at once.
template <typename T>
std::size_t CommonLead(const T* a, std::size_t aSize, const std::vector<T>& b) {
    constexpr std::size_t kBlock = 32;
    const std::size_t most = std::min(aSize, b.size());
    std::size_t n = 0;
    while (n + kBlock <= most && std::memcmp(a + n, b.data() + n, kBlock * sizeof(T)) == 0) {
        n += kBlock;
    }
    while (n < most && std::memcmp(a + n, b.data() + n, sizeof(T)) == 0) {
        ++n;
    }
    return n;
}

}  // namespace

Surface::Surface(int width, int height, bool fast)
    : fast_(fast), floor_(width, height, kOpaqueBlack) {}

void Surface::BeginDrawing() {
    segmentStart_ = pending_.size();
}

void Surface::Apply(PixelBuffer& dst, const Command& c) const {
    Blit(dst, dst.Bounds(), *c.picture, c.src, c.params, 0, 0, c.runs);
}

void Surface::Keep(const std::shared_ptr<const Picture>& owner) {
    if (owner.get() == lastKept_) {
        return;  // drawn from the same picture as the last command
    }
    lastKept_ = owner.get();
    for (const auto& kept : keep_) {
        if (kept == owner) {
            return;
        }
    }
    if (keep_.size() >= kMaxKept) {
        ForgetUnusedPictures();
    }
    keep_.push_back(owner);
}

void Surface::ForgetUnusedPictures() {
    auto used = [&](const Picture* picture) {
        auto uses = [&](const std::vector<Command>& list) {
            return std::any_of(list.begin(), list.end(),
                               [&](const Command& c) { return c.picture == &picture->pixels; });
        };
        // The cached ones lead previous_.
        return uses(pending_) || uses(previous_) || uses(prepared_);
    };
    std::erase_if(keep_, [&](const auto& kept) { return !used(kept.get()); });
    lastKept_ = nullptr;
}

void Surface::ApplyRange(PixelBuffer& dst, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
        Apply(dst, pending_[i]);
    }
}

void Surface::Draw(const ImageView& image, const DrawParams& params) {
    if (image.picture == nullptr) {
        return;
    }
    if (!fast_) {
        Blit(floor_, floor_.Bounds(), *image.picture, image.rect, params, 0, 0, image.runs);
        return;
    }
    Keep(image.owner);
    pending_.push_back(Command{image.picture, image.runs, image.rect, params});
    if (pending_.size() > kMaxPending) {
        MaterializeBelowSegment();
        if (pending_.size() > kMaxPending) {
            Pixels();
        }
    }
}

void Surface::Clear() {
    pending_.clear();
    segmentStart_ = 0;
    floorStale_ = false;
    pendingIsPrevious_ = false;
    floor_.Fill(kOpaqueBlack);
}

void Surface::PrepareScenery() {
    if (!fast_ || pending_.size() == segmentStart_) {
        return;
    }
    MaterializeBelowSegment();
    pending_.reserve(kPreparedCommands);
    previous_.reserve(kPreparedCommands);
    keep_.reserve(kMaxKept + 1);
    prepared_.clear();
    RestartCache(pending_.size());
    prepared_ = pending_;
    preparedPixels_ = cache_;
    preparedCovered_ = covered_;
    preparedCoveredCount_ = coveredCount_;
    // As if these commands had led every recent frame.
    previous_ = pending_;
    havePrevious_ = true;
    history_.fill(pending_.size());
    historyCount_ = kHistory;
    historyNext_ = 0;
    pendingIsPrevious_ = true;
}

PixelBuffer& Surface::Pixels() {
    if (floorStale_) {
        floor_.pixels = cache_.pixels;
        ApplyRange(floor_, cached_, pending_.size());
    } else {
        ApplyRange(floor_, 0, pending_.size());
    }
    pending_.clear();
    segmentStart_ = 0;
    floorStale_ = false;
    pendingIsPrevious_ = false;
    return floor_;
}

void Surface::MaterializeBelowSegment() {
    if (segmentStart_ == 0) {
        return;  // nothing lies below the current run
    }
    if (floorStale_) {
        if (segmentStart_ < cached_) {
            Pixels();  // cannot split the cache: render everything
            return;
        }
        floor_.pixels = cache_.pixels;
        ApplyRange(floor_, cached_, segmentStart_);
    } else {
        ApplyRange(floor_, 0, segmentStart_);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(segmentStart_));
    segmentStart_ = 0;
    floorStale_ = false;
    pendingIsPrevious_ = false;
}

void Surface::RenderIntoCache(std::size_t from, std::size_t to) {
    const int w = floor_.width;
    for (std::size_t i = from; i < to; ++i) {
        const Command& c = pending_[segmentStart_ + i];
        Apply(cache_, c);
        ++cached_;
        // An opaque draw decides its pixels whatever lay below them.
        const bool opaque = c.params.op == PixelOp::kCopy ||
                            (c.params.op == PixelOp::kBlend && c.runs != nullptr && c.runs->opaque);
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
    cacheCovers_ = coveredCount_ == covered_.size();
}

void Surface::UpdateCache() {
    const Command* segment = pending_.data() + segmentStart_;
    const std::size_t segmentSize = pending_.size() - segmentStart_;
    // The cached commands always lead previous_, so this also tells how many
    // of them still lead this run.
    const std::size_t lead = havePrevious_ ? CommonLead(segment, segmentSize, previous_) : 0;
    // When the commands below this run are the last run, their leading part
    // already is this run's and need not move (see CopyOpaqueTo).
    keptLead_ = pendingIsPrevious_ && segmentStart_ == previous_.size() ? lead : 0;
    if (havePrevious_) {
        history_[historyNext_] = lead;
        historyNext_ = (historyNext_ + 1) % kHistory;
        historyCount_ = std::min(historyCount_ + 1, kHistory);
    }
    // previous_ becomes this run; its leading part is already the same.
    previous_.resize(segmentSize);
    std::copy(segment + lead, segment + segmentSize, previous_.begin() + lead);
    havePrevious_ = true;

    // Cache only what has stayed the same over the recent frames: sprites
    // change within a few frames, scenery does not.
    std::size_t target = 0;
    if (historyCount_ > 0) {
        target = *std::min_element(history_.begin(), history_.begin() + historyCount_);
    }
    target = std::min(target, segmentSize);
    // The prepared scenery is taken to stay whatever the recent frames drew.
    bool preparedLeads = false;
    if (cached_ < prepared_.size() && prepared_.size() <= segmentSize &&
        CommonLead(segment, segmentSize, prepared_) == prepared_.size()) {
        preparedLeads = true;
        target = std::max(target, prepared_.size());
    }

    if (lead < cached_ || preparedLeads) {
        // The cached commands no longer lead this frame, or the prepared
        // scenery does again: render anew.
        RestartCache(target);
    } else if (target > cached_) {
        MaterializeBelowSegment();
        if (cache_.pixels.empty()) {
            cache_ = PixelBuffer(floor_.width, floor_.height, kOpaqueBlack);
            covered_.assign(cache_.pixels.size(), 0);
        }
        RenderIntoCache(cached_, target);
    }
}

void Surface::RestartCache(std::size_t target) {
    MaterializeBelowSegment();
    if (cache_.pixels.empty()) {
        cache_ = PixelBuffer(floor_.width, floor_.height, kOpaqueBlack);
    }
    const std::size_t scenery = prepared_.size();
    if (scenery > 0 && scenery <= target &&
        CommonLead(pending_.data(), pending_.size(), prepared_) == scenery) {
        // Copies of the same sizes, into buffers that hold them already.
        std::copy(preparedPixels_.pixels.begin(), preparedPixels_.pixels.end(),
                  cache_.pixels.begin());
        std::copy(preparedCovered_.begin(), preparedCovered_.end(), covered_.begin());
        coveredCount_ = preparedCoveredCount_;
        cached_ = scenery;
    } else {
        cache_.Fill(kOpaqueBlack);
        covered_.assign(cache_.pixels.size(), 0);
        coveredCount_ = 0;
        cached_ = 0;
    }
    RenderIntoCache(cached_, target);
}

bool Surface::CacheServesSegment() const {
    // UpdateCache leaves the cached commands leading the current run.
    return cacheCovers_ && cached_ > 0;
}

void Surface::CopyOpaqueTo(PixelBuffer& dst, int x, int y) {
    const Rect placed{x, y, floor_.width, floor_.height};
    const Rect visible = Intersect(placed, dst.Bounds());
    // The surface's own buffers are opaque throughout (they start black and
    // every pixel operation gives opaque pixels), so they copy as they are.
    if (!fast_) {
        CopyOpaque(dst, visible, floor_, x, y);
        return;
    }
    UpdateCache();
    if (!CacheServesSegment()) {
        CopyOpaque(dst, visible, Pixels(), x, y);
        return;
    }
    // The cached scenery covers the whole surface, so nothing drawn before
    // this run of commands can show any more.
    // pending_[0, keptLead_) equals this run's first keptLead_ commands.
    const auto kept = static_cast<std::ptrdiff_t>(segmentStart_ == 0 ? 0 : keptLead_);
    pending_.erase(pending_.begin() + kept,
                   pending_.begin() + static_cast<std::ptrdiff_t>(segmentStart_) + kept);
    segmentStart_ = 0;
    floorStale_ = true;
    pendingIsPrevious_ = true;
    ++cachedCopies_;
    if (visible.Empty()) {
        return;
    }
    CopyOpaque(dst, visible, cache_, x, y);
    for (std::size_t i = cached_; i < pending_.size(); ++i) {
        const Command& c = pending_[i];
        Blit(dst, visible, *c.picture, c.src, c.params, x, y, c.runs);
    }
}

}  // namespace kit
