// What an embedded ICC profile says of itself.
#include "IccProfile.h"

#include <cstring>

namespace {

// Takes the component count from the colour space signature in a profile's header, once the header
// is known to be there in full, so that each fixed offset lies inside the buffer.
constexpr size_t kHeaderSize = 128;

unsigned long BigEndian32(const unsigned char* p)
{
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

}  // namespace

int IccComponentsOf(const unsigned char* profile, size_t size)
{
    if (!profile || size < kHeaderSize)
        return 0;
    const unsigned long declared = BigEndian32(profile);
    // Bytes beyond the declared size are tolerated; a profile declaring more than it was given is
    // refused.
    if (declared < kHeaderSize || declared > size || std::memcmp(profile + 36, "acsp", 4) != 0)
        return 0;
    const unsigned char* space = profile + 16;
    if (std::memcmp(space, "GRAY", 4) == 0)
        return 1;
    if (std::memcmp(space, "RGB ", 4) == 0)
        return 3;
    if (std::memcmp(space, "CMYK", 4) == 0)
        return 4;
    return 0;
}
