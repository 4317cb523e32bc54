// A TIFF opened by libtiff from bytes in memory, its messages kept for this file alone.
#include "TiffFile.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

// libtiff's client procedures over the bytes; mapping them lets it read strips in place.
struct TiffMemoryIo {
    static TiffFile* Of(thandle_t handle) { return static_cast<TiffFile*>(handle); }

    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size)
    {
        TiffFile* file = Of(handle);
        if (size < 0 || file->m_position >= file->m_size)
            return 0;
        const size_t count = std::min(static_cast<size_t>(size), file->m_size - file->m_position);
        std::memcpy(buffer, file->m_data + file->m_position, count);
        file->m_position += count;
        return static_cast<tmsize_t>(count);
    }
    static tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence)
    {
        TiffFile* file = Of(handle);
        unsigned long long base = whence == SEEK_CUR ? file->m_position : whence == SEEK_END ? file->m_size : 0;
        const unsigned long long target = base + offset;  // unsigned: a negative move wraps and is refused
        if (target > file->m_size && whence != SEEK_SET)
            return static_cast<toff_t>(-1);
        // A seek past the end is allowed, as for a file; the read there finds nothing.
        file->m_position = static_cast<size_t>(std::min<unsigned long long>(target, file->m_size));
        return target;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return Of(handle)->m_size; }
    static int Map(thandle_t handle, void** base, toff_t* size)
    {
        *base = const_cast<unsigned char*>(Of(handle)->m_data);
        *size = Of(handle)->m_size;
        return 1;
    }
    static void Unmap(thandle_t, void*, toff_t) {}
};

namespace {

int Hear(TIFF*, void* user, const char* module, const char* format, va_list arguments, bool error)
{
    char text[512];
    const int used = module ? std::snprintf(text, sizeof text, "%s: ", module) : 0;
    std::vsnprintf(text + used, sizeof text - used, format, arguments);
    static_cast<TiffFile*>(user)->Heard(error, text);
    return 1;  // handled: nothing goes to libtiff's shared handlers
}

int HearError(TIFF* tiff, void* user, const char* module, const char* format, va_list arguments)
{
    return Hear(tiff, user, module, format, arguments, true);
}

int HearWarning(TIFF* tiff, void* user, const char* module, const char* format, va_list arguments)
{
    return Hear(tiff, user, module, format, arguments, false);
}

// A few of libtiff's messages do not go through the per-file handlers; they are let go quietly
// rather than written to a console the program does not have.
void SilenceSharedHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

bool Says(const std::string& message, const char* words)
{
    return message.find(words) != std::string::npos;
}

}  // namespace

TiffFile::TiffFile(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

TiffFile::~TiffFile()
{
    if (m_tiff)
        TIFFClose(m_tiff);
}

PictureVerdict TiffFile::Open()
{
    SilenceSharedHandlers();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return PictureVerdict::OutOfMemory;
    TIFFOpenOptionsSetErrorHandlerExtR(options, HearError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, HearWarning, this);
    // libtiff's own buffers: none larger than the largest decoded picture a proof allows.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(1) << 30);
    m_tiff = TIFFClientOpenExt("picture", "r", this, TiffMemoryIo::Read, TiffMemoryIo::Write, TiffMemoryIo::Seek,
                               TiffMemoryIo::Close, TiffMemoryIo::Size, TiffMemoryIo::Map, TiffMemoryIo::Unmap,
                               options);
    TIFFOpenOptionsFree(options);
    if (m_tiff)
        return PictureVerdict::Proven;
    return FirstDirectoryMissing() ? PictureVerdict::Incomplete : Refusal();
}

// Writers put the first directory after the picture data: a file cut short loses it.
bool TiffFile::FirstDirectoryMissing() const
{
    if (m_size < 8)
        return true;
    const bool little = m_data[0] == 'I';
    auto byteAt = [&](size_t i) { return static_cast<unsigned long long>(m_data[i]); };
    const bool big = (little ? byteAt(2) : byteAt(3)) == 43;  // BigTIFF
    const size_t width = big ? 8 : 4, at = big ? 8 : 4;
    if (m_size < at + width)
        return true;
    unsigned long long offset = 0;
    for (size_t i = 0; i < width; ++i)
        offset |= byteAt(at + i) << (8 * (little ? i : width - 1 - i));
    return offset >= m_size;
}

void TiffFile::Heard(bool error, const char* text)
{
    if (!error && !m_decoding)
        return;
    // An LZW strip without its end code holds all its rows: the end marker alone is missing.
    if (!error && Says(text, "not terminated with EOI"))
        return;
    // While the directories are read an error may be passed over (libtiff goes on without a tag):
    // the last one says why a directory could not be read. While decoding the first one counts.
    if (!m_decoding || !m_refused)
        m_message = text;
    if (m_decoding)
        m_refused = true;
}

PictureVerdict TiffFile::Refusal() const
{
    static const char* const kCutShort[] = {"EOF", "Not enough data", "Premature end", "end of file", "Read error",
                                            "Seek error", "past end", "beyond", "Cannot read"};
    for (const char* words : kCutShort) {
        if (Says(m_message, words))
            return PictureVerdict::Incomplete;
    }
    return PictureVerdict::Damaged;
}
