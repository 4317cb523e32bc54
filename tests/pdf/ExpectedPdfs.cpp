// Whole files the writer must produce byte for byte, written out here from their known layout.
#include "ExpectedPdfs.h"

#include <cstdio>

namespace {

const std::string kHeader = "%PDF-1.3\r\n%\xFFMavrel Engine\xFF\r\n";

}  // namespace

std::string ExamplePdf(const std::string& imageData)
{
    return kHeader +
           "\r\n2 0 obj\r\n<<\r\n/Length 12345\r\n/Type /XObject\r\n/Subtype /Image\r\n/Height 600\r\n"
           "/Width 800\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter [ /DCTDecode ]\r\n>>\r\n"
           "stream\r\n" +
           imageData +
           "endstream\r\nendobj\r\n"
           "3 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 1 0 R\r\n/MediaBox [ 0 0 800.00 600.00 ]\r\n"
           "/Contents 4 0 R\r\n/Resources 6 0 R>>\r\nendobj\r\n"
           "4 0 obj\r\n<</Length 5 0 R>>stream\r\n"
           "q\r\n1 0 0 1 0.00 0.00 cm\r\n800.00 0 0 600.00 0 0 cm\r\n/I0 Do\r\nQ\r\n"
           "endstream\r\nendobj\r\n"
           "5 0 obj\r\n62\r\nendobj\r\n"
           "6 0 obj\r\n<</ProcSet[/PDF/ImageC]/XObject<</I0 2 0 R>>>>\r\nendobj\r\n"
           "7 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n"
           "1 0 obj\r\n<</Type /Pages /Kids [3 0 R] /Count 1>>\r\nendobj\r\n"
           "xref\r\n0 8\r\n"
           "0000000000 65535 f\r\n"
           "0000012929 00000 n\r\n"
           "0000000030 00000 n\r\n"
           "0000012561 00000 n\r\n"
           "0000012680 00000 n\r\n"
           "0000012795 00000 n\r\n"
           "0000012816 00000 n\r\n"
           "0000012881 00000 n\r\n"
           "trailer\r\n<</Root 7 0 R /Size 8>>\r\n"
           "startxref\r\n12987\r\n%%EOF\r\n";
}

std::string NoPagesPdf()
{
    const std::string catalog = "2 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n";
    const std::string pageTree = "1 0 obj\r\n<</Type /Pages /Kids [] /Count 0>>\r\nendobj\r\n";
    char entries[64];
    const size_t catalogAt = kHeader.size();
    const size_t pageTreeAt = catalogAt + catalog.size();
    const size_t xrefAt = pageTreeAt + pageTree.size();
    snprintf(entries, sizeof entries, "%010zu 00000 n\r\n%010zu 00000 n\r\n", pageTreeAt, catalogAt);
    return kHeader + catalog + pageTree + "xref\r\n0 3\r\n0000000000 65535 f\r\n" + entries +
           "trailer\r\n<</Root 2 0 R /Size 3>>\r\nstartxref\r\n" + std::to_string(xrefAt) + "\r\n%%EOF\r\n";
}
