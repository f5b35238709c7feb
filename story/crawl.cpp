#include "story/crawl.h"

#include "kit/kit.h"

void DrawCrawl(std::span<const CrawlLine> lines, int x, double scrollY, unsigned color) {
    for (const CrawlLine& line : lines) {
        kit::DrawText(x, CrawlY(line.offset, scrollY), line.text, color, 0);
    }
}
