// A PNG's rows decoded by libpng from the bytes in memory.
#include "PngDecoder.h"

#include "PictureBounds.h"

#include <png.h>

#include <cstring>
#include <new>

// libpng reports fatal errors through an error function that must not return, and a warning while
// rows are decoded refuses the picture the same way. We leave through __builtin_longjmp, as from
// libjpeg: the runtime's x64 longjmp unwinds through SEH, which is not safe under Wine.
struct PngDecoderState {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool cutShort = false;  // libpng asked for bytes past the end
    bool decoding = false;  // rows are being decoded: a warning now is about the image data
    bool interlaced = false;
    unsigned height = 0;
    size_t readAfterRows = 0;  // what libpng read once every row was whole, to see the stream end
    bool endless = false;
    PictureVerdict refusal = PictureVerdict::Damaged;
    void* jumpBuffer[5] = {};
    png_structp png = nullptr;
    png_infop info = nullptr;
};

namespace {

// libpng reads chunks through its own buffers: a larger read of IDAT data means fewer calls.
constexpr size_t kImageDataReadSize = 64u << 10;

bool Says(const char* message, const char* words)
{
    return message && std::strstr(message, words) != nullptr;
}

PictureVerdict VerdictOf(const PngDecoderState& state, const char* message)
{
    if (state.endless)
        return PictureVerdict::TooLarge;
    if (state.cutShort || Says(message, "Not enough image data"))
        return PictureVerdict::Incomplete;
    // The stream goes on after the rows are whole: a stream that never ends would be inflated for ever.
    if (Says(message, "Too much image data"))
        return PictureVerdict::TooLarge;
    if (Says(message, "too many bytes") || Says(message, "exceeds user limit"))
        return PictureVerdict::TooLarge;
    if (Says(message, "memory"))
        return PictureVerdict::OutOfMemory;
    return PictureVerdict::Damaged;
}

[[noreturn]] void Refuse(png_structp png, const char* message)
{
    PngDecoderState* state = static_cast<PngDecoderState*>(png_get_error_ptr(png));
    state->refusal = VerdictOf(*state, message);
    __builtin_longjmp(state->jumpBuffer, 1);
}

void HearError(png_structp png, png_const_charp message)
{
    Refuse(png, message);
}

// Before the rows a warning is about an ancillary chunk, which the page does without.
void HearWarning(png_structp png, png_const_charp message)
{
    if (static_cast<PngDecoderState*>(png_get_error_ptr(png))->decoding)
        Refuse(png, message);
}

// Once every row is whole libpng inflates what is left of the image data to see that the stream
// ends there. A stream that goes on would be inflated to its end, a thousand times its size: a
// few bytes more than the stream's end and a read ahead is all the end may take.
bool GoesOnPastTheRows(png_structp png, PngDecoderState* state, size_t count)
{
    const bool rowsWhole = png_get_current_pass_number(png) >= 7 ||
                           (!state->interlaced && png_get_current_row_number(png) >= state->height);
    if (!state->decoding || !rowsWhole)
        return false;
    state->readAfterRows += count;
    return state->readAfterRows > kImageDataReadSize + 1024;
}

void ReadBytes(png_structp png, png_bytep out, size_t count)
{
    PngDecoderState* state = static_cast<PngDecoderState*>(png_get_io_ptr(png));
    if (GoesOnPastTheRows(png, state, count)) {
        state->endless = true;
        png_error(png, "the image data goes on past its rows");
    }
    if (state->size - state->position < count) {
        state->cutShort = true;
        png_error(png, "cut short");
    }
    std::memcpy(out, state->data + state->position, count);
    state->position += count;
}

bool Stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Where the last IDAT chunk with data ends, its CRC included: libpng reads no further than that
// when the image data ends as it must.
size_t EndOfImageData(const unsigned char* data, const PngLayout& layout)
{
    const PdfBytes& last = layout.imageData.back();
    return static_cast<size_t>(last.data - data) + last.size + 4;
}

}  // namespace

PngDecoder::PngDecoder(const unsigned char* data, size_t size, const PngLayout& layout)
    : m_layout(layout), m_state(new (std::nothrow) PngDecoderState())
{
    if (!m_state)
        return;
    m_state->data = data;
    m_state->size = size;
    m_state->interlaced = layout.interlaced;
    m_state->height = layout.height;
}

PngDecoder::~PngDecoder()
{
    if (m_state && m_state->png)
        png_destroy_read_struct(&m_state->png, m_state->info ? &m_state->info : nullptr, nullptr);
}

PictureVerdict PngDecoder::Decode(const std::atomic<bool>* stop, const PngRowTaker& take)
{
    if (!m_state || m_layout.imageData.empty())
        return m_state ? PictureVerdict::NoPictureData : PictureVerdict::OutOfMemory;
    const unsigned long long rowBytes = m_layout.RowBytes();
    const unsigned long long held = m_layout.interlaced ? rowBytes * m_layout.height : rowBytes;
    if (held > kMaxDecodedPictureBytes)
        return PictureVerdict::TooLarge;
    // An interlaced picture's passes never write the bits that pad a row to whole bytes.
    m_rows.reset(m_layout.interlaced ? new (std::nothrow) unsigned char[static_cast<size_t>(held)]()
                                     : new (std::nothrow) unsigned char[static_cast<size_t>(held)]);
    PngDecoderState& state = *m_state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, HearError, HearWarning);
    if (!m_rows || !state.png)
        return PictureVerdict::OutOfMemory;
    state.info = png_create_info_struct(state.png);
    if (!state.info)
        return PictureVerdict::OutOfMemory;
    const PictureVerdict verdict = Run(stop, take);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    if (state.position < EndOfImageData(state.data, m_layout))
        return PictureVerdict::Damaged;  // IDAT data past the end of the stream
    return m_layout.interlaced ? Hand(stop, take) : PictureVerdict::Proven;
}

// Only this function is left by longjmp: it holds nothing that needs cleaning up, libpng's
// structures go with the decoder.
__attribute__((noinline)) PictureVerdict PngDecoder::Run(const std::atomic<bool>* stop, const PngRowTaker& take)
{
    PngDecoderState& state = *m_state;
    png_structp png = state.png;
    if (__builtin_setjmp(state.jumpBuffer))
        return state.refusal;

    png_set_read_fn(png, &state, ReadBytes);
    // The CRCs were checked when the chunks were walked; the ancillary chunks are read there too.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_user_limits(png, 0x7FFFFFFFu, 0x7FFFFFFFu);
    png_set_check_for_invalid_index(png, 0);  // a palette is made whole instead
    png_set_compression_buffer_size(png, kImageDataReadSize);
    png_read_info(png, state.info);
    if (png_get_image_width(png, state.info) != m_layout.width ||
        png_get_image_height(png, state.info) != m_layout.height)
        return PictureVerdict::Damaged;
    const int passes = m_layout.interlaced ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, state.info);
    if (png_get_rowbytes(png, state.info) != m_layout.RowBytes())
        return PictureVerdict::Damaged;

    state.decoding = true;
    const size_t rowBytes = static_cast<size_t>(m_layout.RowBytes());
    unsigned reads = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (unsigned y = 0; y < m_layout.height; ++y, ++reads) {
            if (reads % kRowsBetweenStopChecks == 0 && Stopped(stop))
                return PictureVerdict::Stopped;
            unsigned char* row = m_rows.get() + (m_layout.interlaced ? y * rowBytes : 0);
            png_read_row(png, row, nullptr);
            if (!m_layout.interlaced && !take(row))
                return PictureVerdict::OutOfMemory;
        }
    }
    state.decoding = false;
    return PictureVerdict::Proven;
}

PictureVerdict PngDecoder::Hand(const std::atomic<bool>* stop, const PngRowTaker& take)
{
    const size_t rowBytes = static_cast<size_t>(m_layout.RowBytes());
    for (unsigned y = 0; y < m_layout.height; ++y) {
        if (y % kRowsBetweenStopChecks == 0 && Stopped(stop))
            return PictureVerdict::Stopped;
        if (!take(m_rows.get() + y * rowBytes))
            return PictureVerdict::OutOfMemory;
    }
    return PictureVerdict::Proven;
}

unsigned long long PngDecoder::HeldBytes(const PngLayout& layout)
{
    // libpng's two rows and its inflater (a 32 KiB window and tables), our read size, our rows.
    const unsigned long long rowBytes = layout.RowBytes() + 1;
    const unsigned long long rows = layout.interlaced ? rowBytes * layout.height : rowBytes;
    return 2 * rowBytes + rows + kImageDataReadSize + (64u << 10);
}
