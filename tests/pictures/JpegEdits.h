// Damage and crafting for the inspection's tests: finding and changing marker segments, and files
// that no encoder writes.
#pragma once
#include <string>
#include <vector>

// A marker segment's size with its two marker bytes.
size_t SegmentSize(const std::string& jpeg, size_t at);

// The offset of the first marker of the given code before the scan data, or npos.
size_t FindMarker(const std::string& jpeg, unsigned char code);

// The offset of the n-th start-of-scan marker (from 1), or npos. Entropy-coded data never holds
// one: a 0xFF byte there is always followed by 0x00 or a restart marker.
size_t FindScan(const std::string& jpeg, int n);

// The offset of the n-th restart marker (from 1) in the entropy-coded data, or npos.
size_t FindRestart(const std::string& jpeg, int n);

// The offsets of the marker segments from the first after the start-of-image marker up to and with
// the first scan header.
std::vector<size_t> HeaderSegments(const std::string& jpeg);

// The offset just past the n-th scan's entropy-coded data (from 1), restart markers included: where
// the next marker starts. npos when there is no such scan.
size_t EndOfScanData(const std::string& jpeg, int n);

// The bytes up to the end of the first scan header: a header with no picture data after it.
std::string HeaderOnly(const std::string& jpeg);

// Takes the Adobe APP14 marker out, or moves it after the scan data, where no marker of its kind
// belongs (so it no longer counts).
void RemoveAdobeMarker(std::string* jpeg);
void MoveAdobeMarkerToTheEnd(std::string* jpeg);

// Rewrites the frame header's size (baseline or progressive).
void SetFrameSize(std::string* jpeg, unsigned width, unsigned height);

// The smallest baseline colour header there is, 148 bytes with its scan header, and no data.
std::string BareBaselineHeader(unsigned width, unsigned height);

// A grey progressive picture whose DC scan is followed by scans that each cover every block with
// end-of-band runs: a few bytes a scan in the file, a whole pass over the blocks for the decoder.
std::string CheapScansJpeg(unsigned width, unsigned height, unsigned scans);

// A grey baseline picture whose every block is flat: two bits a block in the file, and a whole
// entropy decode of every block for the inspection.
std::string FlatBaselineJpeg(unsigned width, unsigned height);
