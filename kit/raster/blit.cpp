#include "kit/raster/blit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <type_traits>

namespace kit {

AlphaRuns FindAlphaRuns(const PixelBuffer& picture, const Rect& rect) {
    AlphaRuns found;
    found.rowStart.reserve(static_cast<std::size_t>(rect.h) + 1);
    for (int y = 0; y < rect.h; ++y) {
        found.rowStart.push_back(static_cast<std::uint32_t>(found.runs.size()));
        const std::uint32_t* row = picture.Row(rect.y + y) + rect.x;
        auto alpha = [&](int x) { return row[x] >> 24; };
        int x = 0;
        while (x < rect.w) {
            if (alpha(x) == 0) {
                ++x;
                continue;
            }
            const bool opaque = alpha(x) == 255;
            const int start = x;
            while (x < rect.w && alpha(x) != 0 && (alpha(x) == 255) == opaque) {
                ++x;
            }
            found.runs.push_back(AlphaRun{start, x, opaque});
        }
    }
    found.rowStart.push_back(static_cast<std::uint32_t>(found.runs.size()));
    found.opaque = found.runs.size() == static_cast<std::size_t>(rect.h) &&
                   std::all_of(found.runs.begin(), found.runs.end(), [&](const AlphaRun& r) {
                       return r.opaque && r.start == 0 && r.end == rect.w;
                   });
    return found;
}

namespace {

// Source index for destination index i of a run of `dstLen` pixels showing
// `srcLen` source pixels: the source pixel under the destination pixel's centre.
inline int SourceIndex(int i, int srcLen, int dstLen) {
    if (srcLen == dstLen) {
        return i;
    }
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * srcLen /
                            (2 * static_cast<std::int64_t>(dstLen)));
}

// The first destination index whose source index (above) is at least j.
inline int FirstDestIndex(int j, int srcLen, int dstLen) {
    const std::int64_t num = 2 * static_cast<std::int64_t>(j) * dstLen - srcLen;
    if (num <= 0) {
        return 0;
    }
    const std::int64_t den = 2 * static_cast<std::int64_t>(srcLen);
    return static_cast<int>((num + den - 1) / den);
}

// SourceIndex for consecutive destination indices, stepped without dividing.
class SourceWalk {
  public:
    SourceWalk(int i, int srcLen, int dstLen) : den_(2 * static_cast<std::int64_t>(dstLen)) {
        const std::int64_t num = (2 * static_cast<std::int64_t>(i) + 1) * srcLen;
        index_ = num / den_;
        rest_ = num % den_;
        const std::int64_t step = 2 * static_cast<std::int64_t>(srcLen);
        whole_ = step / den_;
        part_ = step % den_;
    }
    int Index() const { return static_cast<int>(index_); }
    void Next() {
        index_ += whole_;
        rest_ += part_;
        if (rest_ >= den_) {
            rest_ -= den_;
            ++index_;
        }
    }

  private:
    std::int64_t den_;
    std::int64_t index_ = 0;
    std::int64_t rest_ = 0;
    std::int64_t whole_ = 0;
    std::int64_t part_ = 0;
};

struct CopyOp {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t) const { return s | kOpaqueBlack; }
};
struct BlendOp {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return BlendPixel(s, d); }
};
struct AddOp {
    std::uint32_t amount;
    bool useAlpha;
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        const std::uint32_t alpha = useAlpha ? s >> 24 : 255;
        return AddPixel(s, d, alpha * amount);
    }
};

// Whether `op` leaves a destination pixel as it was under a source pixel of
// alpha 0. Every buffer drawn into is opaque, so BlendPixel's d | opaque is d.
template <typename Op>
bool SkipsClear(const Op& op) {
    if constexpr (std::is_same_v<Op, BlendOp>) {
        return true;
    } else if constexpr (std::is_same_v<Op, AddOp>) {
        return op.useAlpha;
    } else {
        return false;
    }
}

// Copies n pixels in blocks of four (the last block may overlap the one
// before), which suits the short runs of sprites better than a call.
inline void CopyPixels(std::uint32_t* d, const std::uint32_t* s, int n) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) {
            d[i] = s[i];
        }
        return;
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::memcpy(d + i, s + i, 4 * sizeof(std::uint32_t));
    }
    if (i < n) {
        std::memcpy(d + n - 4, s + n - 4, 4 * sizeof(std::uint32_t));
    }
}

// BlendPixel without its shortcuts. The formula is exact for alpha 0 and
// 255 too (over an opaque destination), so spans may include such pixels.
inline std::uint32_t BlendAnyAlpha(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    const std::uint32_t na = 255 - a;
    std::uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = (s & 0xFF00) * a + (d & 0xFF00) * na + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    return kOpaqueBlack | rb | g;
}

#if defined(__SSE2__)
// The same formula on four pixels at once, a channel in each 16-bit lane
// (every product and sum stays below 65536). SSE2 is part of every x86-64.
inline __m128i BlendLanes(__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i v = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

inline void BlendFour(std::uint32_t* d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = BlendLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = BlendLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(dv, zero));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaqueBlack));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
}
#endif

// Blends n source pixels over d.
inline void BlendSpan(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        BlendFour(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    }
#endif
    for (; i < n; ++i) {
        d[i] = BlendAnyAlpha(s[i], d[i]);
    }
}

// Blends n pixels of a glyph (white, by its alpha) in colour rgb over d.
inline void TintSpan(std::uint32_t* d, const std::uint32_t* glyph, int n, std::uint32_t rgb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(rgb));
    for (; i + 4 <= n; i += 4) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyph + i));
        BlendFour(d + i, _mm_or_si128(_mm_and_si128(g, alpha), colour));
    }
#endif
    for (; i < n; ++i) {
        d[i] = BlendAnyAlpha((glyph[i] & 0xFF000000u) | rgb, d[i]);
    }
}

// One row of an unscaled draw by runs: picture columns [first, last) of the
// rectangle's row `in` land on out[0, last - first).
template <typename Op>
void StraightRowByRuns(std::uint32_t* out, const std::uint32_t* in, const AlphaRun* run,
                       const AlphaRun* end, int first, int last, Op op) {
    for (; run != end && run->start < last; ++run) {
        const int from = std::max(run->start, first);
        const int to = std::min(run->end, last);
        if (from >= to) {
            continue;
        }
        if constexpr (std::is_same_v<Op, BlendOp>) {
            if (run->opaque) {
                CopyPixels(out + (from - first), in + from, to - from);
            } else {
                BlendSpan(out + (from - first), in + from, to - from);
            }
            continue;
        }
        for (int x = from; x < to; ++x) {
            out[x - first] = op(in[x], out[x - first]);
        }
    }
}

// One row of a scaled, unmirrored draw by runs: destination column x (of
// [x0, x1)) shows column SourceIndex(x - dest.x) of the rectangle's row `in`.
template <typename Op>
void ScaledRowByRuns(std::uint32_t* out, const std::uint32_t* in, const AlphaRun* run,
                     const AlphaRun* end, int x0, int x1, const Rect& src, const Rect& dest,
                     Op op) {
    for (; run != end; ++run) {
        const int from = std::max(dest.x + FirstDestIndex(run->start, src.w, dest.w), x0);
        const int to = std::min(dest.x + FirstDestIndex(run->end, src.w, dest.w), x1);
        if (from >= x1) {
            return;
        }
        SourceWalk walk(from - dest.x, src.w, dest.w);
        for (int x = from; x < to; ++x, walk.Next()) {
            if (run->opaque && std::is_same_v<Op, BlendOp>) {
                out[x] = in[walk.Index()];
            } else {
                out[x] = op(in[walk.Index()], out[x]);
            }
        }
    }
}

template <typename Op>
void BlitRows(PixelBuffer& dst, const Rect& area, const PixelBuffer& picture, const Rect& src,
              const Rect& dest, bool mirror, const AlphaRuns* runs, Op op) {
    const bool straight = dest.w == src.w && !mirror;
    const bool byRuns = runs != nullptr && !mirror && SkipsClear(op);
    // The rectangle's columns shown by an unscaled row of the area.
    const int first = area.x - dest.x;
    const int last = first + area.w;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int row = SourceIndex(y - dest.y, src.h, dest.h);
        const std::uint32_t* in = picture.Row(src.y + row) + src.x;
        std::uint32_t* out = dst.Row(y);
        if (byRuns) {
            const AlphaRun* run = runs->runs.data() + runs->rowStart[row];
            const AlphaRun* end = runs->runs.data() + runs->rowStart[row + 1];
            if (straight) {
                StraightRowByRuns(out + area.x, in, run, end, first, last, op);
            } else {
                ScaledRowByRuns(out, in, run, end, area.x, area.x + area.w, src, dest, op);
            }
            continue;
        }
        if (straight) {
            const std::uint32_t* from = in + first;
            std::uint32_t* to = out + area.x;
            for (int i = 0; i < area.w; ++i) {
                to[i] = op(from[i], to[i]);
            }
            continue;
        }
        SourceWalk walk(area.x - dest.x, src.w, dest.w);
        for (int x = area.x; x < area.x + area.w; ++x, walk.Next()) {
            const int sx = mirror ? src.w - 1 - walk.Index() : walk.Index();
            out[x] = op(in[sx], out[x]);
        }
    }
}

}  // namespace

void Blit(PixelBuffer& dst, const Rect& clip, const PixelBuffer& picture, const Rect& src,
          const DrawParams& params, int offsetX, int offsetY, const AlphaRuns* runs) {
    if (src.Empty() || params.dest.Empty()) {
        return;
    }
    const Rect dest{params.dest.x + offsetX, params.dest.y + offsetY, params.dest.w, params.dest.h};
    const Rect area = Intersect(Intersect(dest, clip), dst.Bounds());
    if (area.Empty()) {
        return;
    }
    switch (params.op) {
        case PixelOp::kCopy:
            BlitRows(dst, area, picture, src, dest, params.mirror, nullptr, CopyOp{});
            return;
        case PixelOp::kBlend:
            BlitRows(dst, area, picture, src, dest, params.mirror, runs, BlendOp{});
            return;
        case PixelOp::kAdd:
            BlitRows(dst, area, picture, src, dest, params.mirror, runs,
                     AddOp{static_cast<std::uint32_t>(std::clamp(params.amount, 0, 255)),
                           params.useAlpha});
            return;
    }
}

void CopyOpaque(PixelBuffer& dst, const Rect& area, const PixelBuffer& src, int x, int y) {
    for (int row = area.y; row < area.y + area.h; ++row) {
        std::memcpy(dst.Row(row) + area.x, src.Row(row - y) + (area.x - x),
                    static_cast<std::size_t>(area.w) * sizeof(std::uint32_t));
    }
}

void BlitTinted(PixelBuffer& dst, const PixelBuffer& glyph, const AlphaRuns& runs, int x, int y,
                std::uint32_t rgb, PixelOp op, int amount) {
    const Rect area = Intersect(Rect{x, y, glyph.width, glyph.height}, dst.Bounds());
    if (area.Empty()) {
        return;
    }
    rgb &= 0xFFFFFFu;
    const std::uint32_t weightScale = static_cast<std::uint32_t>(std::clamp(amount, 0, 255));
    const int left = area.x - x;  // the glyph columns drawn: [left, left + area.w)
    for (int row = area.y; row < area.y + area.h; ++row) {
        const int gy = row - y;
        const std::uint32_t* in = glyph.Row(gy) + left;
        std::uint32_t* out = dst.Row(row) + area.x;
        const AlphaRun* begin = runs.runs.data() + runs.rowStart[gy];
        const AlphaRun* end = runs.runs.data() + runs.rowStart[gy + 1];
        if (begin == end) {
            continue;
        }
        if (op != PixelOp::kAdd) {
            // Blending: the row from its first to its last drawn pixel in one
            // go, clear pixels included (they leave the target as it was).
            const int from = std::max(begin->start - left, 0);
            const int to = std::min((end - 1)->end - left, area.w);
            if (from < to) {
                TintSpan(out + from, in + from, to - from, rgb);
            }
            continue;
        }
        for (const AlphaRun* run = begin; run != end; ++run) {
            const int from = std::max(run->start - left, 0);
            const int to = std::min(run->end - left, area.w);
            for (int i = from; i < to; ++i) {
                out[i] = AddPixel(rgb, out[i], (in[i] >> 24) * weightScale);
            }
        }
    }
}

}  // namespace kit
