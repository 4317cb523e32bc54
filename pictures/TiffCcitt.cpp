// Whether a bilevel TIFF page's CCITT data can go into the PDF unchanged.
#include "TiffCcitt.h"

#include "TiffFile.h"

#include <tiffio.h>

bool CcittCopyOf(TiffFile& file, const TiffLayout& layout, PdfImage* image)
{
    TIFF* tiff = file.Handle();
    if (layout.bits != 1 || layout.samples != 1 || layout.tiled || layout.fillOrder != FILLORDER_MSB2LSB ||
        TIFFNumberOfStrips(tiff) != 1 ||
        (layout.colour != TiffColour::MinIsWhite && layout.colour != TiffColour::MinIsBlack))
        return false;
    PdfCcittParms parms;
    if (layout.compression == COMPRESSION_CCITTFAX4) {
        if (layout.faxOptions & GROUP4OPT_UNCOMPRESSED)
            return false;
        parms.k = -1;
    } else if (layout.compression == COMPRESSION_CCITTFAX3) {
        if (layout.faxOptions & (GROUP3OPT_UNCOMPRESSED | GROUP3OPT_FILLBITS))
            return false;
        parms.k = (layout.faxOptions & GROUP3OPT_2DENCODING) ? 1 : 0;
    } else {
        return false;
    }
    // The codes stand for white and black runs; a white run is 0 in a min-is-white page and 1 in a
    // min-is-black one, which the filter's BlackIs1 says.
    parms.blackIs1 = layout.colour == TiffColour::MinIsBlack;
    parms.columns = static_cast<int>(layout.width);
    parms.rows = static_cast<int>(layout.height);
    // The strip may end without the end-of-block code: the rows tell the filter where to stop.
    parms.endOfBlock = false;
    image->bitsPerComponent = 1;
    image->colour.components = PdfComponents::Gray;
    image->filter = PdfFilter::CCITTFax;
    image->ccitt = parms;
    const uint64_t offset = TIFFGetStrileOffset(tiff, 0);
    const uint64_t bytes = TIFFGetStrileByteCount(tiff, 0);
    image->stream = {PdfBytes{file.Data() + offset, static_cast<size_t>(bytes)}};
    return true;
}
