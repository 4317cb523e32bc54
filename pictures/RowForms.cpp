// The form of each reader's rows.
#include "RowForms.h"

#include "PngColours.h"
#include "TiffSamples.h"

// Describes to a RowSink what the rows it gets will look like, one function for each file format.
// Bits and components speak of the colour samples alone; alpha has its own bit count. Each form
// has to match what the format's reader hands over, or the sink would misread the rows.
RowForm PngRowForm(const PngLayout& layout)
{
    RowForm form;
    form.width = layout.width;
    form.height = layout.height;
    form.bits = layout.bitDepth;
    form.components = layout.Channels() - (layout.HasAlphaChannel() ? 1 : 0);
    if (layout.colourType == kPngPalette && layout.palette.data)
        form.palette.assign(layout.palette.data, layout.palette.data + layout.palette.size);
    form.colourKey = ColourKeyOf(layout);
    // An alpha channel has the depth of the colour samples; alpha looked up from a palette has 8
    // bits even where the indices have 1, as in PngSamples.
    if (layout.HasAlphaChannel())
        form.alphaBits = layout.bitDepth;
    else if (layout.colourType == kPngPalette && PaletteMaskOf(layout) == PngPaletteMask::Soft)
        form.alphaBits = 8;
    return form;
}

RowForm TiffRowForm(const TiffLayout& layout, const TiffSamples& samples)
{
    RowForm form;
    form.width = layout.width;
    form.height = layout.height;
    form.bits = samples.ColourBits();
    form.components = samples.ColourComponents();
    if (samples.Indexed())
        form.palette = samples.Palette();
    form.minIsWhite = layout.colour == TiffColour::MinIsWhite;
    form.alphaBits = samples.HasAlpha() ? layout.bits : 0;
    return form;
}

RowForm BmpRowForm(const BmpLayout& layout, int colourBits, int alphaBits)
{
    RowForm form;
    form.width = static_cast<unsigned>(layout.width);
    form.height = static_cast<unsigned>(layout.height);
    if (layout.bitCount <= 8) {
        form.components = 1;
        form.bits = layout.bitCount;
        for (int i = 0; i < layout.paletteEntries; ++i) {
            // Entries store blue, green, red and the form wants red first, so bytes 10 20 30
            // become 30 20 10.
            const unsigned char* entry = layout.palette + i * layout.paletteEntrySize;
            form.palette.insert(form.palette.end(), {entry[2], entry[1], entry[0]});
        }
        if (form.palette.empty())  // no entry at all: every index black
            form.palette.assign(3, 0);
        return form;
    }
    form.components = 3;
    form.bits = colourBits;
    form.alphaBits = alphaBits;
    form.zeroAlphaUnused = true;
    return form;
}
