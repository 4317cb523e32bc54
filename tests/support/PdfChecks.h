// Reads back the PDFs the writer makes: cross-references, image streams, and the host's own checks.
#pragma once
#include <string>
#include <vector>

// Empty when startxref finds the "xref" keyword, every entry is 20 bytes and lands on its own
// "N 0 obj" line, and the trailer gives the table's size and names the catalog as the root;
// otherwise what is wrong.
std::string CrossReferenceFaults(const std::string& pdf);

// The PDF with what differs from one run to the next (the creation date in both forms, the file's
// /ID) blotted out, so that two runs of the same job compare equal.
std::string WithoutRunStamps(std::string pdf);

struct ImageStream {
    std::string dictionary;        // from "N 0 obj" to "stream"
    unsigned long long declaredLength;
    std::string bytes;             // between the line end after "stream" and "endstream"
};
// The image objects in file order.
std::vector<ImageStream> ImageStreams(const std::string& pdf);

// Empty when qpdf --check finds nothing wrong, otherwise its output.
std::string QpdfFaults(const std::string& pdfPath);

// The pages' sizes in points, "WxH", in page order, as poppler's pdfinfo reads them; a single
// "pages unreadable: ..." entry when the file cannot be read.
std::vector<std::string> PageSizes(const std::string& pdfPath);

struct RenderedPage {
    int width = 0;   // 0 when pdftoppm failed
    int height = 0;
    std::string rgb;  // three bytes a pixel, rows top down
    std::string error;

    unsigned char Red(int x, int y) const { return rgb[(y * width + x) * 3]; }
    unsigned char Green(int x, int y) const { return rgb[(y * width + x) * 3 + 1]; }
    unsigned char Blue(int x, int y) const { return rgb[(y * width + x) * 3 + 2]; }
};
// Renders one page (from 1) at one pixel a point.
RenderedPage RenderPage(const std::string& pdfPath, int page);

// Size of a file on disk, also while another handle writes it; -1 when it cannot be had.
long long SizeOnDisk(const std::string& path);
