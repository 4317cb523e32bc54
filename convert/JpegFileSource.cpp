// Feeds libjpeg from an open file in large blocks.
#include "JpegFileSource.h"

#include <jerror.h>

namespace {

// UseJpegFileSource attaches the callbacks, and libjpeg then pulls input through them.
// FillInputBuffer replaces the used-up buffer with the next block, and SkipInputData calls it too
// when a skip outruns the buffer.
constexpr size_t kBufferBytes = 256 * 1024;

// pub must stay first: the callbacks cast cinfo->src back to FileSource.
struct FileSource {
    jpeg_source_mgr pub;
    FILE* file;
    JOCTET* buffer;
    bool atStart;
};

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<FileSource*>(cinfo->src)->atStart = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    FileSource* source = reinterpret_cast<FileSource*>(cinfo->src);
    size_t count = fread(source->buffer, 1, kBufferBytes, source->file);
    // A read error also gives 0 and is handled as the end of the file.
    if (count == 0) {
        if (source->atStart)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->atStart = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long byteCount)
{
    jpeg_source_mgr* source = cinfo->src;
    if (byteCount <= 0)
        return;
    // With 1000 bytes buffered, skipping 300000 leaves 299000, then 36856 after a full block. Past
    // the end, each refill still brings two bytes, so the loop ends.
    while (static_cast<size_t>(byteCount) > source->bytes_in_buffer) {
        byteCount -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += byteCount;
    source->bytes_in_buffer -= static_cast<size_t>(byteCount);
}

void TermSource(j_decompress_ptr) {}

}  // namespace

void UseJpegFileSource(j_decompress_ptr cinfo, FILE* file)
{
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    // The permanent pool frees this in jpeg_destroy_decompress; the file remains the caller's to
    // close.
    FileSource* source = static_cast<FileSource*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(FileSource)));
    source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_large)(common, JPOOL_PERMANENT, kBufferBytes));
    source->file = file;
    source->atStart = true;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    // An empty buffer makes libjpeg's first read call FillInputBuffer.
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    cinfo->src = &source->pub;
}
