// libjpeg's system memory layer, ours in place of its own: the decoder's large buffers are kept
// between pictures instead of being fresh pages from the system each time.
#pragma once
#include <cstdio>

#include <jpeglib.h>

// What one decoder holds, counted as it takes and gives back memory.
struct DecoderMemoryUse {
    unsigned long long now;
    unsigned long long peak;
};

// Counts cinfo's memory into use from jpeg_create_decompress on (through cinfo->client_data, which
// nothing else in the program uses). Call before creating the decoder.
void CountDecoderMemory(jpeg_decompress_struct* cinfo, DecoderMemoryUse* use);
