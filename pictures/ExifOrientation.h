// The camera's orientation tag of a JPEG file held in memory, read from its Exif block.
#pragma once
#include <cstddef>

// Exif's values: 1 as stored; 2 mirrored left to right; 3 turned half round; 4 mirrored top to
// bottom; 5 mirrored along the top-left diagonal; 6 to be turned a quarter clockwise to be shown;
// 7 mirrored along the other diagonal; 8 to be turned a quarter anticlockwise.
enum { EXIF_ORIENTATION_AS_STORED = 1, EXIF_ORIENTATION_LAST = 8 };

// The orientation of the first Exif block before the picture's data, from its first image
// directory (the picture's own; the thumbnail's directory is never read). 1 when there is none, or
// when the block is damaged or its value is not one of the eight: such a picture is shown as
// stored, never refused.
int ReadExifOrientation(const unsigned char* data, size_t length);

// The orientation a picture of this orientation has once the user turns it by quarterTurns
// clockwise (negative: anticlockwise) on top of it: the eight values compose as the turns and
// mirrors they stand for. A value outside 1 to 8 is taken as 1.
int TurnOrientation(int orientation, int quarterTurns);
