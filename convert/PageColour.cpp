// The colour kind the PDF writer needs for a loaded picture.
#include "PageColour.h"

#include "JpegImage.h"

PdfColour PageColourOf(const CJpegImage& image)
{
    if (image.IsGrayScale())
        return PDF_COLOUR_GREY;
    if (image.GetComponents() == 4)
        return image.HasAdobeMarker() ? PDF_COLOUR_CMYK_INVERTED : PDF_COLOUR_CMYK;
    return PDF_COLOUR_RGB;
}
