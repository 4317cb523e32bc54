// The one output stream of the process that the document layer writes to, and whether a write failed.
#include "PdfOutput.h"

#include <io.h>

namespace {

FILE* g_stream = nullptr;
bool g_failed = false;
bool g_cut = false;
const std::atomic<bool>* g_stop = nullptr;

// A piece is written in a few milliseconds, so a stop is seen soon even inside a huge page.
constexpr size_t kPieceBytes = size_t{4} << 20;

bool write_in_pieces(const char* bytes, size_t count)
{
    for (size_t done = 0; done < count;) {
        if (g_stop && *g_stop) {
            g_cut = true;
            return false;
        }
        const size_t piece = count - done < kPieceBytes ? count - done : kPieceBytes;
        if (fwrite(bytes + done, 1, piece, g_stream) != piece)
            return false;
        done += piece;
    }
    return true;
}

}  // namespace

void pdf_output_attach(FILE* stream)
{
    g_stream = stream;
    g_failed = false;
    g_cut = false;
}

FILE* pdf_output_detach()
{
    FILE* stream = g_stream;
    g_stream = nullptr;
    return stream;
}

bool pdf_output_write(const void* bytes, size_t count)
{
    if (g_failed || !g_stream) {
        g_failed = true;
        return false;
    }
    if (count > 0 && !write_in_pieces(static_cast<const char*>(bytes), count))
        g_failed = true;
    return !g_failed;
}

bool pdf_output_flush()
{
    if (!g_stream || fflush(g_stream) != 0)
        g_failed = true;
    return !g_failed;
}

void pdf_output_mark_failed()
{
    g_failed = true;
}

bool pdf_output_failed()
{
    return g_failed;
}

void pdf_output_watch(const std::atomic<bool>* stop)
{
    g_stop = stop;
}

bool pdf_output_cut()
{
    return g_cut;
}

bool pdf_output_rewind(unsigned long long offset)
{
    if (!g_stream || fflush(g_stream) != 0 || _chsize_s(_fileno(g_stream), static_cast<long long>(offset)) != 0 ||
        _fseeki64(g_stream, static_cast<long long>(offset), SEEK_SET) != 0)
        return false;
    g_failed = false;
    g_cut = false;
    return true;
}
