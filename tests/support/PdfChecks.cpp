// Reads back the PDFs the writer makes: cross-references, image streams, and the host's own checks.
#include "PdfChecks.h"

#include "FileBytes.h"
#include "HostTools.h"
#include "TempDir.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool DigitsOnly(const std::string& text)
{
    // Without this an empty text would pass, having no character to fail on.
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

std::string CrossReferenceFaults(const std::string& pdf)
{
    const std::string startxref = "startxref\r\n";
    // Searched from the back, since the last startxref is the one that counts in a PDF that was
    // appended to.
    size_t at = pdf.rfind(startxref);
    if (at == std::string::npos)
        return "no startxref";
    const unsigned long long xref = std::strtoull(pdf.c_str() + at + startxref.size(), nullptr, 10);
    // The bound is tested first because compare throws when its position lies past the end.
    if (xref >= pdf.size() || pdf.compare(xref, 6, "xref\r\n") != 0)
        return "startxref " + std::to_string(xref) + " does not find the xref keyword";

    unsigned count = 0;
    int consumed = 0;
    // sscanf does not count %n in its result, so 1 means that the count was read. For "xref\r\n0
    // 6\r\n" count becomes 6 and consumed 11, which puts the first entry 11 bytes after the
    // keyword's start.
    if (std::sscanf(pdf.c_str() + xref, "xref\r\n0 %u\r\n%n", &count, &consumed) != 1 || consumed == 0)
        return "no subsection header after xref";
    const size_t entries = xref + consumed;
    // Each entry is exactly 20 bytes, so 6 of them need 120. The ull makes the product 64 bits
    // wide, so a huge count cannot wrap round and pass.
    if (entries + 20ull * count > pdf.size())
        return "the file ends inside the table";
    for (unsigned i = 0; i < count; ++i) {
        const std::string entry = pdf.substr(entries + 20ull * i, 20);
        if (i == 0) {
            if (entry != "0000000000 65535 f\r\n")
                return "entry 0 is not the free head: " + entry;
            continue;
        }
        // Ten digits of offset, then ten fixed characters: generation 0, in use, and the line end.
        // A free entry anywhere but at 0 is thus reported as malformed.
        if (!DigitsOnly(entry.substr(0, 10)) || entry.substr(10) != " 00000 n\r\n")
            return "entry " + std::to_string(i) + " is malformed: " + entry;
        const unsigned long long offset = std::strtoull(entry.c_str(), nullptr, 10);
        const std::string header = std::to_string(i) + " 0 obj\r\n";
        if (offset >= pdf.size() || pdf.compare(offset, header.size(), header) != 0)
            return "entry " + std::to_string(i) + " does not find its object";
    }
    unsigned root = 0, size = 0;
    // The trailer must start right where the last entry ends, with /Root before /Size. Size counts
    // the free head too, so it equals the count in the subsection header.
    if (std::sscanf(pdf.c_str() + entries + 20ull * count, "trailer\r\n<</Root %u 0 R /Size %u", &root, &size) != 2 ||
        size != count)
        return "the trailer does not follow the table or gives another size";
    const std::string catalog = std::to_string(root) + " 0 obj\r\n<</Type/Catalog";
    // Object 0 is the free head, so it cannot be the root, and the highest valid number is count -
    // 1.
    if (root == 0 || root >= count || pdf.find(catalog) == std::string::npos)
        return "the root is not the catalog";
    return std::string();
}

std::string WithoutRunStamps(std::string pdf)
{
    // Each from the end of its key to the given end, every character but the end itself.
    const struct {
        const char* key;
        const char* end;
    } stamps[] = {{"/CreationDate (", ")"}, {"<xmp:CreateDate>", "<"}, {"/ID [", "]"}};
    for (const auto& stamp : stamps) {
        // Each stamp is overwritten with as many dashes as it had characters, so no later byte
        // moves and the cross-reference offsets still hold: "(D:2024)" becomes "(------)". A key
        // whose end is missing is left alone.
        for (size_t at = pdf.find(stamp.key); at != std::string::npos; at = pdf.find(stamp.key, at + 1)) {
            const size_t start = at + std::string(stamp.key).size();
            const size_t end = pdf.find(stamp.end, start);
            if (end != std::string::npos)
                pdf.replace(start, end - start, end - start, '-');
        }
    }
    return pdf;
}

std::vector<ImageStream> ImageStreams(const std::string& pdf)
{
    std::vector<ImageStream> images;
    const std::string dictionaryEnd = ">>\r\nstream\r\n";
    size_t at = 0;
    // Starts from the key inside an image's dictionary, goes back to the line that opens the
    // object and forward to the stream's data. A piece that cannot be found ends the search, and
    // the images gathered until then are returned.
    while ((at = pdf.find("/Subtype /Image", at)) != std::string::npos) {
        ImageStream image;
        const size_t objectStart = pdf.rfind(" 0 obj", at);
        const size_t lineStart = pdf.rfind("\r\n", objectStart);
        const size_t dataStart = pdf.find(dictionaryEnd, at);
        if (objectStart == std::string::npos || lineStart == std::string::npos || dataStart == std::string::npos)
            break;
        // The 2 skips the line break before the object number, so the text runs from "7 0 obj"
        // through the stream keyword and its line end.
        image.dictionary = pdf.substr(lineStart + 2, dataStart + dictionaryEnd.size() - lineStart - 2);
        const size_t length = image.dictionary.find("/Length ");
        image.declaredLength =
            length == std::string::npos ? 0 : std::strtoull(image.dictionary.c_str() + length + 8, nullptr, 10);
        const size_t bytesStart = dataStart + dictionaryEnd.size();
        // The data is measured up to endstream, not by /Length, so that a caller can compare the
        // real size with the declared one.
        const size_t bytesEnd = pdf.find("endstream\r\nendobj\r\n", bytesStart);
        if (bytesEnd == std::string::npos)
            break;
        image.bytes = pdf.substr(bytesStart, bytesEnd - bytesStart);
        images.push_back(image);
        // Going on behind the data keeps image bytes that happen to spell the key from counting as
        // another image.
        at = bytesEnd;
    }
    return images;
}

std::string QpdfFaults(const std::string& pdfPath)
{
    HostToolResult result = RunHostTool("qpdf --check " + ShellQuote(UnixPathOf(pdfPath)));
    // Exit code 0 alone is not enough; qpdf must also say that it found nothing.
    if (result.exitCode == 0 && result.output.find("No syntax or stream encoding errors found") != std::string::npos)
        return std::string();
    return "qpdf exit " + std::to_string(result.exitCode) + ": " + result.output;
}

std::vector<std::string> PageSizes(const std::string& pdfPath)
{
    // pdfinfo refuses a document without pages: ask qpdf for the count first.
    const std::string file = ShellQuote(UnixPathOf(pdfPath));
    // An unreadable file exits with 1. A count of 0 skips pdfinfo and still exits with 0, so a
    // document without pages gives an empty list, not an error text.
    HostToolResult result =
        RunHostTool("n=$(qpdf --show-npages " + file + ") || exit 1; [ \"$n\" = 0 ] || pdfinfo -f 1 -l \"$n\" " + file);
    if (result.exitCode != 0)
        return {"pages unreadable: " + result.output};
    std::vector<std::string> sizes;
    const std::string label = "\nPage ";
    for (size_t at = result.output.find(label); at != std::string::npos; at = result.output.find(label, at + 1)) {
        int page = 0;
        char width[32] = "", height[32] = "";
        // Other lines that begin with "Page" fail to match and are passed over. "Page 1 size: 612
        // x 792 pts" gives "612x792"; the sizes stay text, so nothing is rounded.
        if (std::sscanf(result.output.c_str() + at, "\nPage %d size: %31s x %31s pts", &page, width, height) == 3)
            sizes.push_back(std::string(width) + "x" + height);
    }
    return sizes;
}

RenderedPage RenderPage(const std::string& pdfPath, int page)
{
    RenderedPage rendered;
    TempDir work;
    const std::string number = std::to_string(page);
    // At 72 dots per inch a pixel is a point, so a page of 612 x 792 points gives a picture of
    // that many pixels. With -singlefile the name gets no page number, hence page.ppm below.
    HostToolResult result = RunHostTool("pdftoppm -r 72 -f " + number + " -l " + number + " -singlefile " +
                                        ShellQuote(UnixPathOf(pdfPath)) + " " +
                                        ShellQuote(UnixPathOf(work.Path("page"))));
    const std::string ppm = ReadFileBytes(work.Path("page.ppm"));
    int maxValue = 0;
    int consumed = 0;
    if (result.exitCode != 0 ||
        std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &rendered.width, &rendered.height, &maxValue, &consumed) != 3 ||
        maxValue != 255) {
        rendered.width = rendered.height = 0;
        rendered.error = "pdftoppm exit " + std::to_string(result.exitCode) + ": " + result.output;
        return rendered;
    }
    // One whitespace character parts the 255 from the pixels. It is skipped by hand because a
    // space in the sscanf format would also swallow first pixels whose bytes look like whitespace.
    rendered.rgb = ppm.substr(consumed + 1);
    // Three bytes per pixel, so 612 x 792 needs 1454112. On a mismatch the size is zeroed, but rgb
    // keeps what was read.
    if (rendered.rgb.size() != static_cast<size_t>(rendered.width) * rendered.height * 3) {
        rendered.width = rendered.height = 0;
        rendered.error = "short picture from pdftoppm";
    }
    return rendered;
}

long long SizeOnDisk(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // Widened before the shift, as a 32-bit value cannot be shifted by 32. High 1 and low 5 give
    // 4294967301.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
