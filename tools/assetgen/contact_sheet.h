#pragma once
// A review page that shows every picture, cell by cell, with its index.
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

struct SheetEntry {
    std::string name;
    const Image* image;
    int cellW, cellH, count, columns;
    int zoom;  // drawn this many times larger on the page
};

Image ContactSheet(const std::vector<SheetEntry>& entries);

}  // namespace assetgen
