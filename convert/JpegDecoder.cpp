// Decodes a JPEG file in full to check it, keeping only what the PDF page needs to know of it.
#include "JpegDecoder.h"

#include "JpegFileSource.h"

#include <jerror.h>

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return. We leave through
// __builtin_longjmp: the runtime's x64 longjmp unwinds through SEH, which is not safe under Wine.
struct ErrorManager {
    jpeg_error_mgr pub;
    void* jumpBuffer[5];
    JpegVerdict refusal;
};

void Refuse(j_common_ptr cinfo, JpegVerdict refusal)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->refusal = refusal;
    __builtin_longjmp(errors->jumpBuffer, 1);
}

void ExitOnError(j_common_ptr cinfo)
{
    // No backing store: the memory bound. Out of memory: a 32-bit process that could not get it.
    const int code = cinfo->err->msg_code;
    Refuse(cinfo, code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? JpegVerdict::TooMuchMemory
                                                                             : JpegVerdict::DecodeError);
}

// Warnings and trace messages are never shown; damage the decoder can pass over is not a failure.
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

// libjpeg calls its progress monitor before each row of input it takes in, so the monitor sees each
// scan begin, with its components known, before any of it is decoded.
struct WorkBound {
    jpeg_progress_mgr pub;
    int countedScans;
    unsigned long long visits;
    unsigned long long limit;
};

unsigned long long BlocksOf(const jpeg_component_info& component)
{
    return static_cast<unsigned long long>(component.width_in_blocks) * component.height_in_blocks;
}

void CountScanWork(j_common_ptr common)
{
    j_decompress_ptr cinfo = reinterpret_cast<j_decompress_ptr>(common);
    WorkBound* bound = reinterpret_cast<WorkBound*>(cinfo->progress);
    if (cinfo->input_scan_number == bound->countedScans)
        return;
    bound->countedScans = cinfo->input_scan_number;
    for (int i = 0; i < cinfo->comps_in_scan; ++i)
        bound->visits += BlocksOf(*cinfo->cur_comp_info[i]);
    if (bound->visits > bound->limit)
        Refuse(common, JpegVerdict::TooMuchWork);
}

// Called once the header is read, when the frame's blocks are known.
void BoundWork(jpeg_decompress_struct* cinfo, WorkBound* bound)
{
    unsigned long long frameBlocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i)
        frameBlocks += BlocksOf(cinfo->comp_info[i]);
    bound->pub.progress_monitor = CountScanWork;
    bound->countedScans = 0;
    bound->visits = 0;
    bound->limit = kWorkPassesPerBlock * frameBlocks + kWorkSpareVisits;
    cinfo->progress = &bound->pub;
}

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
JpegVerdict DecodeStream(jpeg_decompress_struct* cinfo, ErrorManager* errors, WorkBound* bound, FILE* file,
                         JpegDecodeMode mode, JpegFacts* facts)
{
    if (__builtin_setjmp(errors->jumpBuffer))
        return errors->refusal;

    jpeg_create_decompress(cinfo);
    // Set here so that no environment setting (libjpeg reads JPEGMEM) changes what the decoder may use.
    cinfo->mem->max_memory_to_use = mode == JpegDecodeMode::Inspect ? kMaxDecoderMemory : 0;
    ChooseInput(cinfo, file, mode);
    jpeg_read_header(cinfo, TRUE);
    if (!IsCarriable(*cinfo))
        return JpegVerdict::NotCarriable;
    // The header's facts: markers met later, after or between scans, describe nothing of the frame.
    facts->width = cinfo->image_width;
    facts->height = cinfo->image_height;
    facts->components = cinfo->num_components;
    facts->hasAdobeMarker = cinfo->saw_Adobe_marker != FALSE;

    ChooseOutput(cinfo, mode);
    if (mode == JpegDecodeMode::Inspect)
        BoundWork(cinfo, bound);
    jpeg_start_decompress(cinfo);
    // The row lives in libjpeg's image pool, so a longjmp cannot leak it.
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                  cinfo->output_width * cinfo->output_components, 1);
    // Skipped rows are entropy-decoded all the same, only not transformed or converted: a fifth
    // fewer instructions for a photo. Skipping the last row too would end the decode unread, so
    // that one is read. (A picture of several scans is decoded whole when decompression starts.)
    if (mode == JpegDecodeMode::Inspect && cinfo->output_height > 1)
        jpeg_skip_scanlines(cinfo, cinfo->output_height - 1);
    while (cinfo->output_scanline < cinfo->output_height)
        jpeg_read_scanlines(cinfo, row, 1);
    jpeg_finish_decompress(cinfo);
    return JpegVerdict::Decoded;
}

}  // namespace

bool DecodeJpegFile(const char* path, JpegDecodeMode mode, JpegFacts* facts, JpegVerdict* verdict)
{
    JpegVerdict result = JpegVerdict::CannotOpen;
    if (FILE* file = fopen(path, "rb")) {
        jpeg_decompress_struct cinfo = {};
        ErrorManager errors;
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = ExitOnError;
        errors.pub.emit_message = IgnoreMessage;
        errors.pub.output_message = IgnoreOutput;
        errors.refusal = JpegVerdict::DecodeError;
        WorkBound bound = {};

        JpegFacts found = {};
        result = DecodeStream(&cinfo, &errors, &bound, file, mode, &found);
        jpeg_destroy_decompress(&cinfo);
        fclose(file);
        if (result == JpegVerdict::Decoded)
            *facts = found;
    }
    if (verdict)
        *verdict = result;
    return result == JpegVerdict::Decoded;
}
