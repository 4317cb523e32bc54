// Bytes the writer must produce exactly, written out here from their known layout.
#include "ExpectedPdfs.h"

// Builds the expected text from fixed pieces around imageData, so the numbers in it hold just for
// 12,345 bytes: the picture starts at offset 197 and 339 bytes follow it. Object 5 says 62 because
// the drawing takes 3 + 22 + 26 + 8 + 3 bytes.
std::string ExampleHeaderAndPage(const std::string& imageData)
{
    return "%PDF-1.4\r\n%\xFFMavrel Engine\xFF\r\n"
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
           "6 0 obj\r\n<</ProcSet[/PDF/ImageC]/XObject<</I0 2 0 R>>>>\r\nendobj\r\n";
}
