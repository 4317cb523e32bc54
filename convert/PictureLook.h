// The early look at a picture when it is added to the window's list: what the engine's inspection
// will say of it, and its thumbnail, in one pass over the file. No windows; any thread.
#pragma once
#include "ConvertEvents.h"
#include "Thumbnail.h"

#include <atomic>
#include <string>

struct PictureLook {
    bool checked = false;  // false: not looked at (stopped, too large to read early, not a disk file)
    ConvertProblem problem = ConvertProblem::None;  // what the engine would refuse it for
    PictureKind kind = PictureKind::Unknown;  // from the bytes
    int pages = 0;
    int orientation = 1;   // the camera's, 1 to 8
    Thumbnail thumbnail;   // as stored (not turned); empty when none could be made
};

// Files past this are left to the run: reading them early would hold that much memory meanwhile.
constexpr unsigned long long kLargestLookedAt = 256ull << 20;

// Reads the file whole, inspects it as the engine will, and makes its thumbnail to fit a square of
// side box: from the Exif thumbnail when it has the picture's shape and reaches box, else from the
// inspection's own reduced decode. stop ends a look within 0.1 s (checked stays false).
PictureLook LookAtPicture(const std::string& path, unsigned box, const std::atomic<bool>* stop);

// The same from bytes in memory.
PictureLook LookAtBytes(const unsigned char* data, size_t size, unsigned box, const std::atomic<bool>* stop);
