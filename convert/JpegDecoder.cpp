// Decodes a JPEG file in full to check it, keeping only what the PDF page needs to know of it.
#include "JpegDecoder.h"

#include "JpegFileSource.h"

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return. We leave through
// __builtin_longjmp: the runtime's x64 longjmp unwinds through SEH, which is not safe under Wine.
struct ErrorManager {
    jpeg_error_mgr pub;
    void* jumpBuffer[5];
};

void ExitOnError(j_common_ptr cinfo)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    __builtin_longjmp(errors->jumpBuffer, 1);
}

// Warnings and trace messages are never shown; damage the decoder can pass over is not a failure.
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

// Whether PDF's DCT filter can carry the data as it stands: 8-bit Huffman-coded baseline or
// progressive JPEG with one, three or four components.
bool IsCarriable(const jpeg_decompress_struct& cinfo)
{
    if (cinfo.arith_code || cinfo.data_precision != 8)
        return false;
    if (cinfo.num_components != 1 && cinfo.num_components != 3 && cinfo.num_components != 4)
        return false;
    unsigned long long decodedBytes = static_cast<unsigned long long>(cinfo.image_width) *
                                      cinfo.image_height * static_cast<unsigned>(cinfo.num_components);
    return cinfo.image_width > 0 && cinfo.image_height > 0 && decodedBytes <= kMaxDecodedBytes;
}

void ChooseInput(jpeg_decompress_struct* cinfo, FILE* file, JpegDecodeMode mode)
{
    if (mode == JpegDecodeMode::PlainFullSize)
        jpeg_stdio_src(cinfo, file);
    else
        UseJpegFileSource(cinfo, file);
}

// Called after the header is read, which resets these parameters to their defaults.
void ChooseOutput(jpeg_decompress_struct* cinfo, JpegDecodeMode mode)
{
    if (mode == JpegDecodeMode::PlainFullSize)
        return;
    // At one eighth the inverse transform keeps only each block's DC term; colour conversion and
    // upsampling shrink with it. Entropy decoding, where the damage shows, is unchanged.
    cinfo->scale_num = 1;
    cinfo->scale_denom = 8;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
}

// Runs the whole decode; only this function may be left by longjmp, so it owns nothing that needs
// cleaning up beyond what jpeg_destroy_decompress frees. Creating the decoder happens here too:
// even that can fail, and does so through error_exit.
bool DecodeStream(jpeg_decompress_struct* cinfo, ErrorManager* errors, FILE* file, JpegDecodeMode mode,
                  JpegFacts* facts)
{
    if (__builtin_setjmp(errors->jumpBuffer))
        return false;

    jpeg_create_decompress(cinfo);
    // No environment setting may limit or change how much memory the decoder uses.
    cinfo->mem->max_memory_to_use = 0;
    ChooseInput(cinfo, file, mode);
    jpeg_read_header(cinfo, TRUE);
    if (!IsCarriable(*cinfo))
        return false;

    ChooseOutput(cinfo, mode);
    jpeg_start_decompress(cinfo);
    // The row lives in libjpeg's image pool, so a longjmp cannot leak it.
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                  cinfo->output_width * cinfo->output_components, 1);
    while (cinfo->output_scanline < cinfo->output_height)
        jpeg_read_scanlines(cinfo, row, 1);
    jpeg_finish_decompress(cinfo);

    facts->width = cinfo->image_width;
    facts->height = cinfo->image_height;
    facts->components = cinfo->num_components;
    facts->hasAdobeMarker = cinfo->saw_Adobe_marker != FALSE;
    return true;
}

}  // namespace

bool DecodeJpegFile(const char* path, JpegDecodeMode mode, JpegFacts* facts)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return false;

    jpeg_decompress_struct cinfo = {};
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ExitOnError;
    errors.pub.emit_message = IgnoreMessage;
    errors.pub.output_message = IgnoreOutput;

    JpegFacts found = {};
    bool decoded = DecodeStream(&cinfo, &errors, file, mode, &found);
    jpeg_destroy_decompress(&cinfo);
    fclose(file);
    if (decoded)
        *facts = found;
    return decoded;
}
