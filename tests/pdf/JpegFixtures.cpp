// The small JPEG files the build made for the writer's tests.
#include "JpegFixtures.h"

#include "FileBytes.h"
#include "HostTools.h"


namespace {

// Describes the JPEG files the tests feed to the writer and turns their bytes into page images.
// Paths and known sizes sit in one shared set, handed out by reference; the bytes are read from
// disk again at each request.
struct FixtureSet {
    JpegFixture red{FixturePath("red.jpg"), 40, 30, PdfComponents::RGB, false};
    JpegFixture grey{FixturePath("grey.jpg"), 40, 30, PdfComponents::Gray, false};
    JpegFixture cmykRed{FixturePath("cmyk red.jpg"), 40, 30, PdfComponents::CMYK, true};
    JpegFixture smallBlue{FixturePath("blue.jpg"), 20, 10, PdfComponents::RGB, false};
    std::string example = FixturePath("red-800x600.jpg");
};

FixtureSet& Fixtures()
{
    // Built on the first call and kept until the program ends, so references to its members stay
    // valid.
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
    // A longer file cannot be padded to the fixed length, so it counts as not made.
    if (bytes.empty() || bytes.size() > exampleLength)
        return std::string();
    // Readers stop at the end marker, so the padding keeps the picture whole.
    bytes.append(exampleLength - bytes.size(), '\0');
    return bytes;
}

PdfImage DctImage(const std::string& bytes, int width, int height, PdfComponents components, bool inverted)
{
    PdfImage image;
    image.width = width;
    image.height = height;
    image.colour.components = components;
    image.filter = PdfFilter::DCT;
    // One pair for each of the four CMYK components; 1 0 turns a stored 255 into 0 and a stored 0
    // into 1.
    if (inverted)
        image.decode = {1, 0, 1, 0, 1, 0, 1, 0};
    image.stream.push_back({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    return image;
}

PdfImage DctImage(const JpegFixture& fixture, const std::string& bytes)
{
    return DctImage(bytes, fixture.width, fixture.height, fixture.components, fixture.inverted);
}
