// The small JPEG files the build made for the writer's tests.
#include "JpegFixtures.h"

#include "FileBytes.h"
#include "HostTools.h"

#include "PdfColour.h"

namespace {

struct FixtureSet {
    JpegFixture red{FixturePath("red.jpg"), 40, 30, PDF_COLOUR_RGB};
    JpegFixture grey{FixturePath("grey.jpg"), 40, 30, PDF_COLOUR_GREY};
    JpegFixture cmykRed{FixturePath("cmyk red.jpg"), 40, 30, PDF_COLOUR_CMYK_INVERTED};
    JpegFixture smallBlue{FixturePath("blue.jpg"), 20, 10, PDF_COLOUR_RGB};
    std::string example = FixturePath("red-800x600.jpg");
};

FixtureSet& Fixtures()
{
    static FixtureSet s_fixtures;
    return s_fixtures;
}

}  // namespace

std::string JpegFixture::Bytes() const
{
    return ReadFileBytes(path);
}

const JpegFixture& RedJpeg()
{
    return Fixtures().red;
}

const JpegFixture& GreyJpeg()
{
    return Fixtures().grey;
}

const JpegFixture& CmykRedJpeg()
{
    return Fixtures().cmykRed;
}

const JpegFixture& SmallBlueJpeg()
{
    return Fixtures().smallBlue;
}

std::string ExampleJpegBytes()
{
    const size_t exampleLength = 12345;
    std::string bytes = ReadFileBytes(Fixtures().example);
    if (bytes.empty() || bytes.size() > exampleLength)
        return std::string();
    // Readers stop at the end marker, so the padding keeps the picture whole.
    bytes.append(exampleLength - bytes.size(), '\0');
    return bytes;
}
