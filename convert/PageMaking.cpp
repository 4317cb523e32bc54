// What a picture's page is made of under the job's options.
#include "PageMaking.h"

#include <algorithm>
#include <utility>

// Chooses between carrying a picture's own bytes and a smaller JPEG encoding, then plans its page
// to match. The stored image is filled in first, and a successful shrink replaces its size and
// stream. Any other outcome except a stop falls through to the plan for the picture as stored.
bool MakePage(const PictureForPage& picture, const PageOptions& options, int quarterTurns,
              const std::atomic<bool>* stop, PageToWrite* out)
{
    const int width = picture.image.width, height = picture.image.height;
    out->image = picture.image;
    out->madeSmaller = false;
    const ShrinkOptions& shrink = options.shrink;
    if (picture.jpeg && shrink.longSide > 0 && std::max(width, height) > shrink.longSide) {
        const int shown = ShownOrientation(picture.orientation, options, quarterTurns);
        const ShrinkResult result =
            ShrinkJpeg(picture.bytes, picture.size, shown, shrink.longSide, shrink.quality, stop, &out->smaller);
        if (result == ShrinkResult::Stopped)
            return false;
        if (result == ShrinkResult::Shrunk) {
            out->madeSmaller = true;
            out->image.width = out->smaller.width;
            out->image.height = out->smaller.height;
            out->image.stream = {{out->smaller.bytes.data(), out->smaller.bytes.size()}};
            // The page of the picture as shown, drawn with no turn: the new pixels are upright.
            const bool swaps = shown >= 5;
            Resolution recorded = picture.recorded;
            if (swaps)
                std::swap(recorded.x, recorded.y);
            // Orientation and quarter turns are already in the new pixels, so both are switched
            // off here, or the page would turn twice. The plan takes the original size, not the
            // smaller one: 4000 x 3000 stored with shown 6 is planned as 3000 x 4000.
            PageOptions upright = options;
            upright.applyOrientation = false;
            out->plan = PlanPage(swaps ? height : width, swaps ? width : height, 1, upright, 0, recorded);
            return true;
        }
    }
    out->plan = PlanPage(width, height, picture.orientation, options, quarterTurns, picture.recorded);
    return true;
}
