/*
 * Draws pixel-art shapes into an RGBA buffer. Every drawing helper ends in Blend, which clips to
 * the picture, ignores fully transparent colours and composites source-over. The shaded helpers
 * pick one of a ramp's three tones through Tone, from a lighting value that rises towards the
 * top-left of the shape. Outline, Crop, Upscale and Fade then post-process a finished picture.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Rounds to the nearest value: a=0, b=255, t=0.5 gives 127.5, stored as 128.
uint8_t Lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Chooses the tone of a shaded shape from a lighting value in [-1, 1].
Rgba Tone(const Ramp& ramp, float lit) {
    // The bands are uneven: light needs more than 0.45 and dark needs less than -0.35, so the dark
    // side of a shape is wider than the lit side.
    if (lit > 0.45f)
        return ramp.light;
    if (lit < -0.35f)
        return ramp.dark;
    return ramp.base;
}

}  // namespace

// Every channel is mixed, alpha included.
Rgba Mix(Rgba a, Rgba b, float t) {
    return Rgba{Lerp8(a.r, b.r, t), Lerp8(a.g, b.g, t), Lerp8(a.b, b.b, t), Lerp8(a.a, b.a, t)};
}

// The pixel count is computed in size_t so that w * h is not done in int.
Image::Image(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

Rgba Image::GetWrapped(int x, int y) const {
    // The double modulo maps negative coordinates into range: x = -1 with w_ = 64 gives -1 % 64 =
    // -1, then (63) % 64 = 63.
    x = ((x % w_) + w_) % w_;
    y = ((y % h_) + h_) % h_;
    return px_[y * w_ + x];
}

void Image::SetWrapped(int x, int y, Rgba c) {
    x = ((x % w_) + w_) % w_;
    y = ((y % h_) + h_) % h_;
    px_[y * w_ + x] = c;
}

void Image::Blend(int x, int y, Rgba c) {
    if (!Inside(x, y) || c.a == 0)
        return;
    Rgba& d = px_[y * w_ + x];
    // An opaque source, or an empty destination, is copied as is, with no division.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Unpremultiplied source-over: the output alpha oa = sa + da(1 - sa), and each channel is the
    // weighted sum divided by oa. Two half-transparent pixels give oa = 0.75, stored as 191.
    const float sa = c.a / 255.0f, da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t dd) {
        return static_cast<uint8_t>(std::lround((s * sa + dd * da * (1 - sa)) / oa));
    };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
}

// Goes through Blend, so the rectangle is clipped and may be translucent. A w or h of zero or less
// draws nothing.
void Image::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Blend(i, j, c);
}

void Image::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry));
         ++y)
        for (int x = static_cast<int>(std::floor(cx - rx));
             x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Pixel centres are tested against the normalised ellipse equation, over the bounding
            // box widened to whole pixels.
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                Blend(x, y, c);
        }
}

void Image::ShadeEllipse(float cx, float cy, float rx, float ry, const Ramp& ramp, float maxY) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry));
         ++y)
        for (int x = static_cast<int>(std::floor(cx - rx));
             x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // maxY cuts the ellipse off below that height, tested at pixel centres.
            if (dx * dx + dy * dy > 1.0f || y + 0.5f > maxY)
                continue;
            // The top-left edge has dx = dy ≈ -0.7, which gives lit ≈ 1.05 and the light tone. The
            // centre gives 0 and the base tone. The bottom-right gives the dark tone.
            Blend(x, y, Tone(ramp, -(dx + dy) * 0.75f));
        }
}

void Image::ShadeRect(int x, int y, int w, int h, const Ramp& ramp) {
    FillRect(x, y, w, h, ramp.base);
    // Dark edges are painted after light ones, so the top-right and bottom-left corners end up
    // dark. A side shorter than 3 gets no edges across that side.
    if (w >= 3)
        FillRect(x, y, 1, h, ramp.light);
    if (h >= 3)
        FillRect(x, y, w, 1, ramp.light);
    if (w >= 3)
        FillRect(x + w - 1, y, 1, h, ramp.dark);
    if (h >= 3)
        FillRect(x, y + h - 1, w, 1, ramp.dark);
}

namespace {

// Projects each pixel centre onto the segment and clamps t to [0, 1], so the ends become
// half-discs. A pixel is drawn when its perpendicular offset is within r. A zero-length segment
// becomes a disc at (x0, y0).
template <typename ToneFn>
void CapsuleImpl(Image& img, float x0, float y0, float x1, float y1, float r, ToneFn tone) {
    const int minx = static_cast<int>(std::floor(std::min(x0, x1) - r));
    const int maxx = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    const int miny = static_cast<int>(std::floor(std::min(y0, y1) - r));
    const int maxy = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            float t = len2 > 0 ? (px * dx + py * dy) / len2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float ox = px - t * dx, oy = py - t * dy;
            if (ox * ox + oy * oy <= r * r)
                img.Blend(x, y, tone(ox / r, oy / r));
        }
}

}  // namespace

void Image::Capsule(float x0, float y0, float x1, float y1, float radius, Rgba c) {
    CapsuleImpl(*this, x0, y0, x1, y1, radius, [c](float, float) { return c; });
}

void Image::ShadeCapsule(float x0, float y0, float x1, float y1, float radius, const Ramp& ramp) {
    CapsuleImpl(*this, x0, y0, x1, y1, radius,
                [&ramp](float ox, float oy) { return Tone(ramp, -(ox + oy) * 0.9f); });
}

// Integer Bresenham line for any direction, with both endpoints drawn.
void Image::Line(int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Blend(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::FillPolygon(const std::vector<float>& xy, Rgba c) {
    // xy holds x, y pairs. A trailing odd value is ignored.
    const size_t n = xy.size() / 2;
    if (n < 3)
        return;
    float miny = xy[1], maxy = xy[1];
    for (size_t i = 0; i < n; ++i) {
        miny = std::min(miny, xy[2 * i + 1]);
        maxy = std::max(maxy, xy[2 * i + 1]);
    }
    for (int y = static_cast<int>(std::floor(miny)); y <= static_cast<int>(std::ceil(maxy)); ++y) {
        const float sy = y + 0.5f;
        std::vector<float> xs;
        for (size_t i = 0; i < n; ++i) {
            const float ax = xy[2 * i], ay = xy[2 * i + 1];
            const float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // The crossing test is half-open, so a vertex on the scanline counts once and
            // horizontal edges never divide by zero.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings are filled in pairs, covering the pixels whose centres lie between them. For
        // 2.3 and 5.7 the range is ceil(1.8) = 2 to floor(5.2) = 5.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f));
                 x <= static_cast<int>(std::floor(xs[k + 1] - 0.5f)); ++x)
                Blend(x, y, c);
    }
}

// Colour a goes where i + j is even and b where it is odd.
void Image::DitherRect(int x, int y, int w, int h, Rgba a, Rgba b) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Blend(i, j, ((i + j) & 1) ? b : a);
}

void Image::Outline(Rgba c) {
    // Works from a copy, so outline pixels added in this pass do not count as opaque for their
    // neighbours. Only the four side neighbours are checked, and pixels outside the picture read
    // as clear.
    Image out = *this;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (Get(x, y).a >= 128)
                continue;
            const bool edge = Get(x - 1, y).a >= 128 || Get(x + 1, y).a >= 128 ||
                              Get(x, y - 1).a >= 128 || Get(x, y + 1).a >= 128;
            if (edge)
                out.Set(x, y, c);
        }
    *this = out;
}

// Blend clips the copy to this picture.
void Image::Blit(const Image& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Blend(x + i, y + j, src.Get(i, j));
}

void Image::BlitMirrored(const Image& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Blend(x + i, y + j, src.Get(src.Width() - 1 - i, j));
}

Image Image::Crop(int x, int y, int w, int h) const {
    // Source pixels outside the picture come out clear.
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, Get(x + i, y + j));
    return out;
}

Image Image::Upscale(int factor) const {
    // Nearest-neighbour scaling: each source pixel becomes a factor × factor block.
    Image out(w_ * factor, h_ * factor);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x)
            out.px_[y * out.w_ + x] = px_[(y / factor) * w_ + x / factor];
    return out;
}

void Image::Fade(float factor) {
    // The factor is clamped to [0, 1] before it is applied.
    for (Rgba& p : px_)
        p.a = static_cast<uint8_t>(std::lround(p.a * std::clamp(factor, 0.0f, 1.0f)));
}

}  // namespace assetgen
