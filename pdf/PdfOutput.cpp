// The one output stream of the process that the document layer writes to, and whether a write failed.
#include "PdfOutput.h"

namespace {

FILE* g_stream = nullptr;
bool g_failed = false;

}  // namespace

void pdf_output_attach(FILE* stream)
{
    g_stream = stream;
    g_failed = false;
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
    if (count > 0 && fwrite(bytes, 1, count, g_stream) != count)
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
