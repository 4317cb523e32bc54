// What an embedded ICC profile says of itself, to tell whether it fits the picture it came with.
#pragma once
#include <cstddef>

// The number of components of the profile's colour space (1 grey, 3 RGB, 4 CMYK), or 0 when the
// bytes are no whole profile of one of those: too short for its header, cut short of the size it
// declares, no 'acsp' signature, or another colour space (Lab, a named colour...).
int IccComponentsOf(const unsigned char* profile, size_t size);
