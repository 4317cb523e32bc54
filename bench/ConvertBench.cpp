// Writes one PDF from JPEG files as a conversion does (inspect each, then copy it in as a page) and
// prints how long that took.
//
//   convert_bench OUTPUT.pdf JPEG...
#include "JpegImage.h"
#include "PageColour.h"
#include "PdfWriter.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: convert_bench OUTPUT.pdf JPEG...\n");
        return 1;
    }
    DWORD start = GetTickCount();
    if (!pdf_open(argv[1])) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        CJpegImage image;
        if (!image.Load(argv[i]) ||
            !pdf_add_jpeg_file(argv[i], image.GetWidth(), image.GetHeight(), PageColourOf(image))) {
            std::fprintf(stderr, "cannot add %s\n", argv[i]);
            pdf_close();
            return 2;
        }
    }
    bool written = pdf_flush() && pdf_close();
    std::printf("%d pages in %lu ms\n", argc - 2, GetTickCount() - start);
    return written ? 0 : 2;
}
