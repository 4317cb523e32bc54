// The camera's orientation and resolution tags of a picture held in memory, from its Exif block: a
// JPEG's APP1 segment; a PNG's eXIf chunk for the orientation.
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
// The same from an Exif block's TIFF structure alone, as a PNG's eXIf chunk holds it.
int ReadExifBlockOrientation(const unsigned char* block, size_t size);

// The resolution of the first Exif block's first directory (XResolution and YResolution, in the
// ResolutionUnit's inches, its default, or centimetres) in dots per inch. False, and nothing set, when
// there is none, the unit is neither, or a value is zero or unreadable.
bool ReadExifResolution(const unsigned char* data, size_t length, double* xDpi, double* yDpi);

// The orientation a picture of this orientation has once the user turns it by quarterTurns
// clockwise (negative: anticlockwise) on top of it: the eight values compose as the turns and
// mirrors they stand for. A value outside 1 to 8 is taken as 1.
int TurnOrientation(int orientation, int quarterTurns);
