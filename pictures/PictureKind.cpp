// Which kind of picture a file holds, from its first bytes: the name is never asked.
#include "Picture.h"

#include <cstring>

namespace {

bool StartsWith(const unsigned char* data, size_t size, const char* magic, size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

bool At(const unsigned char* data, size_t size, size_t offset, const char* magic, size_t length)
{
    return size >= offset + length && std::memcmp(data + offset, magic, length) == 0;
}

unsigned ReadBig32(const unsigned char* p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

// An ISO media file (HEIF, AVIF, a camera's CR3) names what it holds in its first box, "ftyp": a
// major brand and a list of compatible ones.
PictureKind KindOfMediaFile(const unsigned char* data, size_t size)
{
    const size_t boxSize = ReadBig32(data);
    const size_t end = boxSize < size ? boxSize : size;
    bool heif = false;
    for (size_t at = 8; at + 4 <= end; at += 4) {
        if (at == 12) continue;  // the minor version, not a brand
        const unsigned char* brand = data + at;
        if (std::memcmp(brand, "avif", 4) == 0 || std::memcmp(brand, "avis", 4) == 0)
            return PictureKind::Avif;
        if (std::memcmp(brand, "crx ", 4) == 0) return PictureKind::CameraRaw;
        for (const char* name : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
            if (std::memcmp(brand, name, 4) == 0) heif = true;
    }
    return heif ? PictureKind::Heif : PictureKind::Unknown;
}

bool IsBitmapHeaderSize(unsigned size)
{
    for (unsigned known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
        if (size == known) return true;
    return false;
}

unsigned Read16(const unsigned char* p, bool little)
{
    return little ? unsigned(p[0]) | (unsigned(p[1]) << 8) : (unsigned(p[0]) << 8) | p[1];
}

unsigned Read32(const unsigned char* p, bool little)
{
    return little ? unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24)
                  : ReadBig32(p);
}

// Most camera RAW files are TIFF files underneath. The ones with a signature of their own are told
// by it; a DNG, or a file whose first image is the sensor's colour filter array, by the first
// directory's tags, when the bytes given reach them.
bool IsTiffCameraRaw(const unsigned char* data, size_t size)
{
    if (At(data, size, 8, "CR", 2)) return true;  // Canon CR2
    const bool little = data[0] == 'I';
    const size_t directory = Read32(data + 4, little);
    if (directory < 8 || directory > size || size - directory < 2) return false;
    const size_t count = Read16(data + directory, little);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = directory + 2 + i * 12;
        if (entry + 12 > size) break;
        const unsigned tag = Read16(data + entry, little);
        if (tag == 50706) return true;  // DNGVersion
        if (tag == 262) {               // PhotometricInterpretation
            const unsigned photometric = Read16(data + entry + 8, little);
            if (photometric == 32803 || photometric == 34892) return true;  // CFA, LinearRaw
        }
    }
    return false;
}

}  // namespace

PictureKind KindOf(const unsigned char* data, size_t size)
{
    if (data == nullptr || size < 4) return PictureKind::Unknown;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
    if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8)) return PictureKind::Png;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) return PictureKind::Gif;
    if (StartsWith(data, size, "BM", 2) && size >= 18 && IsBitmapHeaderSize(Read32(data + 14, true)))
        return PictureKind::Bmp;
    if (StartsWith(data, size, "IIRO", 4) || StartsWith(data, size, "IIRS", 4) ||  // Olympus ORF
        StartsWith(data, size, "IIU\0", 4) ||                                       // Panasonic RW2
        StartsWith(data, size, "FUJIFILMCCD-RAW", 15) || StartsWith(data, size, "FOVb", 4) ||
        StartsWith(data, size, "\0MRM", 4))
        return PictureKind::CameraRaw;
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4) ||
        StartsWith(data, size, "II+\0", 4) || StartsWith(data, size, "MM\0+", 4)) {
        if (size >= 8 && IsTiffCameraRaw(data, size)) return PictureKind::CameraRaw;
        return PictureKind::Tiff;
    }
    if (StartsWith(data, size, "RIFF", 4) && At(data, size, 8, "WEBP", 4)) return PictureKind::WebP;
    if (At(data, size, 4, "ftyp", 4) && size >= 12) return KindOfMediaFile(data, size);
    if (StartsWith(data, size, "\xFF\x0A", 2) ||
        StartsWith(data, size, "\0\0\0\x0CJXL \r\n\x87\n", 12))
        return PictureKind::JpegXl;
    if (StartsWith(data, size, "\0\0\0\x0CjP  \r\n\x87\n", 12) || StartsWith(data, size, "\xFF\x4F\xFF\x51", 4))
        return PictureKind::Jpeg2000;
    return PictureKind::Unknown;
}

const char* KindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Jpeg: return "JPEG";
    case PictureKind::Png: return "PNG";
    case PictureKind::Tiff: return "TIFF";
    case PictureKind::Gif: return "GIF";
    case PictureKind::Bmp: return "BMP";
    case PictureKind::WebP: return "WebP";
    case PictureKind::Heif: return "HEIC/HEIF";
    case PictureKind::Avif: return "AVIF";
    case PictureKind::JpegXl: return "JPEG XL";
    case PictureKind::Jpeg2000: return "JPEG 2000";
    case PictureKind::CameraRaw: return "camera RAW";
    case PictureKind::Unknown: break;
    }
    return "unknown";
}
