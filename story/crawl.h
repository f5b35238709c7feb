#pragma once

#include <span>

// A line of text that rises with the scroll: drawn at y = trunc(offset - scrollY).
struct CrawlLine {
    int offset;
    const char* text;
};

// The y at which an item at `offset` stands, truncated toward zero.
inline int CrawlY(int offset, double scrollY) {
    return static_cast<int>(offset - scrollY);
}

// Whether `line`, drawn at `size` pixels, has risen wholly above the screen.
inline bool CrawlLineGone(const CrawlLine& line, double scrollY, int size) {
    return CrawlY(line.offset, scrollY) + size <= 0;
}

// Draws every line at x in the player's language, whether or not it is on
// the screen.
void DrawCrawl(std::span<const CrawlLine> lines, int x, double scrollY, unsigned color);
// Makes every line ready to draw at `size` pixels (kit::PrepareText).
void PrepareCrawl(std::span<const CrawlLine> lines, int size);
