// Exif blocks built byte by byte for the orientation and resolution readers' tests, in either byte
// order; and a JFIF marker's density rewritten.
#pragma once
#include <string>
#include <vector>

struct ExifEntry {
    unsigned tag;
    unsigned type;   // 3 short, 4 long, 2 text...
    unsigned long count;
    unsigned long value;  // held in the entry itself
};

struct ExifLayout {
    bool bigEndian = true;
    std::vector<ExifEntry> firstDirectory;   // the picture's own (IFD0)
    std::vector<ExifEntry> secondDirectory;  // the thumbnail's (IFD1); none when empty
};

// The TIFF structure: header, IFD0 at offset 8, then IFD1 when there is one.
std::string TiffBytes(const ExifLayout& layout);

// An APP1 segment around a TIFF structure, "Exif\0\0" first.
std::string ExifSegment(const std::string& tiff);

// A JPEG's bytes with the segment put right after its start-of-image marker.
std::string WithSegment(const std::string& jpeg, const std::string& segment);

// A layout as a camera writes it: a few entries before and after the orientation, and a thumbnail
// directory whose own orientation says 1.
ExifLayout CameraLayout(int orientation, bool bigEndian);

// The JFIF marker's unit (0 none, 1 inches, 2 centimetres) and densities rewritten in place; the
// bytes unchanged when there is no JFIF marker.
std::string WithJfifDensity(std::string jpeg, int unit, unsigned x, unsigned y);

// An Exif block whose first directory holds resolutions x/per and y/per (the rationals after the
// directory) and, when unit is not 0, a unit (1 none, 2 inches, 3 centimetres), put first.
std::string WithExifResolution(const std::string& jpeg, unsigned long x, unsigned long y, unsigned long per,
                               unsigned unit);
