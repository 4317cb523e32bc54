// Decodes a JPEG picture in full to check it, keeping only what the PDF page needs to know of it.
#include "JpegDecoder.h"

#include "JpegMemory.h"
#include "JpegWarnings.h"
#include "RowSink.h"

#include <jerror.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return, and we leave a
// refusing warning the same way. We leave through __builtin_longjmp: the runtime's x64 longjmp
// unwinds through SEH, which is not safe under Wine.
struct ErrorManager {
    jpeg_error_mgr pub;
    void* jumpBuffer[5];
    JpegVerdict refusal;
    JpegReadState reading;
};

void Refuse(j_common_ptr cinfo, JpegVerdict refusal)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->refusal = refusal;
    __builtin_longjmp(errors->jumpBuffer, 1);
}

void ExitOnError(j_common_ptr cinfo)
{
    Refuse(cinfo, VerdictOnError(cinfo->err->msg_code));
}

// Nothing is shown: a warning either refuses the picture (JpegWarnings.h) or is passed over.
void JudgeMessage(j_common_ptr common, int level)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(common->err);
    if (level >= 0) {
        FollowTrace(common->err->msg_code, &errors->reading);
        return;
    }
    j_decompress_ptr cinfo = reinterpret_cast<j_decompress_ptr>(common);
    const JpegVerdict verdict = VerdictOnWarning(*cinfo, errors->reading);
    if (common->err->msg_code == JWRN_JPEG_EOF)
        errors->reading.dataEnded = true;
    if (verdict != JpegVerdict::Decoded)
        Refuse(common, verdict);
}

void IgnoreOutput(j_common_ptr) {}

// libjpeg calls its progress monitor before each row of input it takes in and before each row it
// puts out, so the monitor sees the stop flag often, and each scan begin, with its components
// known, before any of it is decoded.
struct Monitor {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* stop;
    bool boundsWork;
    int countedScans;
    unsigned long long visits;
    unsigned long long limit;
};

bool StopAsked(const Monitor& monitor)
{
    return monitor.stop && monitor.stop->load(std::memory_order_relaxed);
}

unsigned long long BlocksOf(const jpeg_component_info& component)
{
    return static_cast<unsigned long long>(component.width_in_blocks) * component.height_in_blocks;
}

void CountScanWork(j_decompress_ptr cinfo, Monitor* monitor)
{
    if (cinfo->input_scan_number == monitor->countedScans)
        return;
    monitor->countedScans = cinfo->input_scan_number;
    for (int i = 0; i < cinfo->comps_in_scan; ++i)
        monitor->visits += BlocksOf(*cinfo->cur_comp_info[i]);
    if (monitor->visits > monitor->limit)
        Refuse(reinterpret_cast<j_common_ptr>(cinfo), JpegVerdict::TooLarge);
}

void WatchProgress(j_common_ptr common)
{
    Monitor* monitor = reinterpret_cast<Monitor*>(common->progress);
    if (StopAsked(*monitor))
        Refuse(common, JpegVerdict::Stopped);
    if (monitor->boundsWork)
        CountScanWork(reinterpret_cast<j_decompress_ptr>(common), monitor);
}

// Called once the header is read, when the frame's blocks are known.
void StartMonitor(jpeg_decompress_struct* cinfo, Monitor* monitor, JpegDecodeMode mode)
{
    unsigned long long frameBlocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i)
        frameBlocks += BlocksOf(cinfo->comp_info[i]);
    monitor->pub.progress_monitor = WatchProgress;
    monitor->boundsWork = mode == JpegDecodeMode::Inspect;
    monitor->countedScans = 0;
    monitor->visits = 0;
    monitor->limit = kWorkPassesPerBlock * frameBlocks + kWorkSpareVisits;
    cinfo->progress = &monitor->pub;
}

// One decoder and what it reports to, on the stack of the thread that inspects: nothing of it is
// shared with another thread.
struct Decoder {
    jpeg_decompress_struct cinfo = {};
    ErrorManager errors = {};
    Monitor monitor = {};
    DecoderMemoryUse memory = {};

    explicit Decoder(const std::atomic<bool>* stop)
    {
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = ExitOnError;
        errors.pub.emit_message = JudgeMessage;
        errors.pub.output_message = IgnoreOutput;
        errors.refusal = JpegVerdict::Damaged;
        monitor.stop = stop;
        CountDecoderMemory(&cinfo, &memory);
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// libjpeg insists on the start-of-image marker first; anything else is another kind of file.
bool StartsAsJpeg(const unsigned char* data, size_t size)
{
    constexpr unsigned char kStartOfImage = 0xD8;
    return size >= 2 && data[0] == 0xFF && data[1] == kStartOfImage;
}

// Whether PDF's DCT filter can carry the data as it stands, and the inspection may check it.
JpegVerdict VerdictOnHeader(const jpeg_decompress_struct& cinfo)
{
    if (cinfo.arith_code || cinfo.data_precision != 8)
        return JpegVerdict::NotCarriable;
    if (cinfo.num_components != 1 && cinfo.num_components != 3 && cinfo.num_components != 4)
        return JpegVerdict::NotCarriable;
    const unsigned long long decodedBytes = static_cast<unsigned long long>(cinfo.image_width) *
                                            cinfo.image_height * static_cast<unsigned>(cinfo.num_components);
    return decodedBytes <= kMaxDecodedBytes ? JpegVerdict::Decoded : JpegVerdict::TooLarge;
}

// Reads the header into d->cinfo. Only the functions that call it may be left by longjmp, and they
// own nothing that needs cleaning up beyond what the Decoder's destructor frees.
void ReadHeader(Decoder* d, const unsigned char* data, size_t size, JpegDecodeMode mode)
{
    jpeg_create_decompress(&d->cinfo);
    // Set here so that no environment setting (libjpeg reads JPEGMEM) changes what the decoder may use.
    d->cinfo.mem->max_memory_to_use = mode == JpegDecodeMode::Inspect ? kMaxDecoderMemory : 0;
    jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d->cinfo, TRUE);
}

// The smallest of 1/8, 1/4, 1/2 and 1 whose longer side still reaches longestSide.
unsigned PreviewScale(const jpeg_decompress_struct& cinfo, unsigned longestSide)
{
    const unsigned longer = std::max(cinfo.image_width, cinfo.image_height);
    unsigned denominator = 8;
    while (denominator > 1 && (longer + denominator - 1) / denominator < longestSide)
        denominator /= 2;
    return denominator;
}

// Called after the header is read, which resets these parameters to their defaults.
void ChooseOutput(jpeg_decompress_struct* cinfo, JpegDecodeMode mode, const JpegPreview* preview)
{
    if (mode == JpegDecodeMode::PlainFullSize)
        return;
    // At one eighth the inverse transform keeps only each block's DC term; colour conversion and
    // upsampling shrink with it. Entropy decoding, where the damage shows, is unchanged.
    cinfo->scale_num = 1;
    cinfo->scale_denom = preview ? PreviewScale(*cinfo, preview->longestSide) : 8;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
}

// Skipped rows are entropy-decoded all the same, only not transformed or converted: a fifth fewer
// instructions for a photo. Skipping the last row too would end the decode unread, so that one is
// read. The skip goes eight rows of blocks at a time, so that a stop is seen between them. (A
// picture of several scans is decoded whole when decompression starts.)
JpegVerdict SkipToLastRow(Decoder* d)
{
    jpeg_decompress_struct& cinfo = d->cinfo;
    const JDIMENSION step = 8 * static_cast<JDIMENSION>(cinfo.max_v_samp_factor);
    while (cinfo.output_scanline + 1 < cinfo.output_height) {
        if (StopAsked(d->monitor))
            return JpegVerdict::Stopped;
        jpeg_skip_scanlines(&cinfo, std::min(step, cinfo.output_height - 1 - cinfo.output_scanline));
    }
    return JpegVerdict::Decoded;
}

// The sink's form and rows are handed over in frames of their own, so that nothing with a
// destructor lives in the decode's frame, which a longjmp leaves; false when the sink had no
// memory for them (nothing is thrown through the decode).
bool BeginRows(RowSink* rows, const jpeg_decompress_struct& cinfo)
{
    try {
        RowForm form;
        form.width = cinfo.output_width;
        form.height = cinfo.output_height;
        form.components = cinfo.output_components;
        form.invertedCmyk = cinfo.output_components == 4 && cinfo.saw_Adobe_marker;
        rows->Begin(form);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool HandRow(RowSink* rows, const unsigned char* row)
{
    try {
        rows->Row(row, nullptr);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Runs the whole decode; see ReadHeader for what may be left by longjmp.
JpegVerdict DecodeStream(Decoder* d, const unsigned char* data, size_t size, JpegDecodeMode mode, JpegFacts* facts,
                         JpegPreview* preview)
{
    if (__builtin_setjmp(d->errors.jumpBuffer))
        return d->errors.refusal;

    ReadHeader(d, data, size, mode);
    jpeg_decompress_struct* cinfo = &d->cinfo;
    if (!ScanDataFollows(cinfo->src->next_input_byte, cinfo->src->bytes_in_buffer))
        return JpegVerdict::NoPictureData;
    const JpegVerdict byHeader = VerdictOnHeader(*cinfo);
    if (byHeader != JpegVerdict::Decoded)
        return byHeader;
    // The header's facts: markers met later, after or between scans, describe nothing of the frame.
    facts->width = cinfo->image_width;
    facts->height = cinfo->image_height;
    facts->components = cinfo->num_components;
    facts->hasAdobeMarker = cinfo->saw_Adobe_marker != FALSE;
    const bool jfif = cinfo->saw_JFIF_marker != FALSE;
    facts->densityUnit = jfif ? cinfo->density_unit : 0;
    facts->xDensity = jfif ? cinfo->X_density : 0;
    facts->yDensity = jfif ? cinfo->Y_density : 0;

    ChooseOutput(cinfo, mode, preview);
    StartMonitor(cinfo, &d->monitor, mode);
    jpeg_start_decompress(cinfo);
    // The row lives in libjpeg's image pool, so a longjmp cannot leak it.
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                  cinfo->output_width * cinfo->output_components, 1);
    if (preview) {
        if (!BeginRows(preview->rows, *cinfo))
            return JpegVerdict::OutOfMemory;
        while (cinfo->output_scanline < cinfo->output_height) {
            jpeg_read_scanlines(cinfo, row, 1);
            if (!HandRow(preview->rows, row[0]))
                return JpegVerdict::OutOfMemory;
        }
    }
    if (mode == JpegDecodeMode::Inspect && !preview && SkipToLastRow(d) == JpegVerdict::Stopped)
        return JpegVerdict::Stopped;
    while (cinfo->output_scanline < cinfo->output_height)
        jpeg_read_scanlines(cinfo, row, 1);
    // Judged before finishing, which forgets what libjpeg knows of the scans. A picture of several
    // scans is read to its end by now; one of one scan can only lack its end marker after this.
    const JpegVerdict atEnd = VerdictAtEnd(*cinfo, d->errors.reading);
    if (atEnd != JpegVerdict::Decoded)
        return atEnd;
    jpeg_finish_decompress(cinfo);
    return JpegVerdict::Decoded;
}

}  // namespace

JpegVerdict DecodeJpeg(const unsigned char* data, size_t size, JpegDecodeMode mode, const std::atomic<bool>* stop,
                       JpegFacts* facts, JpegPreview* preview)
{
    if (!StartsAsJpeg(data, size))
        return JpegVerdict::NotJpeg;
    if (size > ULONG_MAX)  // more than libjpeg's memory source takes
        return JpegVerdict::TooLarge;
    if (preview && !preview->rows)  // nobody to hand the rows to
        preview = nullptr;
    Decoder decoder(stop);
    JpegFacts found = {};
    const JpegVerdict verdict = DecodeStream(&decoder, data, size, mode, &found, preview);
    if (verdict == JpegVerdict::Decoded) {
        found.decoderBytes = decoder.memory.peak;
        *facts = found;
    }
    return verdict;
}

namespace {

// What the decoder holds besides a progressive picture's coefficients, at most: its own
// structures, Huffman and colour tables, and at one eighth of the size a few rows of samples.
constexpr unsigned long long kDecoderOverhead = 256ull << 10;
constexpr unsigned long long kOverheadPerColumn = 16;

unsigned long long RoundUp(unsigned long long value, unsigned long long step)
{
    return (value + step - 1) / step * step;
}

// libjpeg buffers every coefficient of a picture of several scans, each component padded to whole
// MCUs.
unsigned long long CoefficientBytesOf(jpeg_decompress_struct* cinfo)
{
    if (!jpeg_has_multiple_scans(cinfo))
        return 0;
    unsigned long long bytes = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& component = cinfo->comp_info[i];
        const unsigned long long blocks = RoundUp(component.width_in_blocks, component.h_samp_factor) *
                                          RoundUp(component.height_in_blocks, component.v_samp_factor);
        bytes += blocks * sizeof(JBLOCK);
    }
    return bytes;
}

unsigned long long MemoryFromHeader(Decoder* d, const unsigned char* data, size_t size)
{
    if (__builtin_setjmp(d->errors.jumpBuffer))
        return 0;
    ReadHeader(d, data, size, JpegDecodeMode::Inspect);
    const unsigned long long need = kDecoderOverhead + kOverheadPerColumn * d->cinfo.image_width +
                                    CoefficientBytesOf(&d->cinfo);
    // Past the bound the decoder refuses before it takes the coefficients' memory.
    return need <= static_cast<unsigned long long>(kMaxDecoderMemory) ? need : kDecoderOverhead;
}

}  // namespace

JpegVerdict InspectJpeg(const unsigned char* data, size_t size, const std::atomic<bool>* stop, JpegFacts* facts,
                        JpegPreview* preview)
{
    return DecodeJpeg(data, size, JpegDecodeMode::Inspect, stop, facts, preview);
}

unsigned long long InspectionMemoryOf(const unsigned char* data, size_t size)
{
    if (!StartsAsJpeg(data, size) || size > ULONG_MAX)
        return 0;
    Decoder decoder(nullptr);
    return MemoryFromHeader(&decoder, data, size);
}
