#pragma once
// An RGBA picture and the handful of pixel-art drawing helpers every asset
// is built from. Light always comes from the top-left.
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

constexpr Rgba Hex(uint32_t rgb, uint8_t a = 255) {
    return Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                static_cast<uint8_t>(rgb), a};
}

constexpr Rgba kClear{0, 0, 0, 0};

// Three tones of one material: lit side, body, shadow side.
struct Ramp {
    Rgba light, base, dark;
};

class Image {
  public:
    Image() = default;
    Image(int w, int h, Rgba fill = kClear);

    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba Get(int x, int y) const { return Inside(x, y) ? px_[y * w_ + x] : kClear; }
    // Wrapping read, for textures that must tile.
    Rgba GetWrapped(int x, int y) const;
    void Set(int x, int y, Rgba c) {
        if (Inside(x, y))
            px_[y * w_ + x] = c;
    }
    void SetWrapped(int x, int y, Rgba c);
    // Source-over blend of a colour with its own alpha.
    void Blend(int x, int y, Rgba c);
    const std::vector<Rgba>& Pixels() const { return px_; }

    void FillRect(int x, int y, int w, int h, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    // Ellipse in three tones: lit towards the top-left, shaded towards the
    // bottom-right.
    void ShadeEllipse(float cx, float cy, float rx, float ry, const Ramp& ramp, float maxY = 1e9f);
    // Rectangle with a lit left/top edge and a shaded right/bottom edge.
    void ShadeRect(int x, int y, int w, int h, const Ramp& ramp);
    // A thick round-ended stroke; shaded across its width when a ramp is given.
    void Capsule(float x0, float y0, float x1, float y1, float radius, Rgba c);
    void ShadeCapsule(float x0, float y0, float x1, float y1, float radius, const Ramp& ramp);
    void Line(int x0, int y0, int x1, int y1, Rgba c);
    // Convex or concave polygon, even-odd rule, sampled at pixel centres.
    void FillPolygon(const std::vector<float>& xy, Rgba c);
    // Ordered 2x2 checker between two colours (classic pixel-art dither).
    void DitherRect(int x, int y, int w, int h, Rgba a, Rgba b);

    // Puts a one-pixel outline of colour c around every opaque region.
    void Outline(Rgba c);
    // Copies src over this picture at (x, y), alpha-blended.
    void Blit(const Image& src, int x, int y);
    // Copies src over this picture mirrored left to right.
    void BlitMirrored(const Image& src, int x, int y);
    Image Crop(int x, int y, int w, int h) const;
    Image Upscale(int factor) const;
    // Multiplies every alpha by a factor in [0, 1].
    void Fade(float factor);

  private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

Rgba Mix(Rgba a, Rgba b, float t);

}  // namespace assetgen
