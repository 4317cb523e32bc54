// The image a JPEG page carries: the file's bytes unchanged, as one piece of a DCT stream.
#include "JpegPageImage.h"

#include "JpegDecoder.h"

PdfImage JpegPageImage(const JpegFacts& facts, const unsigned char* bytes, size_t size)
{
    PdfImage image;
    image.width = static_cast<int>(facts.width);
    image.height = static_cast<int>(facts.height);
    image.bitsPerComponent = 8;
    image.filter = PdfFilter::DCT;
    image.stream.push_back({bytes, size});
    if (facts.components == 1) {
        image.colour.components = PdfComponents::Gray;
    } else if (facts.components == 4) {
        image.colour.components = PdfComponents::CMYK;
        // An Adobe file stores its CMYK (or YCCK) samples inverted.
        if (facts.hasAdobeMarker)
            image.decode = {1, 0, 1, 0, 1, 0, 1, 0};
    } else {
        image.colour.components = PdfComponents::RGB;
    }
    return image;
}
