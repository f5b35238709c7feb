/*
 * Draws and prepares crawl lines through the kit, each text passed through Tr, so the translated
 * string is both prepared and drawn.
 */
#include "story/crawl.h"

#include "common/tr.h"
#include "kit/kit.h"

void DrawCrawl(std::span<const CrawlLine> lines, int x, double scrollY, unsigned color) {
    for (const CrawlLine& line : lines) {
        kit::DrawText(x, CrawlY(line.offset, scrollY), Tr(line.text), color, 0);
    }
}

void PrepareCrawl(std::span<const CrawlLine> lines, int size) {
    for (const CrawlLine& line : lines) {
        kit::PrepareText(size, Tr(line.text));
    }
}
