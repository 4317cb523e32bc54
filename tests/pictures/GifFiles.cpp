// GIF files for the reader's tests, written by giflib's encoder or by hand.
#include "GifFiles.h"

#include <gif_lib.h>

namespace {

// giflib's output callback: UserData is the string handed to EGifOpen. A return other than count
// would be taken as a failed write.
int WriteToString(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

// An owned giflib colour map, or null for none.
struct ColourMap {
    // GifMakeMapObject copies the colours, so the vector can go, and gives null for a count that
    // is not a power of two. A null map in PutFrame leaves the frame to the file's table.
    explicit ColourMap(const std::vector<uint32_t>& palette)
    {
        if (palette.empty())
            return;
        std::vector<GifColorType> colours;
        for (uint32_t rgb : palette)
            colours.push_back({static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                               static_cast<GifByteType>(rgb)});
        map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    }
    ~ColourMap() { GifFreeMapObject(map); }
    ColorMapObject* map = nullptr;
};

bool PutFrame(GifFileType* gif, const GifFrameSpec& frame)
{
    // The extension applies to the image that follows it, so it has to be written before the
    // descriptor.
    if (frame.transparentIndex >= 0) {
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 10, frame.transparentIndex};
        GifByteType bytes[4];
        EGifGCBToExtension(&control, bytes);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes) == GIF_ERROR)
            return false;
    }
    ColourMap local(frame.palette);
    if (EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local.map) ==
        GIF_ERROR)
        return false;
    std::string rows = frame.indices;
    // giflib stores rows in the order they come, so the interlacing is done here. Five rows go out
    // as 0, then 4, then 2, then 1 and 3.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass) {
        for (int y = frame.interlaced ? starts[pass] : 0; y < frame.height; y += frame.interlaced ? steps[pass] : 1) {
            GifPixelType* row = reinterpret_cast<GifPixelType*>(&rows[static_cast<size_t>(y) * frame.width]);
            if (EGifPutLine(gif, row, frame.width) == GIF_ERROR)
                return false;
        }
    }
    return true;
}

}  // namespace

std::string MakeGif(const GifSpec& spec)
{
    std::string file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, WriteToString, &error);
    if (!gif)
        return std::string();
    // Must come before EGifPutScreenDesc, which writes the version into the header.
    EGifSetGifVersion(gif, true);
    ColourMap global(spec.palette);
    bool written = EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, spec.background, global.map) == GIF_OK;
    for (const GifFrameSpec& frame : spec.frames)
        written = written && PutFrame(gif, frame);
    // Closing comes first in the condition so that gif is also freed after a failed frame; it
    // writes the trailer as well.
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !written)
        return std::string();
    return file;
}

// With 16 colours and seed 0, pixel (1, 1) gets (7 + 13 + 1) % 16 = 5 and its right neighbour (14
// + 13 + 2) % 16 = 13.
std::string PatternIndices(int width, int height, int colours, int seed)
{
    std::string indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices += static_cast<char>((x * 7 + y * 13 + (x * y + seed) % 5 + seed) % colours);
    return indices;
}

std::vector<uint32_t> PatternPalette(int entries, int seed)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(static_cast<uint32_t>(i * 0x0B1D2F + 0x203040 + seed * 0x10305) & 0xFFFFFF);
    return palette;
}

GifFrameSpec PatternFrame(int left, int top, int width, int height, int colours, int seed)
{
    GifFrameSpec frame;
    frame.left = left, frame.top = top, frame.width = width, frame.height = height;
    frame.indices = PatternIndices(width, height, colours, seed);
    return frame;
}

GifSpec PatternScreen(int width, int height, int colours, std::vector<GifFrameSpec> frames)
{
    GifSpec spec;
    spec.screenWidth = width, spec.screenHeight = height;
    spec.palette = PatternPalette(colours);
    spec.frames = std::move(frames);
    return spec;
}

std::string RgbOf(const std::vector<uint32_t>& palette)
{
    std::string rgb;
    for (uint32_t entry : palette)
        rgb += {static_cast<char>(entry >> 16), static_cast<char>(entry >> 8), static_cast<char>(entry)};
    return rgb;
}

namespace {

// Packs codes LSB first into sub-blocks.
class CodeWriter {
public:
    // New codes go above the bits still waiting: 4 then 1, three bits each, wait as 0x0C. At most
    // 7 bits wait between calls, so a 12-bit code fits easily in 32.
    void Put(int code, int width)
    {
        m_bits |= static_cast<uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes += static_cast<char>(m_bits & 0xFF);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Pads the last byte with zero bits, so it is to be called once, after the last Put. 600 bytes
    // become blocks of 255, 255 and 90, then the empty one.
    std::string Blocks()
    {
        if (m_count > 0)
            m_bytes += static_cast<char>(m_bits & 0xFF);
        std::string blocks;
        for (size_t at = 0; at < m_bytes.size(); at += 255) {
            const std::string piece = m_bytes.substr(at, 255);
            blocks += static_cast<char>(piece.size());
            blocks += piece;
        }
        return blocks + '\0';
    }

private:
    std::string m_bytes;
    uint32_t m_bits = 0;
    int m_count = 0;
};

// The table's growth as a decoder counts it: no entry for the first code after a clear.
struct TableCount {
    explicit TableCount(int codeSize) : clear(1 << codeSize), codeSize(codeSize) { Reset(); }
    void Reset()
    {
        width = codeSize + 1;
        next = clear + 2;
        first = true;
    }
    // With a code size of 2, next starts at 6 and width at 3. The first code adds nothing, the
    // second makes next 7, the third makes it 8 and width 4. They stop growing at 4096 and 12.
    void Decoded()
    {
        if (!first && next < 4096 && ++next == (1 << width) && width < 12)
            ++width;
        first = false;
    }
    int clear, codeSize, width = 0, next = 0;
    bool first = true;
};

}  // namespace

std::string LiteralLzw(const std::string& indices, int codeSize, bool clearAtFull)
{
    CodeWriter writer;
    TableCount table(codeSize);
    writer.Put(table.clear, table.width);
    for (char index : indices) {
        // The clear code itself still goes out at the full table's 12 bits; only then does Reset
        // narrow the width.
        if (clearAtFull && table.next == 4096) {
            writer.Put(table.clear, table.width);
            table.Reset();
        }
        // Through unsigned char, or indices from 128 up would be sign-extended into negative
        // codes.
        writer.Put(static_cast<unsigned char>(index), table.width);
        table.Decoded();
    }
    writer.Put(table.clear + 1, table.width);
    return writer.Blocks();
}

std::string PackedCodes(const std::vector<int>& codes, int codeSize)
{
    CodeWriter writer;
    TableCount table(codeSize);
    for (int code : codes) {
        writer.Put(code, table.width);
        if (code == table.clear)
            table.Reset();
        else
            table.Decoded();
    }
    return writer.Blocks();
}

std::string GifAroundLzw(int width, int height, int paletteEntries, int codeSize, const std::string& lzw)
{
    // The table size is stored as a power of two: 5 entries give 3 bits and a table of 8.
    int bits = 1;
    while ((1 << bits) < paletteEntries)
        ++bits;
    std::string file = "GIF89a";
    auto word = [&](int value) { file += {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
    word(width), word(height);
    // Global table present, 8-bit colour resolution, and the table's bits less one: 0xF1 for 4
    // entries. Then background 0 and no aspect ratio.
    file += {static_cast<char>(0x80 | 0x70 | (bits - 1)), 0, 0};
    file += RgbOf(PatternPalette(1 << bits));
    file += ',';
    word(0), word(0), word(width), word(height);
    file += '\0';
    file += static_cast<char>(codeSize);
    return file + lzw + ';';
}
