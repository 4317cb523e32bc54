// Which of libjpeg's messages refuse a picture, and where in the file they count.
#pragma once
#include "JpegDecoder.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// libjpeg goes on after damage: it warns, fills what is missing with grey or decodes from a wrong
// place, and the page shows it. So the inspection refuses on these warnings, where they are met:
//
// - The data ends (libjpeg's premature end of file):
//   - in the header, before the first scan: NoPictureData;
//   - anywhere later it is noted, not yet judged: a scan that then runs out of data (premature end
//     of data segment) is Incomplete, and so is a picture of several scans (progressive, or one
//     scan per component) once it is decoded, since scans after the end may be missing. Where
//     nothing is missing, only the end marker is: a picture of one scan that decodes whole, or a
//     progressive one whose every coefficient has reached its full precision. Those pass.
// - A header with nothing but a marker after its first scan header: NoPictureData.
// - A marker met inside the entropy-coded data of a scan (premature end of data segment), a marker
//   met where a restart marker belongs, a bad Huffman or arithmetic code: Damaged.
// - Stray bytes between the end of a scan's coded data and the next marker (a restart marker
//   inside the scan, or whatever follows the scan): the decoder finished the scan, or its interval,
//   before the data did, so it misread the data and decoded the wrong bits as picture (Damaged).
//   Padding before the end marker is such bytes too: no encoder writes it.
// - A scan header whose parameters a sequential frame cannot have: libjpeg ignores them and goes on,
//   but the header was changed, and so may be what it selects (Damaged).
//
// Harmless, and passed: stray bytes between header segments (before a table, an APPn or COM
// marker, a frame or scan header that follows another segment), which lose nothing of the
// picture; an unknown JFIF revision or Adobe transform code, a bad ICC profile, and an
// inconsistent progression (libjpeg decodes the coefficients it is given, as PDF readers do).

// Where the marker reader stands, followed through the trace messages libjpeg gives for every
// marker it reads (they reach the message handler whatever the trace level).
struct JpegReadState {
    bool dataEnded = false;   // libjpeg's fake end marker stands in for the rest of the data
    bool inScanData = false;  // after a scan header, before any marker but a restart marker
};

// Follows a trace message (a message of level 0 or more).
void FollowTrace(int messageCode, JpegReadState* state);

// A warning's verdict where the reader stands. Decoded when it is harmless.
JpegVerdict VerdictOnWarning(const jpeg_decompress_struct& cinfo, const JpegReadState& state);

// The verdict once every scan is decoded without a refusing warning. Before
// jpeg_finish_decompress, which forgets how far each coefficient has come.
JpegVerdict VerdictAtEnd(const jpeg_decompress_struct& cinfo, const JpegReadState& state);

// A fatal error's verdict.
JpegVerdict VerdictOnError(int messageCode);

// Whether the bytes after the first scan header hold any entropy-coded data: a header followed by
// nothing, or only by a marker, has no picture in it.
bool ScanDataFollows(const unsigned char* next, size_t count);
