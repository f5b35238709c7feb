/*
 * Lays out a review page of fixed 1400-pixel width. Each entry gets a name label, then its cells
 * cropped from the source, zoomed and drawn over a checkerboard, and wrapped into rows. When an
 * entry has more than one cell, each cell gets an index under it. ContactSheet runs one walk
 * twice: first without a page to measure the height, then to draw, so the page always fits what is
 * drawn.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "text_render.h"

namespace assetgen {

namespace {

constexpr int kPageW = 1400, kMargin = 12, kGap = 6, kLabelH = 14;
const Rgba kPage = Hex(0x20202a), kText = Hex(0xf0f0f0), kIndex = Hex(0xf6c232);

void Label(Image& page, const std::string& text, int x, int y, int size, Rgba colour) {
    const TextMask t = RenderText(text, size, false, LabelFonts());
    if (!t.ok)
        return;
    for (int j = 0; j < t.mask.Height(); ++j)
        for (int i = 0; i < t.mask.Width(); ++i) {
            const uint8_t a = t.mask.Get(i, j).a;
            if (a)
                page.Blend(x + i, y + j, Rgba{colour.r, colour.g, colour.b, a});
        }
}

// Checkerboard so transparent pixels are visible as such.
void Checker(Image& page, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            page.Set(x + i, y + j, ((i / 8 + j / 8) & 1) ? Hex(0x6a6a74) : Hex(0x7a7a84));
}

}  // namespace

Image ContactSheet(const std::vector<SheetEntry>& entries) {
    // First pass lays out, second pass draws; both share this walk.
    auto walk = [&](Image* page) {
        int y = kMargin;
        for (const SheetEntry& e : entries) {
            if (page)
                Label(*page, e.name, kMargin, y, 16, kText);
            y += 22;
            const int cw = e.cellW * e.zoom, ch = e.cellH * e.zoom;
            // max(1, ...) keeps k % perRow defined when a cell is wider than the page. For
            // example, a 64-pixel cell at zoom 2 is 128 wide and (1400-24)/134 = 10 fit, so an
            // entry of 4 columns gets rows of 4.
            const int perRow =
                std::max(1, std::min(e.columns, (kPageW - 2 * kMargin) / (cw + kGap)));
            int x = kMargin;
            for (int k = 0; k < e.count; ++k) {
                if (k > 0 && k % perRow == 0) {
                    x = kMargin;
                    y += ch + kLabelH + kGap;
                }
                if (page) {
                    // The source cell follows the entry's own columns, while the place on the page
                    // follows perRow.
                    const int sx = (k % e.columns) * e.cellW, sy = (k / e.columns) * e.cellH;
                    Checker(*page, x, y, cw, ch);
                    page->Blit(e.image->Crop(sx, sy, e.cellW, e.cellH).Upscale(e.zoom), x, y);
                    if (e.count > 1)
                        Label(*page, std::to_string(k), x, y + ch, 12, kIndex);
                }
                x += cw + kGap;
            }
            y += ch + kLabelH + kGap + 8;
        }
        return y + kMargin;
    };
    const int height = walk(nullptr);
    Image page(kPageW, height, kPage);
    walk(&page);
    return page;
}

}  // namespace assetgen
