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
// - Stray bytes before a restart marker, that is inside a scan: the decoder lost its place in the
//   interval before it and decoded the stray bytes as picture (Damaged).
//
// Harmless, and passed: stray bytes before any other marker (between header segments, before a
// table, an APPn or COM marker, a frame or scan header, or padding before the end marker after the
// last scan), which lose nothing of the picture; an unknown JFIF revision or Adobe transform code,
// a bad ICC profile, an inconsistent progression (libjpeg decodes the coefficients it is given, as
// PDF readers do), and scan parameters a sequential frame does not use.

// A warning's verdict, given whether the data has already ended (libjpeg's fake end marker is in
// place of the rest). Decoded when it is harmless.
JpegVerdict VerdictOnWarning(const jpeg_decompress_struct& cinfo, bool dataEnded);

// The verdict once every scan is decoded without a refusing warning. Before
// jpeg_finish_decompress, which forgets how far each coefficient has come.
JpegVerdict VerdictAtEnd(const jpeg_decompress_struct& cinfo, bool dataEnded);

// A fatal error's verdict.
JpegVerdict VerdictOnError(int messageCode);

// Whether the bytes after the first scan header hold any entropy-coded data: a header followed by
// nothing, or only by a marker, has no picture in it.
bool ScanDataFollows(const unsigned char* next, size_t count);
