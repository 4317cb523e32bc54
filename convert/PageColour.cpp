// The colour kind the PDF writer needs for an inspected picture.
#include "PageColour.h"

#include "JpegImage.h"

PdfColour PageColourOf(const JpegFacts& facts)
{
    if (facts.components == 1)
        return PDF_COLOUR_GREY;
    if (facts.components == 4)
        return facts.hasAdobeMarker ? PDF_COLOUR_CMYK_INVERTED : PDF_COLOUR_CMYK;
    return PDF_COLOUR_RGB;
}

PdfColour PageColourOf(const CJpegImage& image)
{
    JpegFacts facts = {};
    facts.components = image.GetComponents();
    facts.hasAdobeMarker = image.HasAdobeMarker();
    return PageColourOf(facts);
}
