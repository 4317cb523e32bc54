// Small JPEG files made once per run by the host's ImageMagick, for the writer's tests.
#include "JpegFixtures.h"

#include "FileBytes.h"
#include "HostTools.h"
#include "TempDir.h"

#include "PdfColour.h"

namespace {

struct FixtureSet {
    TempDir dir;
    JpegFixture red{dir.Path("red.jpg"), 40, 30, PDF_COLOUR_RGB};
    JpegFixture grey{dir.Path("grey.jpg"), 40, 30, PDF_COLOUR_GREY};
    JpegFixture cmykRed{dir.Path("cmyk red.jpg"), 40, 30, PDF_COLOUR_CMYK_INVERTED};
    JpegFixture smallBlue{dir.Path("blue.jpg"), 20, 10, PDF_COLOUR_RGB};
    std::string example = dir.Path("example.jpg");

    FixtureSet()
    {
        auto quoted = [](const std::string& path) { return ShellQuote(UnixPathOf(path)); };
        RunHostTool("convert -size 40x30 xc:red -quality 90 " + quoted(red.path) +
                    " && convert -size 40x30 xc:gray50 -type Grayscale -quality 90 " + quoted(grey.path) +
                    " && convert -size 40x30 xc:red -colorspace CMYK -quality 90 " + quoted(cmykRed.path) +
                    " && convert -size 20x10 xc:blue -quality 90 " + quoted(smallBlue.path) +
                    " && convert -size 800x600 xc:red -quality 75 " + quoted(example));
    }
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
