// The file layer: the process's one output file and document, and JPEG files copied in as pages.
#include "PdfWriter.h"

#include "PdfDocument.h"
#include "PdfOutput.h"
#include "SystemPath.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

PdfDoc* g_document = nullptr;
bool g_open = false;

// What one read and one write of the C runtime take safely; a 32-bit process could not hold more in
// one buffer anyway.
const long long kLargestImageFile = INT_MAX;

// Pages up to this size are read into one block kept for the whole document: fresh memory costs a
// page fault for each 4 KiB when it is first written, and a new block for every page made the copy
// take as long as reading the file again (measured under Wine). A larger page has a block of its
// own, freed once it is copied, so that a rare huge page is not held on to.
const size_t kKeptPageBytes = size_t{64} << 20;
const size_t kPageBytesGrain = size_t{1} << 20;
unsigned char* g_page_bytes = nullptr;
size_t g_page_capacity = 0;

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
struct MemoryFreer {
    void operator()(unsigned char* bytes) const { free(bytes); }
};
using InputFile = std::unique_ptr<FILE, FileCloser>;
using ImageBytes = std::unique_ptr<unsigned char, MemoryFreer>;

// Size from 64-bit seeks, so that a file of 4 GiB and more is seen as it is and refused.
long long file_size(FILE* file)
{
    if (_fseeki64(file, 0, SEEK_END) != 0)
        return -1;
    long long size = _ftelli64(file);
    if (size < 0 || _fseeki64(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

// Where a page of size bytes is read; null when there is no memory for it.
unsigned char* page_buffer(size_t size, ImageBytes* own_block)
{
    if (size > kKeptPageBytes) {
        own_block->reset(static_cast<unsigned char*>(malloc(size)));
        return own_block->get();
    }
    if (size > g_page_capacity) {
        free(g_page_bytes);
        const size_t capacity = (size + kPageBytesGrain - 1) / kPageBytesGrain * kPageBytesGrain;
        g_page_bytes = static_cast<unsigned char*>(malloc(capacity));
        g_page_capacity = g_page_bytes ? capacity : 0;
    }
    return g_page_bytes;
}

// What a page changes in the document's record, noted before it is added so that it can be taken back.
struct DocumentMark {
    PdfPageNode* last_page;
    unsigned page_count;
    unsigned next_object;
    unsigned image_count;
    unsigned long long byte_count;
};

DocumentMark mark_of(const PdfDoc& doc)
{
    return {doc.last_page, doc.page_count, doc.next_object, doc.image_count, doc.byte_count};
}

// The cross-reference slots past the mark are written again by the next page or the closing sections.
void take_back_to(PdfDoc& doc, const DocumentMark& mark)
{
    if (doc.last_page != mark.last_page) {
        free(doc.last_page);
        doc.last_page = mark.last_page;
        if (mark.last_page)
            mark.last_page->next = nullptr;
        else
            doc.first_page = nullptr;
    }
    doc.page_count = mark.page_count;
    doc.next_object = mark.next_object;
    doc.image_count = mark.image_count;
    doc.byte_count = mark.byte_count;
}

void release_page_buffer()
{
    free(g_page_bytes);
    g_page_bytes = nullptr;
    g_page_capacity = 0;
}

}  // namespace

int pdf_open(const char* path)
{
    // Taking over the state of an open document would leave its file open and holding only a header.
    if (g_open)
        pdf_close();
    HANDLE handle = OpenFileHandle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        return 0;
    }
    FILE* stream = _fdopen(descriptor, "w+b");
    if (!stream) {
        _close(descriptor);  // closes the handle too
        return 0;
    }
    pdf_output_attach(stream);
    g_open = true;
    g_document = pdf_doc_create();
    return 1;
}

int pdf_add_jpeg_file(const char* path, int width, int height, int colour)
{
    if (!g_document)
        return 0;
    InputFile file(OpenFileStream(path, L"rb"));
    if (!file)
        return 0;
    const long long size = file_size(file.get());
    if (size <= 0 || size > kLargestImageFile)
        return 0;
    ImageBytes own_block;
    unsigned char* bytes = page_buffer(static_cast<size_t>(size), &own_block);
    if (!bytes)
        return 0;
    // A file that shrank since it was inspected gives fewer bytes, and those are its data now.
    const size_t got = fread(bytes, 1, static_cast<size_t>(size), file.get());
    // A read error is no short file: what came is not the file's content.
    if (ferror(file.get()))
        return 0;
    file.reset();
    return pdf_add_jpeg_data(bytes, got, width, height, colour);
}

int pdf_add_jpeg_data(const unsigned char* data, size_t length, int width, int height, int colour)
{
    return pdf_doc_add_image(g_document, width, height, length, data, colour) == 0 ? 1 : 0;
}

int pdf_add_jpeg_page(const unsigned char* data, size_t length, int width, int height, int colour,
                      const PdfPagePlan& plan)
{
    return pdf_doc_add_page(g_document, width, height, length, data, colour, plan) == 0 ? 1 : 0;
}

int pdf_add_jpeg_page_until(const unsigned char* data, size_t length, int width, int height, int colour,
                            const PdfPagePlan& plan, const std::atomic<bool>& stop)
{
    if (!g_document)
        return 0;
    const DocumentMark mark = mark_of(*g_document);
    pdf_output_watch(&stop);
    const int added = pdf_add_jpeg_page(data, length, width, height, colour, plan);
    pdf_output_watch(nullptr);
    if (added || !pdf_output_cut())
        return added;
    // A file that cannot be cut back stays failed: the run then fails instead of ending with a
    // half page in it.
    if (!pdf_output_rewind(mark.byte_count))
        return 0;
    take_back_to(*g_document, mark);
    return PDF_PAGE_STOPPED;
}

int pdf_flush()
{
    if (!g_open)
        return 0;
    return pdf_output_flush() ? 1 : 0;
}

int pdf_close()
{
    const bool had_document = g_document != nullptr;
    pdf_doc_finish(g_document);
    g_document = nullptr;
    release_page_buffer();
    if (!g_open)
        return 0;
    g_open = false;
    // The runtime's close does not report a failed flush of the buffer: flush first.
    const bool written = pdf_output_flush();
    FILE* stream = pdf_output_detach();
    const bool closed = fclose(stream) == 0;
    return had_document && written && closed ? 1 : 0;
}
