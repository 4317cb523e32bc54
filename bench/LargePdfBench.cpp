// Writes a PDF past 4 GiB through the writer alone: four pictures of 1.1 GiB each (one buffer given
// four times: a small JPEG and zeros after its end, which readers never reach) and two small pages
// after them, whose objects sit past 4 GiB. Then reads every cross-reference entry back where it
// points. Prints one line; the benchmark script checks the file with qpdf after it.
//
//   large_pdf_bench OUTPUT.pdf SMALL.jpg
//
//   bytes B ms T offsets ok|"WHAT IS WRONG"
#include "Clock.h"
#include "PdfDocument.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string BytesAt(FILE* file, unsigned long long offset, size_t size)
{
    std::string bytes(size, '\0');
    if (_fseeki64(file, static_cast<long long>(offset), SEEK_SET) != 0)
        return std::string();
    bytes.resize(fread(&bytes[0], 1, size, file));
    return bytes;
}

// Empty when every entry finds its own "N 0 obj" line.
std::string OffsetFaults(const char* path, unsigned long long size)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path, "rb"), fclose);
    if (!file)
        return "cannot open the PDF";
    const std::string tail = BytesAt(file.get(), size - 64, 64);
    const size_t startxref = tail.rfind("startxref\r\n");
    if (startxref == std::string::npos)
        return "no startxref";
    const unsigned long long xref = std::stoull(tail.substr(startxref + 11));
    const std::string table = BytesAt(file.get(), xref, static_cast<size_t>(size - xref));
    unsigned count = 0;
    int consumed = 0;
    if (std::sscanf(table.c_str(), "xref\r\n0 %u\r\n%n", &count, &consumed) != 1)
        return "no table at " + std::to_string(xref);
    for (unsigned number = 1; number < count; ++number) {
        const unsigned long long offset = std::stoull(table.substr(consumed + 20 * number, 10));
        const std::string header = std::to_string(number) + " 0 obj\r\n";
        if (BytesAt(file.get(), offset, header.size()) != header)
            return "object " + std::to_string(number) + " is not at " + std::to_string(offset);
    }
    return std::string();
}

PdfImage SmallRgbJpeg(const unsigned char* bytes, size_t size)
{
    PdfImage image;
    image.width = 64;
    image.height = 48;
    image.filter = PdfFilter::DCT;
    image.stream.push_back({bytes, size});
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: large_pdf_bench OUTPUT.pdf SMALL.jpg\n");
        return 1;
    }
    std::ifstream input(argv[2], std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    const size_t large = (size_t{11} << 30) / 10;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[large]());
    if (jpeg.empty() || jpeg.size() > large) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    std::copy(jpeg.begin(), jpeg.end(), buffer.get());
    const PdfImage huge = SmallRgbJpeg(buffer.get(), large);
    const PdfImage small = SmallRgbJpeg(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());

    const double start = Seconds();
    CPdfDocument document;
    bool whole = document.Open(argv[1]);
    for (int page = 0; page < 6 && whole; ++page)
        whole = document.AddPage(page < 4 ? huge : small, PlainPagePlan(64, 48)) == PdfPageResult::Added;
    whole = document.Finish() && whole;
    const double seconds = Seconds() - start;
    const std::string faults = whole ? OffsetFaults(argv[1], document.Size()) : "the writer failed";
    std::printf("bytes %llu ms %.0f offsets %s\n", document.Size(), seconds * 1000,
                faults.empty() ? "ok" : ("\"" + faults + "\"").c_str());
    return faults.empty() ? 0 : 2;
}
