// Feeds libjpeg from an open file in large blocks.
#pragma once

#include <cstdio>

#include <jpeglib.h>

// Like libjpeg's own stdio source, but with a buffer large enough that the Huffman decoder's fast
// path, which wants several kilobytes of input at hand per MCU, applies nearly all the time. A file
// that ends early gets the same warning and fake end marker as with libjpeg's source.
void UseJpegFileSource(j_decompress_ptr cinfo, FILE* file);
