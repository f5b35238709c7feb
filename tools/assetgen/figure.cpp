/*
 * Paints 64x64 character sprites from code. A Look picks colours and styles, and MakeFrame turns a
 * walk step into body heights. DrawFigure then paints legs, torso, arms and head back to front
 * through a Pen, outlines the figure and lays a ground shadow under it. Direction 2 is painted as
 * direction 3 with the Pen mirroring x, so every side-view branch below draws a right-facing
 * figure. FigureSheet tiles the four directions by four steps into one 256x256 sheet.
 */
#include "figure.h"

#include <cmath>

#include "palette.h"

namespace assetgen {

namespace {

// The limbs on the far side of the body are drawn a tone darker.
Ramp Shadowed(const Ramp& r) {
    return Ramp{r.base, r.dark, Mix(r.dark, pal::kInk, 0.35f)};
}

// Draws in cell coordinates of a right- or down-facing figure; `mirror`
// flips x so left-facing figures keep the top-left light.
struct Pen {
    Image& img;
    bool mirror;

    // Mirroring is about x = 32: 64 - x maps 32 to itself and 10 to 54. Rect and Box instead map a
    // span x..x+w to 64-x-w..64-x, so x=10, w=4 becomes 50..54 and keeps its width.
    float X(float x) const { return mirror ? 64.0f - x : x; }
    // maxY is passed through unchanged, since only x flips. The 1e9 default lies far outside any
    // 64-pixel cell.
    void Ellipse(float cx, float cy, float rx, float ry, const Ramp& r, float maxY = 1e9f) {
        img.ShadeEllipse(X(cx), cy, rx, ry, r, maxY);
    }
    void Flat(float cx, float cy, float rx, float ry, Rgba c) {
        img.FillEllipse(X(cx), cy, rx, ry, c);
    }
    void Limb(float x0, float y0, float x1, float y1, float r, const Ramp& ramp) {
        img.ShadeCapsule(X(x0), y0, X(x1), y1, r, ramp);
    }
    void Stroke(float x0, float y0, float x1, float y1, float r, Rgba c) {
        img.Capsule(X(x0), y0, X(x1), y1, r, c);
    }
    void Rect(int x, int y, int w, int h, Rgba c) {
        img.FillRect(mirror ? 64 - x - w : x, y, w, h, c);
    }
    void Box(int x, int y, int w, int h, const Ramp& r) {
        img.ShadeRect(mirror ? 64 - x - w : x, y, w, h, r);
    }
    // xy holds x,y pairs and is taken by value, so only the even entries are mirrored and the
    // caller's list stays as written.
    void Poly(std::vector<float> xy, Rgba c) {
        for (size_t i = 0; i < xy.size(); i += 2)
            xy[i] = X(xy[i]);
        img.FillPolygon(xy, c);
    }
};

// Heights are in cell pixels with y growing downwards. headY, headR, top and hip start unset and
// are filled by MakeFrame.
struct Frame {
    float cx = 32;       // body centre line
    float headY, headR;  // head centre and radius
    float top, hip;      // shoulders and hips
    float foot = 57;     // ground line of the soles
    int swing = 0;       // -1, 0, +1: which leg leads
    int step = 0;
};

Frame MakeFrame(const Look& look, int step) {
    // Over four steps the leading leg goes +1, 0, -1, 0 and the body bobs up a pixel on the two
    // passing steps. step & 3 lets any step count wrap.
    static const int kSwing[4] = {1, 0, -1, 0};
    static const int kBob[4] = {0, -1, 0, -1};
    Frame f;
    const float bob = static_cast<float>(kBob[step & 3]);
    f.headR = look.kid ? 8.0f : 8.5f;
    f.headY = (look.kid ? 23.0f : 19.0f) + bob;
    f.top = (look.kid ? 31.0f : 28.0f) + bob;
    // For example, an adult at step 1 gets head 18, shoulders 27 and hips 43, while foot stays 57,
    // so the legs shorten by a pixel on bob frames. A kid has hips at 45 under shoulders at 31,
    // which gives a shorter torso.
    f.hip = (look.kid ? 45.0f : 44.0f) + bob;
    f.swing = kSwing[step & 3];
    f.step = step & 3;
    return f;
}

// Legs, socks and shoes of one leg from hip to foot point.
void DrawLeg(Pen& p, const Look& look, float hx, float hy, float fx, float fy, bool far,
             bool side) {
    const Ramp bottom = far ? Shadowed(look.bottom) : look.bottom;
    const Ramp shoes = far ? Shadowed(look.shoes) : look.shoes;
    // A kid's leg is layered: bare skin the whole length, a sock from 62% of the way down, then
    // shorts from the hip to the knee point at 45%. Each layer covers the last, so the order sets
    // what shows.
    if (look.kid) {
        const float kx = hx + (fx - hx) * 0.45f, ky = hy + (fy - hy) * 0.45f;
        p.Limb(hx, hy, fx, fy, 2.2f, far ? Shadowed(look.skin) : look.skin);
        const float sx = hx + (fx - hx) * 0.62f, sy = hy + (fy - hy) * 0.62f;
        p.Limb(sx, sy, fx, fy, 2.4f, far ? Shadowed(pal::kSock) : pal::kSock);
        p.Limb(hx, hy, kx, ky, 3.0f, bottom);
    } else {
        p.Limb(hx, hy, fx, fy, 2.8f, bottom);
    }
    // The shoe sits a pixel below the foot point. In side view it is wider and pushed 1.5 toward
    // +x, the way a side figure faces before mirroring.
    p.Ellipse(fx + (side ? 1.5f : 0.0f), fy + 1.0f, side ? 3.8f : 3.0f, 2.0f, shoes);
}

void DrawLegs(Pen& p, const Look& look, const Frame& f, int dir, Pose pose) {
    // Front and back views: the hips sit 3.5 either side of the centre line. A positive swing
    // lifts the +x foot by 3 and a negative swing the -x foot, so step 0 puts the +x foot at y 52
    // against 55 for the other.
    if (dir <= 1) {
        float liftL = 0, liftR = 0;
        if (f.swing > 0)
            liftR = 3;
        if (f.swing < 0)
            liftL = 3;
        float spread = 3.5f;
        // Cheer plants both feet wider and level.
        if (pose == Pose::Cheer)
            spread = 5.5f, liftL = liftR = 0;
        DrawLeg(p, look, f.cx - 3.5f, f.hip, f.cx - spread, f.foot - 2 - liftL, false, false);
        DrawLeg(p, look, f.cx + 3.5f, f.hip, f.cx + spread, f.foot - 2 - liftR, false, false);
        return;
    }
    // Side view: the far leg is drawn first and shadowed, so the near leg covers it. With swing 1
    // the far foot lands at cx-6 and the near one at cx+6. On steps 1 and 3 swing is 0, both feet
    // meet under the hips, and the far foot (step 1) or the near foot (step 3) lifts by 2.
    const float s = static_cast<float>(f.swing);
    const float farLift = f.step == 1 ? 2.0f : 0.0f, nearLift = f.step == 3 ? 2.0f : 0.0f;
    DrawLeg(p, look, f.cx - 0.5f, f.hip, f.cx - 6 * s, f.foot - 2 - farLift, true, true);
    DrawLeg(p, look, f.cx + 0.5f, f.hip, f.cx + 6 * s, f.foot - 2 - nearLift, false, true);
}

// One arm from the shoulder to the hand, with the sleeve of the look.
void DrawArm(Pen& p, const Look& look, float sx, float sy, float hx, float hy, bool far) {
    const Ramp top = far ? Shadowed(look.top) : look.top;
    const Ramp skin = far ? Shadowed(look.skin) : look.skin;
    // A gi arm is layered: bare skin the whole length, a red wrap from 82% to 90% of the way, then
    // a sleeve to 45%, then the hand. Drawn in another order, the sleeve or wrap would be covered.
    if (look.topStyle == Top::Gi) {
        // Short gi sleeve over a bare, muscular forearm with a red wrap.
        const float ex = sx + (hx - sx) * 0.45f, ey = sy + (hy - sy) * 0.45f;
        p.Limb(sx, sy, hx, hy, 2.3f, skin);
        const float wx = sx + (hx - sx) * 0.82f, wy = sy + (hy - sy) * 0.82f;
        p.Limb(wx, wy, wx + (hx - sx) * 0.08f, wy + (hy - sy) * 0.08f, 2.4f,
               far ? Shadowed(pal::kRed) : pal::kRed);
        p.Limb(sx, sy, ex, ey, 3.0f, top);
        p.Ellipse(hx, hy, 2.8f, 2.8f, skin);
        return;
    }
    // Other tops cover the whole arm with the sleeve, and the hand sits half a pixel below its
    // end.
    p.Limb(sx, sy, hx, hy, 2.4f, top);
    p.Ellipse(hx, hy + 0.5f, 2.2f, 2.2f, skin);
}

void DrawTorso(Pen& p, const Look& look, const Frame& f, int dir) {
    const bool side = dir >= 2;
    const int w = side ? 12 : 18;
    const int x = static_cast<int>(f.cx) - w / 2;
    const int top = static_cast<int>(f.top), hip = static_cast<int>(f.hip);
    // The box runs from the shoulder row to the hip row inclusive, truncated to whole pixels. An
    // adult at step 0 covers rows 28..44, from x 23 to 40 in front view or from 26 to 37 in side
    // view.
    p.Box(x, top, w, hip - top + 1, look.top);
    p.Limb(x + 1.5f, top + 1.5f, x + w - 1.5f, top + 1.5f, 1.8f, look.top);  // round shoulders
    const int cx = static_cast<int>(f.cx);
    // Each style draws its front details only for view 0 and its side details near x+w, the chest
    // side of a right-facing figure. View 1 gets at most a collar strip. The gi and police belts
    // are drawn in every view.
    switch (look.topStyle) {
        case Top::Gi:
            if (dir == 0) {
                p.Poly({f.cx - 3.5f, f.top, f.cx + 3.5f, f.top, f.cx, f.top + 8}, look.skin.base);
                p.Rect(cx - 1, top + 2, 2, 3, look.skin.dark);  // chest line
                p.Stroke(f.cx - 4, f.top, f.cx + 0.5f, f.top + 9, 0.7f, pal::kRed.base);
                p.Stroke(f.cx + 4, f.top, f.cx + 0.5f, f.top + 9, 0.7f, pal::kRed.dark);
            } else if (side) {
                p.Stroke(f.cx + 4, f.top, f.cx + 1, f.top + 9, 0.7f, pal::kRed.base);
                p.Poly({f.cx + 4.5f, f.top, f.cx + 6, f.top, f.cx + 6, f.top + 5}, look.skin.base);
            }
            p.Box(x, hip - 4, w, 3, pal::kBelt);
            if (dir == 0) {
                p.Box(cx - 2, hip - 5, 4, 4, pal::kBelt);
                p.Stroke(f.cx - 1, f.hip - 2, f.cx - 3, f.hip + 3, 0.8f, pal::kBelt.base);
                p.Stroke(f.cx + 1, f.hip - 2, f.cx + 3, f.hip + 2, 0.8f, pal::kBelt.base);
            }
            break;
        case Top::Jacket:
            if (dir == 0) {
                p.Poly({f.cx - 3, f.top, f.cx + 3, f.top, f.cx, f.top + 7}, Hex(0xe8dcc0));
                p.Rect(cx, top + 7, 1, hip - top - 7, look.top.dark);
                p.Rect(x + 2, hip - 5, 4, 1, look.top.dark);  // pockets
                p.Rect(x + w - 6, hip - 5, 4, 1, look.top.dark);
            } else if (side) {
                p.Rect(x + w - 3, top, 2, 3, Hex(0xe8dcc0));
            } else {
                p.Rect(cx - 3, top, 6, 2, Hex(0xe8dcc0));
            }
            break;
        case Top::Blazer:
            if (dir == 0) {
                p.Poly({f.cx - 3.5f, f.top, f.cx + 3.5f, f.top, f.cx, f.top + 8}, pal::kWhite);
                // Red bow tie and two rows of gold buttons.
                p.Poly({f.cx - 3.5f, f.top + 0.5f, f.cx, f.top + 2, f.cx - 3.5f, f.top + 3.5f},
                       pal::kRed.base);
                p.Poly({f.cx + 3.5f, f.top + 0.5f, f.cx, f.top + 2, f.cx + 3.5f, f.top + 3.5f},
                       pal::kRed.base);
                p.Rect(cx - 1, top + 1, 2, 2, pal::kRed.light);
                for (int i = 0; i < 2; ++i) {
                    p.Rect(cx - 4, top + 8 + i * 4, 2, 2, pal::kGold.light);
                    p.Rect(cx + 2, top + 8 + i * 4, 2, 2, pal::kGold.base);
                }
                p.Rect(x + 2, top + 4, 3, 2, pal::kGold.base);  // crest
            } else if (side) {
                p.Rect(x + w - 2, top, 2, 3, pal::kWhite);
                p.Rect(x + w - 3, top + 1, 2, 2, pal::kRed.base);
                p.Rect(x + w - 3, top + 8, 2, 2, pal::kGold.light);
                p.Rect(x + w - 3, top + 12, 2, 2, pal::kGold.light);
            } else {
                p.Rect(cx - 3, top, 6, 2, pal::kWhite);
            }
            break;
        case Top::Police:
            if (dir == 0) {
                p.Poly({f.cx - 3, f.top, f.cx + 3, f.top, f.cx, f.top + 5}, pal::kWhite);
                p.Rect(cx - 1, top + 3, 2, 8, pal::kNavy.dark);
                p.Rect(x + 3, top + 4, 3, 3, pal::kGold.light);
            } else if (side) {
                p.Rect(x + w - 4, top + 4, 3, 3, pal::kGold.light);
            }
            p.Box(x, hip - 4, w, 3, pal::kBelt);
            break;
    }
}

void DrawHeadband(Pen& p, const Frame& f, int dir) {
    const float cx = f.cx, cy = f.headY;
    // Odd steps drop the loose ends by 1.5 and even steps raise them by 0.5, so the tails flutter
    // as the figure walks.
    const float flutter = (f.step & 1) ? 1.5f : -0.5f;
    // In front view the tails hang to the +x side of the band. From behind, a light knot sits at
    // the centre and the tails hang down on both sides.
    if (dir == 0) {
        p.Box(static_cast<int>(cx) - 9, static_cast<int>(cy) - 5, 18, 3, pal::kRed);
        p.Stroke(cx + 8, cy - 4, cx + 12, cy + flutter, 1.0f, pal::kRed.base);
        p.Stroke(cx + 8, cy - 3, cx + 11, cy + 3 + flutter, 0.9f, pal::kRed.dark);
    } else if (dir == 1) {
        p.Box(static_cast<int>(cx) - 9, static_cast<int>(cy) - 5, 18, 3, pal::kRed);
        p.Rect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 5, 3, 3, pal::kRed.light);
        p.Stroke(cx, cy - 3, cx - 3 - flutter, cy + 7, 1.0f, pal::kRed.base);
        p.Stroke(cx + 1, cy - 3, cx + 4 + flutter, cy + 6, 1.0f, pal::kRed.dark);
    } else {
        // Side view: a slightly narrower band, with the tails streaming toward -x, behind the
        // face.
        p.Box(static_cast<int>(cx) - 8, static_cast<int>(cy) - 5, 17, 3, pal::kRed);
        p.Stroke(cx - 8, cy - 4, cx - 15, cy - 3 + flutter, 1.1f, pal::kRed.base);
        p.Stroke(cx - 8, cy - 3, cx - 14, cy + 1 + flutter * 1.5f, 1.0f, pal::kRed.dark);
    }
}

void DrawCap(Pen& p, const Look& look, const Frame& f, int dir) {
    const float cx = f.cx, cy = f.headY;
    const Ramp& c = look.capColour;
    // In side view the crown sits a pixel back. Its ellipse gets maxY = cy - 3, the lower row of
    // the two-row band drawn next in the ramp's darker tones.
    const float crownX = dir >= 2 ? cx - 1 : cx;
    p.Ellipse(crownX, cy - 4, f.headR + 1.5f, 6.0f, c, cy - 3);
    p.Box(static_cast<int>(crownX - f.headR - 1), static_cast<int>(cy) - 4,
          static_cast<int>(2 * f.headR + 3), 2, Ramp{c.base, c.dark, c.dark});
    if (dir == 0) {
        p.Rect(static_cast<int>(cx) - 7, static_cast<int>(cy) - 3, 14, 2,
               pal::kBelt.base);  // visor
        p.Rect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 8, 3, 3, pal::kGold.light);
        p.Rect(static_cast<int>(cx), static_cast<int>(cy) - 7, 1, 1, pal::kGold.dark);
    } else if (dir >= 2) {
        // Side view: the visor reaches forward from cx+4 to cx+12.
        p.Box(static_cast<int>(cx) + 4, static_cast<int>(cy) - 3, 8, 2, pal::kBelt);
        p.Rect(static_cast<int>(cx) + 4, static_cast<int>(cy) - 8, 2, 3, pal::kGold.light);
    }
}

void DrawHead(Pen& p, const Look& look, const Frame& f, int dir, Pose pose) {
    // The cuffed pose bows the head 1.5 forward and 2 down. Face details use ix and iy, the
    // truncated centre, so they land on whole pixels.
    const float cx = f.cx + (pose == Pose::Cuffed ? 1.5f : 0.0f);
    const float cy = f.headY + (pose == Pose::Cuffed ? 2.0f : 0.0f);
    const float r = f.headR;
    const Ramp& hair = look.hair;
    const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
    // Front: the hair ellipse goes first, then the ears and the face over its lower part, leaving
    // hair showing on top.
    if (dir == 0) {
        p.Ellipse(cx, cy, r + 1, r + 0.5f, hair);
        p.Ellipse(cx - 8.5f, cy + 2, 1.6f, 2.2f, look.skin);  // ears
        p.Ellipse(cx + 8.5f, cy + 2, 1.6f, 2.2f, look.skin);
        p.Ellipse(cx, cy + 2, r - 0.5f, r - 2.0f, look.skin);
    } else if (dir == 1) {
        // Back: the ears go first and the hair over them, and no face is drawn.
        p.Ellipse(cx - 8.5f, cy + 2, 1.6f, 2.2f, look.skin);
        p.Ellipse(cx + 8.5f, cy + 2, 1.6f, 2.2f, look.skin);
        p.Ellipse(cx, cy, r + 1, r + 0.5f, hair);
    } else {
        // Side: the hair is set a pixel back and the face two forward, with the ear toward the
        // back and the nose at the front edge.
        p.Ellipse(cx - 1, cy, r + 0.5f, r + 0.5f, hair);
        p.Ellipse(cx + 2, cy + 2, r - 1.5f, r - 2.0f, look.skin);
        p.Ellipse(cx - 1.5f, cy + 2.5f, 1.7f, 2.3f, look.skin);  // ear
        p.Rect(ix + 8, iy + 1, 2, 2, look.skin.base);            // nose
    }

    // Hair over the forehead, per style.
    switch (look.hairStyle) {
        case Hair::Spiky:
            if (dir == 0) {
                // Five fringe triangles 3.5 pixels apart cross the forehead, then three spikes go
                // on top, the middle one in the light tone.
                for (int k = -2; k <= 2; ++k)
                    p.Poly({cx + k * 3.5f - 2.5f, cy - 5, cx + k * 3.5f + 2.5f, cy - 5,
                            cx + k * 3.5f + 0.5f, cy - 1.5f},
                           hair.base);
                p.Poly({cx - 7, cy - 6, cx - 10, cy - 12, cx - 3, cy - 8}, hair.base);
                p.Poly({cx - 3, cy - 8, cx - 1, cy - 14, cx + 2, cy - 8}, hair.light);
                p.Poly({cx + 2, cy - 8, cx + 7, cy - 13, cx + 7, cy - 6}, hair.base);
            } else if (dir == 1) {
                p.Poly({cx - 7, cy - 6, cx - 10, cy - 12, cx - 3, cy - 8}, hair.base);
                p.Poly({cx - 3, cy - 8, cx - 1, cy - 14, cx + 2, cy - 8}, hair.light);
                p.Poly({cx + 2, cy - 8, cx + 7, cy - 13, cx + 7, cy - 6}, hair.base);
                p.Poly({cx - 6, cy + 5, cx - 2, cy + 10, cx, cy + 5}, hair.dark);
                p.Poly({cx, cy + 5, cx + 3, cy + 10, cx + 6, cy + 5}, hair.dark);
            } else {
                p.Poly({cx - 2, cy - 7, cx - 10, cy - 12, cx - 6, cy - 4}, hair.base);
                p.Poly({cx + 2, cy - 8, cx - 3, cy - 15, cx - 3, cy - 7}, hair.light);
                p.Poly({cx - 7, cy - 2, cx - 14, cy - 3, cx - 8, cy + 3}, hair.dark);
                p.Poly({cx + 2, cy - 5, cx + 8, cy - 5, cx + 6, cy - 1}, hair.base);
            }
            break;
        case Hair::Short:
            if (dir == 0) {
                // Short hair is a flat cap on top with maxY = cy - 2 and dark sideburns at both
                // temples. The back view adds nothing to the head's own hair ellipse.
                p.Ellipse(cx, cy - 4, r, 3.5f, hair, cy - 2);
                p.Rect(ix - 8, iy - 3, 3, 5, hair.dark);
                p.Rect(ix + 6, iy - 3, 3, 5, hair.dark);
            } else if (dir >= 2) {
                p.Ellipse(cx + 1, cy - 4, r - 1, 3.5f, hair, cy - 2);
            }
            break;
        case Hair::Neat:
            if (dir == 0) {
                p.Poly({cx - 8, cy - 4, cx + 6, cy - 6, cx + 8, cy - 1, cx + 2, cy - 3, cx - 8, cy},
                       hair.base);
            } else if (dir >= 2) {
                p.Poly({cx - 4, cy - 5, cx + 8, cy - 5, cx + 7, cy - 2, cx - 4, cy - 2}, hair.base);
            }
            break;
    }

    // Face.
    if (dir == 0) {
        if (look.headband) {
            // Stern brows over narrow eyes: a fighter's face.
            p.Stroke(cx - 6, cy - 0.5f, cx - 2.5f, cy + 0.8f, 0.6f, pal::kInk);
            p.Stroke(cx + 6, cy - 0.5f, cx + 2.5f, cy + 0.8f, 0.6f, pal::kInk);
        }
        // The eyes are 2x2 ink with a one-pixel white glint at their top-left. Then come a mouth
        // in the dark skin tone and two cheeks of skin mixed with light red.
        p.Rect(ix - 4, iy + 2, 2, 2, pal::kInk);
        p.Rect(ix + 2, iy + 2, 2, 2, pal::kInk);
        p.Rect(ix - 4, iy + 2, 1, 1, pal::kWhite);
        p.Rect(ix + 2, iy + 2, 1, 1, pal::kWhite);
        p.Rect(ix - 1, iy + 6, 3, 1, look.skin.dark);
        p.Rect(ix - 6, iy + 4, 2, 1, Mix(look.skin.base, pal::kRed.light, 0.35f));
        p.Rect(ix + 4, iy + 4, 2, 1, Mix(look.skin.base, pal::kRed.light, 0.35f));
    } else if (dir >= 2) {
        // Side view: a cuffed figure gets a lowered 3x1 line for downcast eyes. Other figures get
        // an eye with a glint, plus a brow for a headband look.
        if (pose == Pose::Cuffed) {
            p.Rect(ix + 4, iy + 3, 3, 1, pal::kInk);  // eyes cast down
        } else {
            p.Rect(ix + 5, iy + 2, 2, 2, pal::kInk);
            p.Rect(ix + 6, iy + 2, 1, 1, pal::kWhite);
            if (look.headband)
                p.Stroke(cx + 3.5f, cy - 0.2f, cx + 7, cy + 1, 0.6f, pal::kInk);
        }
        p.Rect(ix + 6, iy + 6, 2, 1, look.skin.dark);
    }

    // The fresh Frames carry the pose-adjusted head height cy, and for the cap the shifted cx as
    // well, since both helpers read the head's place only from the Frame.
    if (look.headband)
        DrawHeadband(p, Frame{f.cx, cy, r, f.top, f.hip, f.foot, f.swing, f.step}, dir);
    if (look.cap)
        DrawCap(p, look, Frame{cx, cy, r, f.top, f.hip, f.foot, f.swing, f.step}, dir);
}

}  // namespace

// Shoes in the skin ramp make the feet look bare.
Look HeroLook() {
    Look l;
    l.skin = pal::kSkinTan;
    l.hair = pal::kHairBlack;
    l.top = pal::kGi;
    l.bottom = pal::kGi;
    l.shoes = pal::kSkinTan;  // barefoot
    l.hairStyle = Hair::Spiky;
    l.topStyle = Top::Gi;
    l.headband = true;
    return l;
}

Look TownsfolkLook() {
    Look l;
    l.skin = pal::kSkin;
    l.hair = pal::kHairBrown;
    l.top = pal::kOlive;
    l.bottom = pal::kSlate;
    l.shoes = pal::kShoeBrown;
    l.hairStyle = Hair::Short;
    l.topStyle = Top::Jacket;
    return l;
}

// kid switches MakeFrame and DrawLeg to the smaller body with bare knees and socks, and it
// shortens the arm drop from 13 to 11.
Look RichKidLook() {
    Look l;
    l.skin = pal::kSkin;
    l.hair = pal::kHairBlond;
    l.top = pal::kNavy;
    l.bottom = pal::kNavy;
    l.shoes = pal::kShoeBlack;
    l.hairStyle = Hair::Neat;
    l.topStyle = Top::Blazer;
    l.kid = true;
    l.cap = true;
    l.capColour = pal::kNavy;
    return l;
}

Look PoliceLook() {
    Look l;
    l.skin = pal::kSkin;
    l.hair = pal::kHairBlack;
    l.top = pal::kPolice;
    l.bottom = pal::kNavy;
    l.shoes = pal::kShoeBlack;
    l.hairStyle = Hair::Short;
    l.topStyle = Top::Police;
    l.cap = true;
    l.capColour = pal::kNavy;
    return l;
}

Image DrawFigure(const Look& look, int dir, int step, Pose pose) {
    Image img(64, 64);
    // Only direction 2 mirrors, and it is then painted as view 3, so the helpers only ever see
    // views 0, 1 and 3.
    Pen p{img, dir == 2};
    const int view = dir == 2 ? 3 : dir;  // left is drawn as a mirrored right
    const Frame f = MakeFrame(look, step);

    const float armDrop = look.kid ? 11.0f : 13.0f;
    const float s = static_cast<float>(f.swing);
    // Side view, back to front: the far arm (walking pose only), legs, torso, then the near arm.
    // The body hides most of the far arm and the near arm lies over it. With swing 1 the far hand
    // goes 5 forward and the near hand 5 back, against the legs.
    if (view >= 2) {
        // Far arm behind the body.
        if (pose == Pose::Walk)
            DrawArm(p, look, f.cx - 1, f.top + 3, f.cx + 5 * s, f.top + armDrop, true);
        DrawLegs(p, look, f, view, pose);
        DrawTorso(p, look, f, view);
        // Cuffed: the near arm reaches forward to hip - 3, and a silver cuff is drawn at its hand.
        if (pose == Pose::Cuffed) {
            DrawArm(p, look, f.cx, f.top + 3, f.cx + 6, f.hip - 3, false);
            p.Ellipse(f.cx + 6, f.hip - 3, 3.2f, 1.6f, pal::kSilver);
        } else {
            DrawArm(p, look, f.cx + 1, f.top + 3, f.cx - 5 * s, f.top + armDrop, false);
        }
    } else {
        DrawLegs(p, look, f, view, pose);
        DrawTorso(p, look, f, view);
        // Cheer raises both hands to 11 above the head centre, 12 out from the centre line.
        if (pose == Pose::Cheer) {
            DrawArm(p, look, f.cx - 8, f.top + 2, f.cx - 12, f.headY - 11, false);
            DrawArm(p, look, f.cx + 8, f.top + 2, f.cx + 12, f.headY - 11, false);
        } else {
            // Walking hands move up and down against each other. With swing 1 the -x hand rises 2
            // and moves a pixel in while the +x hand drops 2, so an adult at step 0 has them at y
            // 39 and 43.
            const float lift = 2.0f * s;
            DrawArm(p, look, f.cx - 10, f.top + 3, f.cx - 11.5f + (s > 0 ? 1 : 0),
                    f.top + armDrop - lift, false);
            DrawArm(p, look, f.cx + 10, f.top + 3, f.cx + 11.5f - (s < 0 ? 1 : 0),
                    f.top + armDrop + lift, false);
        }
    }
    // The head goes last so it covers the top of the torso and the shoulders.
    DrawHead(p, look, f, view, pose);
    // The outline is applied before the shadow image exists, so it traces only the figure.
    img.Outline(pal::kInk);

    // Soft ground shadow under the outlined figure.
    Image out(64, 64);
    // The shadow is centred at x 32 on the ground line, and the figure is blitted over it.
    out.FillEllipse(32, f.foot + 0.5f, look.kid ? 10.0f : 12.0f, 3.0f, Rgba{30, 20, 30, 90});
    out.Blit(img, 0, 0);
    return out;
}

Image FigureSheet(const Look& look) {
    Image sheet(256, 256);
    // Each row is a direction and each column a step, in 64x64 cells, with the pose left to
    // DrawFigure's default.
    for (int dir = 0; dir < 4; ++dir)
        for (int step = 0; step < 4; ++step)
            sheet.Blit(DrawFigure(look, dir, step), step * 64, dir * 64);
    return sheet;
}

}  // namespace assetgen
