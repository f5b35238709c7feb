/*
 * Pending pictures are kept in a vector in the order they were added, and each lookup walks it
 * from the front, so the first match wins. Take and TakeArrived move the whole entry out and erase
 * it. Forget only overwrites one handle with -1, and erases the entry once none of its handles is
 * left.
 */
#include "kit/web/arriving_pictures.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace kit {
namespace {

bool Holds(const ArrivingPictures::Picture& picture, int handle) {
    return std::find(picture.handles.begin(), picture.handles.end(), handle) !=
           picture.handles.end();
}

}  // namespace

bool ArrivingPictures::Take(int handle, Picture& picture) {
    const auto found = std::find_if(pictures_.begin(), pictures_.end(),
                                    [handle](const Picture& p) { return Holds(p, handle); });
    if (found == pictures_.end()) {
        return false;
    }
    picture = std::move(*found);
    pictures_.erase(found);
    return true;
}

bool ArrivingPictures::TakeArrived(Picture& picture) {
    const auto found = std::find_if(pictures_.begin(), pictures_.end(), [](const Picture& p) {
        // A file that exists in the page's file system counts as arrived.
        return access(p.path.c_str(), F_OK) == 0;
    });
    if (found == pictures_.end()) {
        return false;
    }
    picture = std::move(*found);
    pictures_.erase(found);
    return true;
}

bool ArrivingPictures::Forget(int handle) {
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        auto& handles = it->handles;
        const auto found = std::find(handles.begin(), handles.end(), handle);
        if (found == handles.end()) {
            continue;
        }
        // A sheet's other cells still come; the handle alone is dropped.
        *found = -1;
        // A whole picture has one handle, so forgetting it erases the entry at once. A sheet stays
        // until every cell's handle is forgotten.
        if (std::all_of(handles.begin(), handles.end(), [](int h) { return h < 0; })) {
            pictures_.erase(it);
        }
        return true;
    }
    return false;
}

}  // namespace kit
