// Pictures whose files the page fetches after the first picture. The game
// loads every picture at its start; a picture still on its way gets its
// handles at once (the ones it would have had), and the picture behind them
// is decoded once its file has come: between frames as soon as it is
// there, at the latest when the game first draws it, which waits for it.
#pragma once

#include <string>
#include <vector>

namespace kit {

class ArrivingPictures {
  public:
    struct Picture {
        std::string path;
        // A sheet's cells (kit::LoadImageSheet); count 0 for a whole picture.
        int count = 0;
        int columns = 0;
        int rows = 0;
        int cellWidth = 0;
        int cellHeight = 0;
        std::vector<int> handles;  // one for a whole picture, else one per cell
    };

    bool Empty() const { return pictures_.empty(); }
    void Add(Picture picture) { pictures_.push_back(std::move(picture)); }
    // Takes out the picture behind `handle`, if it is one of these.
    bool Take(int handle, Picture& picture);
    // Takes out the first picture whose file is there now.
    bool TakeArrived(Picture& picture);
    // The picture behind `handle` is deleted before it came; true if it was
    // one of these.
    bool Forget(int handle);
    void Clear() { pictures_.clear(); }

  private:
    std::vector<Picture> pictures_;
};

}  // namespace kit
