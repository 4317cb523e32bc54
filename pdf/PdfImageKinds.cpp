// The kinds of image a page can carry, each a type that checks what it is given and spells its
// part of the image's dictionary.
#include "PdfImageKinds.h"

#include "PdfObjectTable.h"
#include "PdfText.h"

#include <cmath>

namespace {

bool IsBitDepth(int bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// The enumerators' values are the component counts themselves, so CMYK gives 4. A value cast from
// elsewhere comes through unchanged, and PdfImageObjects refuses all but 1, 3 and 4.
int ComponentsOf(PdfComponents components)
{
    return static_cast<int>(components);
}

const char* DeviceSpaceName(PdfComponents components)
{
    switch (components) {
    case PdfComponents::Gray:
        return "/DeviceGray";
    case PdfComponents::CMYK:
        return "/DeviceCMYK";
    // RGB leaves the switch to share the last return, which also gives a name to a value outside
    // the enum.
    case PdfComponents::RGB:
        break;
    }
    return "/DeviceRGB";
}

// A negative count is not indexed here; PdfImageObjects refuses it separately.
bool IsIndexed(const PdfImage& image)
{
    return image.colour.paletteEntries > 0;
}

// Numbers a sample of the image holds: one palette index, or a value per component.
size_t SampleValues(const PdfImage& image)
{
    return IsIndexed(image) ? 1 : static_cast<size_t>(ComponentsOf(image.colour.components));
}

// A JPEG stream is taken only with 8-bit samples that are colours themselves, not palette indices.
class DctFilter : public PdfFilterKind {
public:
    bool Fits(const PdfImage& image) const override { return image.bitsPerComponent == 8 && !IsIndexed(image); }
    std::string DictionaryLines() const override { return "/Filter [ /DCTDecode ]\r\n"; }
};

class FlateFilter : public PdfFilterKind {
public:
    explicit FlateFilter(const PdfFlateParms& parms) : m_parms(parms) {}
    bool Fits(const PdfImage&) const override
    {
        const int predictor = m_parms.predictor;
        // Without a predictor the other parameters are not written, so their values do not matter.
        if (predictor == 1)
            return true;
        // 2 is the TIFF predictor and 10 to 15 are the PNG ones; 3 to 9 are refused.
        return (predictor == 2 || (predictor >= 10 && predictor <= 15)) && m_parms.colors >= 1 &&
               m_parms.colors <= 32 && IsBitDepth(m_parms.bitsPerComponent) && m_parms.columns >= 1;
    }
    std::string DictionaryLines() const override
    {
        std::string lines = "/Filter [ /FlateDecode ]\r\n";
        if (m_parms.predictor != 1)
            lines += "/DecodeParms [ << /Predictor " + std::to_string(m_parms.predictor) + " /Colors " +
                     std::to_string(m_parms.colors) + " /BitsPerComponent " +
                     std::to_string(m_parms.bitsPerComponent) + " /Columns " + std::to_string(m_parms.columns) +
                     " >> ]\r\n";
        return lines;
    }

private:
    PdfFlateParms m_parms;
};

class CcittFaxFilter : public PdfFilterKind {
public:
    explicit CcittFaxFilter(const PdfCcittParms& parms) : m_parms(parms) {}
    // The decoder cuts its rows by /Columns, so a value other than the image's width would shear
    // the picture. Rows of 0 means the height is not stated, and is allowed.
    bool Fits(const PdfImage& image) const override
    {
        return image.bitsPerComponent == 1 && image.colour.components == PdfComponents::Gray && !IsIndexed(image) &&
               m_parms.columns == image.width && m_parms.rows >= 0;
    }
    std::string DictionaryLines() const override
    {
        // Only what differs from the defaults, besides the size.
        std::string parms = "<< /K " + std::to_string(m_parms.k) + " /Columns " + std::to_string(m_parms.columns);
        // Group 4 data 2480 wide and 3508 high, with the other defaults, comes to "<< /K -1
        // /Columns 2480 /Rows 3508 >>".
        if (m_parms.rows > 0)
            parms += " /Rows " + std::to_string(m_parms.rows);
        if (m_parms.blackIs1)
            parms += " /BlackIs1 true";
        if (m_parms.encodedByteAlign)
            parms += " /EncodedByteAlign true";
        // The one flag whose default is true, so it is written when false.
        if (!m_parms.endOfBlock)
            parms += " /EndOfBlock false";
        return "/Filter [ /CCITTFaxDecode ]\r\n/DecodeParms [ " + parms + " >> ]\r\n";
    }

private:
    PdfCcittParms m_parms;
};

// Adds no line, so the dictionary has no /Filter and the stream is read as plain samples.
class NoFilter : public PdfFilterKind {
public:
    bool Fits(const PdfImage&) const override { return true; }
    std::string DictionaryLines() const override { return std::string(); }
};

class DeviceSpace : public PdfColourSpaceKind {
public:
    explicit DeviceSpace(PdfComponents components) : m_components(components) {}
    bool Fits(const PdfImage&) const override { return true; }
    std::string Value() const override { return DeviceSpaceName(m_components); }
    const char* ProcSet() const override { return m_components == PdfComponents::Gray ? "ImageB" : "ImageC"; }
    void AddObjects(std::vector<PdfObjectPart>&) const override {}

private:
    PdfComponents m_components;
};

// The profile as a stream of its own, which the space names; the device space stands in for it
// where a reader does no colour management.
class IccBasedSpace : public PdfColourSpaceKind {
public:
    // Keeps a reference to the caller's colour description, so the image must outlive this object.
    // The number is reserved beforehand, which lets Value name the profile before it is written.
    IccBasedSpace(const PdfColourSpace& colour, unsigned profileNumber)
        : m_colour(colour), m_profileNumber(profileNumber)
    {
    }
    // This kind is chosen when the profile's size is above 0, so only its pointer is left to
    // check.
    bool Fits(const PdfImage&) const override { return m_colour.iccProfile.data != nullptr; }
    std::string Value() const override { return "[/ICCBased " + PdfReference(m_profileNumber) + "]"; }
    const char* ProcSet() const override
    {
        return m_colour.components == PdfComponents::Gray ? "ImageB" : "ImageC";
    }
    void AddObjects(std::vector<PdfObjectPart>& parts) const override
    {
        PdfObjectPart profile;
        profile.number = m_profileNumber;
        profile.head = std::to_string(m_profileNumber) + " 0 obj\r\n<</N " +
                       std::to_string(ComponentsOf(m_colour.components)) + " /Alternate " +
                       DeviceSpaceName(m_colour.components) + " /Length " +
                       std::to_string(m_colour.iccProfile.size) + ">>stream\r\n";
        // Adds the pointer and size, not the bytes; the profile must stay in memory until the
        // parts are written.
        profile.data.push_back(m_colour.iccProfile);
        profile.tail = "endstream\r\nendobj\r\n";
        parts.push_back(profile);
    }

private:
    const PdfColourSpace& m_colour;
    unsigned m_profileNumber;
};

// A palette over a base space; the samples are indices into it.
class IndexedSpace : public PdfColourSpaceKind {
public:
    IndexedSpace(const PdfColourSpace& colour, std::unique_ptr<PdfColourSpaceKind> base)
        : m_colour(colour), m_base(std::move(base))
    {
    }
    bool Fits(const PdfImage& image) const override
    {
        const int entries = m_colour.paletteEntries;
        // An index of b bits reaches 2^b entries: 4 bits allow 16, and 16 RGB entries need exactly
        // 48 palette bytes. The depth is tested before the shift, so the shift is at most 8;
        // 16-bit samples cannot be indices.
        return image.bitsPerComponent <= 8 && entries <= (1 << image.bitsPerComponent) && entries <= 256 &&
               m_colour.palette.data != nullptr &&
               m_colour.palette.size == static_cast<size_t>(entries) * ComponentsOf(m_colour.components) &&
               m_base->Fits(image);
    }
    std::string Value() const override
    {
        // The format wants the highest index, not the count: 16 entries give 15. The palette
        // stands in the array as a hex string and needs no object of its own.
        return "[/Indexed " + m_base->Value() + " " + std::to_string(m_colour.paletteEntries - 1) + " " +
               PdfHexString(m_colour.palette.data, m_colour.palette.size) + "]";
    }
    const char* ProcSet() const override { return "ImageI"; }
    // The base may have a profile to write even though the samples are indices.
    void AddObjects(std::vector<PdfObjectPart>& parts) const override { m_base->AddObjects(parts); }

private:
    const PdfColourSpace& m_colour;
    std::unique_ptr<PdfColourSpaceKind> m_base;
};

std::string NumberArray(const std::vector<double>& numbers)
{
    // The first number has no space before it, so 1 and 0 give "[1 0]".
    std::string text = "[";
    for (size_t k = 0; k < numbers.size(); ++k)
        text += (k ? " " : "") + PdfNumber(numbers[k]);
    return text + "]";
}

std::string NumberArray(const std::vector<int>& numbers)
{
    std::string text = "[";
    for (size_t k = 0; k < numbers.size(); ++k)
        text += (k ? " " : "") + std::to_string(numbers[k]);
    return text + "]";
}

bool AreFinite(const std::vector<double>& numbers)
{
    // NaN compares false with the limit, so isfinite has to catch it. An empty list passes, which
    // means the default /Decode.
    for (double number : numbers)
        if (!std::isfinite(number) || std::fabs(number) > 1e6)
            return false;
    return true;
}

bool PiecesAreReadable(const std::vector<PdfBytes>& pieces)
{
    // A null piece of size 0 is harmless and passes; a stream with no bytes at all is refused by
    // the size check in PdfImageObjects.
    for (const PdfBytes& piece : pieces)
        if (!piece.data && piece.size > 0)
            return false;
    return true;
}

bool IsSoftMaskShape(const PdfImage& mask)
{
    // Forbidding a mask of the mask keeps an accepted image to one level of /SMask.
    return mask.colour.components == PdfComponents::Gray && !IsIndexed(mask) && mask.colourKeyMask.empty() &&
           !mask.softMask;
}

}  // namespace

unsigned long long SizeOfPieces(const std::vector<PdfBytes>& pieces)
{
    // Summed in 64 bits because size_t may have only 32, and several pieces together could pass
    // that.
    unsigned long long size = 0;
    for (const PdfBytes& piece : pieces)
        size += piece.size;
    return size;
}

// Has to count exactly what CPdfDocument::WriteParts writes, since AddPage decides from it whether
// the page fits.
unsigned long long SizeOfParts(const std::vector<PdfObjectPart>& parts)
{
    unsigned long long size = 0;
    for (const PdfObjectPart& part : parts)
        size += part.head.size() + SizeOfPieces(part.data) + part.tail.size();
    return size;
}

// The filter kinds copy their parameters, so unlike the colour spaces they do not refer back to
// the image.
std::unique_ptr<PdfFilterKind> FilterKindOf(const PdfImage& image)
{
    switch (image.filter) {
    case PdfFilter::DCT:
        return std::make_unique<DctFilter>();
    case PdfFilter::Flate:
        return std::make_unique<FlateFilter>(image.flate);
    case PdfFilter::CCITTFax:
        return std::make_unique<CcittFaxFilter>(image.ccitt);
    case PdfFilter::None:
        break;
    }
    return std::make_unique<NoFilter>();
}

// Builds from the inside out: the profile or device space first, then the palette around it. A
// palette of 16 entries over a profile is spelled as /Indexed, the /ICCBased array, 15 and the
// colours. Only a profile reserves a number.
std::unique_ptr<PdfColourSpaceKind> ColourSpaceKindOf(const PdfImage& image, CPdfObjectTable& objects)
{
    const PdfColourSpace& colour = image.colour;
    std::unique_ptr<PdfColourSpaceKind> space;
    if (colour.iccProfile.size > 0)
        space = std::make_unique<IccBasedSpace>(colour, objects.Reserve());
    else
        space = std::make_unique<DeviceSpace>(colour.components);
    if (IsIndexed(image))
        space = std::make_unique<IndexedSpace>(colour, std::move(space));
    return space;
}

// Reserves numbers for the image, its profile and its mask even when the image turns out unfit.
// The result is left in Fits, and the caller then takes the numbers back.
PdfImageObjects::PdfImageObjects(const PdfImage& image, CPdfObjectTable& objects)
    : m_image(image), m_number(objects.Reserve()), m_filter(FilterKindOf(image)),
      m_colourSpace(ColourSpaceKindOf(image, objects))
{
    if (image.softMask)
        m_softMask = std::make_unique<PdfImageObjects>(*image.softMask, objects);
    const size_t values = SampleValues(image);
    const int components = ComponentsOf(image.colour.components);
    // /Decode and the colour key need a pair for each value in a sample: 8 numbers for CMYK, 6 for
    // RGB, 2 for grey or any palette image. The bit depth is checked ahead of the colour space,
    // whose palette test shifts by it.
    m_fits = image.width > 0 && image.height > 0 && IsBitDepth(image.bitsPerComponent) &&
             (components == 1 || components == 3 || components == 4) && image.colour.paletteEntries >= 0 &&
             (image.decode.empty() || image.decode.size() == 2 * values) && AreFinite(image.decode) &&
             (image.colourKeyMask.empty() || image.colourKeyMask.size() == 2 * values) &&
             SizeOfPieces(image.stream) > 0 && PiecesAreReadable(image.stream) && m_filter->Fits(image) &&
             m_colourSpace->Fits(image) &&
             (!m_softMask || (IsSoftMaskShape(*image.softMask) && m_softMask->Fits()));
}

const char* PdfImageObjects::ProcSet() const
{
    return m_colourSpace->ProcSet();
}

// Call only when Fits is true, because the palette and the soft mask are used here without further
// checks.
void PdfImageObjects::AddParts(std::vector<PdfObjectPart>& parts) const
{
    PdfObjectPart image;
    image.number = m_number;
    image.head = std::to_string(m_number) + " 0 obj\r\n<<\r\n/Length " + std::to_string(SizeOfPieces(m_image.stream)) +
                 "\r\n/Type /XObject\r\n/Subtype /Image\r\n/Height " + std::to_string(m_image.height) +
                 "\r\n/Width " + std::to_string(m_image.width) + "\r\n/ColorSpace " + m_colourSpace->Value() + "\r\n";
    if (!m_image.decode.empty())
        image.head += "/Decode " + NumberArray(m_image.decode) + "\r\n";
    image.head += "/BitsPerComponent " + std::to_string(m_image.bitsPerComponent) + "\r\n";
    image.head += m_filter->DictionaryLines();
    // The mask's number was reserved in the constructor, so it can be named here although its
    // object comes later.
    if (m_softMask)
        image.head += "/SMask " + PdfReference(m_softMask->Number()) + "\r\n";
    if (!m_image.colourKeyMask.empty())
        image.head += "/Mask " + NumberArray(m_image.colourKeyMask) + "\r\n";
    image.head += ">>\r\nstream\r\n";
    // Copies the list of pieces, not their bytes, which must last until the document has written
    // the parts.
    image.data = m_image.stream;
    image.tail = "endstream\r\nendobj\r\n";
    parts.push_back(image);
    // The profile and the mask follow as objects of their own. Each part carries its number, so
    // its offset is recorded wherever it lands.
    m_colourSpace->AddObjects(parts);
    if (m_softMask)
        m_softMask->AddParts(parts);
}
