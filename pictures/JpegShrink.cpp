// A JPEG picture made smaller: a scaled decode, an area-average resample, the turn, a new encoding.
#include "JpegShrink.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// libjpeg's fatal errors, and a stop, leave through __builtin_longjmp, as in the inspection.
struct Errors {
    jpeg_error_mgr pub;
    void* jumpBuffer[5];
    bool stopped;
};

void Leave(j_common_ptr cinfo)
{
    __builtin_longjmp(reinterpret_cast<Errors*>(cinfo->err)->jumpBuffer, 1);
}

void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

struct Monitor {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* stop;
};

void WatchStop(j_common_ptr cinfo)
{
    const Monitor* monitor = reinterpret_cast<const Monitor*>(cinfo->progress);
    if (monitor->stop && monitor->stop->load(std::memory_order_relaxed)) {
        reinterpret_cast<Errors*>(cinfo->err)->stopped = true;
        Leave(cinfo);
    }
}

// A decoder and an encoder with what they report to; freed however the work ends.
struct Codecs {
    jpeg_decompress_struct decoder = {};
    jpeg_compress_struct encoder = {};
    Errors errors = {};
    Monitor monitor = {};
    unsigned char* encoded = nullptr;  // jpeg_mem_dest's buffer
    unsigned long encodedSize = 0;

    explicit Codecs(const std::atomic<bool>* stop)
    {
        decoder.err = encoder.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = Leave;
        errors.pub.emit_message = IgnoreMessage;
        errors.pub.output_message = IgnoreOutput;
        monitor.pub.progress_monitor = WatchStop;
        monitor.stop = stop;
    }
    ~Codecs()
    {
        jpeg_destroy_decompress(&decoder);
        jpeg_destroy_compress(&encoder);
        std::free(encoded);
    }
    Codecs(const Codecs&) = delete;
    Codecs& operator=(const Codecs&) = delete;
};

// Each output sample of a line of `to` samples as the average of the `from` samples it covers,
// the ones at its edges by the part they cover.
struct Coverage {
    int first;
    std::vector<float> weights;  // of samples first, first + 1, ...; they add up to 1
};

std::vector<Coverage> CoverageOf(int from, int to)
{
    std::vector<Coverage> coverage(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step, end = std::min<double>(from, (i + 1) * step);
        Coverage& c = coverage[static_cast<size_t>(i)];
        c.first = static_cast<int>(start);
        for (int s = c.first; s < end; ++s)
            c.weights.push_back(static_cast<float>((std::min<double>(s + 1, end) - std::max<double>(s, start)) / step));
    }
    return coverage;
}

// One line of `count` pixels of `channels` samples, `stride` samples apart, averaged into `out`.
void Average(const unsigned char* in, size_t stride, const std::vector<Coverage>& coverage, int channels,
             unsigned char* out, size_t outStride)
{
    for (size_t i = 0; i < coverage.size(); ++i) {
        const Coverage& c = coverage[i];
        for (int channel = 0; channel < channels; ++channel) {
            float sum = 0;
            for (size_t k = 0; k < c.weights.size(); ++k)
                sum += c.weights[k] * in[(static_cast<size_t>(c.first) + k) * stride + static_cast<size_t>(channel)];
            out[i * outStride + static_cast<size_t>(channel)] = static_cast<unsigned char>(std::min(sum + 0.5f, 255.0f));
        }
    }
}

// Where the shown picture's pixel (x, y) is in the stored one, for each Exif orientation.
void StoredPixel(int orientation, int x, int y, int width, int height, int* storedX, int* storedY)
{
    switch (orientation) {
    case 2: *storedX = width - 1 - x; *storedY = y; break;
    case 3: *storedX = width - 1 - x; *storedY = height - 1 - y; break;
    case 4: *storedX = x; *storedY = height - 1 - y; break;
    case 5: *storedX = y; *storedY = x; break;
    case 6: *storedX = y; *storedY = height - 1 - x; break;
    case 7: *storedX = width - 1 - y; *storedY = height - 1 - x; break;
    case 8: *storedX = width - 1 - y; *storedY = x; break;
    default: *storedX = x; *storedY = y; break;
    }
}

// The memory of the work, owned by the caller: a longjmp skips the destructors of what Shrink
// would own itself.
struct Buffers {
    std::vector<Coverage> across, down;
    std::vector<unsigned char> row, narrowed, stored, shownRow;
    std::vector<float> sums;
};

// The whole work; only this function is left by longjmp, and it owns nothing with a destructor.
ShrinkResult Shrink(Codecs* c, const unsigned char* data, size_t size, int orientation, int longSide, int quality,
                    Buffers* b, ShrunkJpeg* out)
{
    if (__builtin_setjmp(c->errors.jumpBuffer))
        return c->errors.stopped ? ShrinkResult::Stopped : ShrinkResult::Failed;

    jpeg_decompress_struct& d = c->decoder;
    jpeg_create_decompress(&d);
    d.progress = &c->monitor.pub;
    jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d, TRUE);
    const int width = static_cast<int>(d.image_width), height = static_cast<int>(d.image_height);
    const int longest = std::max(width, height);
    if (longest <= longSide || d.num_components == 4)
        return ShrinkResult::NotNeeded;
    const int channels = d.num_components == 1 ? 1 : 3;
    d.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The smallest of libjpeg's scales (eighths) that still gives at least the long side asked for:
    // the transform does most of the shrinking, the average the rest.
    int eighths = 1;
    while (eighths < 8 && (static_cast<long long>(longest) * eighths + 7) / 8 < longSide)
        ++eighths;
    d.scale_num = static_cast<unsigned>(eighths);
    d.scale_denom = 8;
    // The average and the new encoding smooth what the faster transform and plain upsampling leave.
    d.dct_method = JDCT_IFAST;
    d.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&d);
    const int decodedWidth = static_cast<int>(d.output_width), decodedHeight = static_cast<int>(d.output_height);

    const double factor = static_cast<double>(longSide) / longest;
    const int newWidth = std::max(1, static_cast<int>(std::lround(width * factor)));
    const int newHeight = std::max(1, static_cast<int>(std::lround(height * factor)));
    // Across first, row by row as decoded, then down.
    b->across = CoverageOf(decodedWidth, std::min(newWidth, decodedWidth));
    const int acrossWidth = static_cast<int>(b->across.size());
    b->row.resize(static_cast<size_t>(decodedWidth) * channels);
    b->narrowed.resize(static_cast<size_t>(acrossWidth) * decodedHeight * channels);
    while (d.output_scanline < d.output_height) {
        const size_t y = d.output_scanline;
        JSAMPROW rows[1] = {b->row.data()};
        jpeg_read_scanlines(&d, rows, 1);
        Average(b->row.data(), static_cast<size_t>(channels), b->across, channels,
                b->narrowed.data() + y * acrossWidth * channels, static_cast<size_t>(channels));
    }
    jpeg_finish_decompress(&d);
    // Down, a whole row at a time: each output row a weighted sum of the narrowed rows it covers.
    b->down = CoverageOf(decodedHeight, std::min(newHeight, decodedHeight));
    const int downHeight = static_cast<int>(b->down.size());
    const size_t rowSamples = static_cast<size_t>(acrossWidth) * channels;
    b->stored.resize(rowSamples * downHeight);
    b->sums.resize(rowSamples);
    for (int y = 0; y < downHeight; ++y) {
        const Coverage& c = b->down[static_cast<size_t>(y)];
        std::fill(b->sums.begin(), b->sums.end(), 0.0f);
        for (size_t k = 0; k < c.weights.size(); ++k) {
            const unsigned char* from = b->narrowed.data() + (static_cast<size_t>(c.first) + k) * rowSamples;
            const float weight = c.weights[k];
            for (size_t i = 0; i < rowSamples; ++i)
                b->sums[i] += weight * from[i];
        }
        unsigned char* to = b->stored.data() + static_cast<size_t>(y) * rowSamples;
        for (size_t i = 0; i < rowSamples; ++i)
            to[i] = static_cast<unsigned char>(std::min(b->sums[i] + 0.5f, 255.0f));
    }
    b->narrowed.clear();
    b->narrowed.shrink_to_fit();

    // Encoded upright: the page draws it as stored.
    const bool swaps = orientation >= 5 && orientation <= 8;
    const int shownWidth = swaps ? downHeight : acrossWidth, shownHeight = swaps ? acrossWidth : downHeight;
    jpeg_compress_struct& e = c->encoder;
    jpeg_create_compress(&e);
    e.progress = &c->monitor.pub;
    jpeg_mem_dest(&e, &c->encoded, &c->encodedSize);
    e.image_width = static_cast<JDIMENSION>(shownWidth);
    e.image_height = static_cast<JDIMENSION>(shownHeight);
    e.input_components = channels;
    e.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&e);
    jpeg_set_quality(&e, quality, TRUE);
    e.optimize_coding = TRUE;
    jpeg_start_compress(&e, TRUE);
    b->shownRow.resize(static_cast<size_t>(shownWidth) * channels);
    while (e.next_scanline < e.image_height) {
        const int y = static_cast<int>(e.next_scanline);
        for (int x = 0; x < shownWidth; ++x) {
            int sx = 0, sy = 0;
            StoredPixel(orientation, x, y, acrossWidth, downHeight, &sx, &sy);
            const unsigned char* from = b->stored.data() + (static_cast<size_t>(sy) * acrossWidth + sx) * channels;
            std::copy(from, from + channels, b->shownRow.data() + static_cast<size_t>(x) * channels);
        }
        JSAMPROW rows[1] = {b->shownRow.data()};
        jpeg_write_scanlines(&e, rows, 1);
    }
    jpeg_finish_compress(&e);
    if (c->encodedSize >= size)
        return ShrinkResult::NotNeeded;
    out->bytes.assign(c->encoded, c->encoded + c->encodedSize);
    out->width = shownWidth;
    out->height = shownHeight;
    return ShrinkResult::Shrunk;
}

}  // namespace

ShrinkResult ShrinkJpeg(const unsigned char* data, size_t size, int orientation, int longSide, int quality,
                        const std::atomic<bool>* stop, ShrunkJpeg* out)
{
    if (!data || size < 2 || longSide < 1)
        return ShrinkResult::NotNeeded;
    try {
        Codecs codecs(stop);
        Buffers buffers;
        return Shrink(&codecs, data, size, orientation, longSide, std::clamp(quality, 1, 100), &buffers, out);
    } catch (const std::bad_alloc&) {
        return ShrinkResult::Failed;
    }
}
