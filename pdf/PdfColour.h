// The colour kinds a page's picture can have, as the caller tells the writer.
#pragma once

// Any other nonzero value is taken as RGB.
enum PdfColour {
    PDF_COLOUR_GREY = 0,
    PDF_COLOUR_RGB = 1,
    PDF_COLOUR_CMYK = 2,
    // An Adobe APP14 file: its CMYK or YCCK samples are stored inverted.
    PDF_COLOUR_CMYK_INVERTED = 3
};
