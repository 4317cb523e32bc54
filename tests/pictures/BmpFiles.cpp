// BMP files made byte by byte for the reader's tests.
#include "BmpFiles.h"

namespace {

// Builds BMP files in memory from a BmpSpec. MakeBmp gathers header, masks and palette in one
// string, because the file header that goes before it needs its length, then adds the pixels and
// the profile. StoredRows and PackedIndices make the pixel string beforehand and FakeIccProfile
// the profile. MakeBmp doesn't compare the pixels with the size or depth, so a spec can describe a
// broken file.
void Put16(std::string& s, uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// ICC profiles are big-endian, unlike the BMP fields around them. It overwrites four bytes that
// must already be there.
void PutBig32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

}  // namespace

std::string MakeBmp(const BmpSpec& spec)
{
    const bool core = spec.headerSize == 12;
    std::string info;
    Put32(info, spec.headerSize);
    if (core) {
        Put16(info, static_cast<uint32_t>(spec.width));
        Put16(info, static_cast<uint32_t>(spec.height));
        Put16(info, 1);
        Put16(info, spec.bitCount);
    } else {
        Put32(info, static_cast<uint32_t>(spec.width));
        Put32(info, static_cast<uint32_t>(spec.height));
        Put16(info, 1);
        Put16(info, spec.bitCount);
        Put32(info, spec.compression);
        Put32(info, static_cast<uint32_t>(spec.pixels.size()));
        Put32(info, 3780);  // 96 dpi
        Put32(info, 3780);
        Put32(info, spec.coloursUsed);
        Put32(info, 0);
        // Headers above 40 bytes have four mask fields of their own, filled with 0 where fewer are
        // given.
        const bool inside = spec.headerSize > 40;
        for (size_t i = 0; inside && i < 4; ++i)
            Put32(info, i < spec.masks.size() ? spec.masks[i] : 0);
        if (spec.headerSize >= 108) {
            Put32(info, spec.profile.empty() ? 0x73524742 : 0x4D424544);  // 'sRGB' or 'MBED'
            info.resize(spec.headerSize, '\0');
        }
        info.resize(spec.headerSize, '\0');
        if (!inside) {
            for (uint32_t mask : spec.masks)
                Put32(info, mask);
        }
    }
    for (uint32_t colour : spec.palette) {
        info += static_cast<char>(colour & 0xFF);
        info += static_cast<char>((colour >> 8) & 0xFF);
        info += static_cast<char>((colour >> 16) & 0xFF);
        if (!core)
            info += '\0';
    }
    // A plain 24-bit file with a 40-byte header gets 14 + 40 = 54; masks after the header and
    // palette entries move it further.
    const uint32_t offset = static_cast<uint32_t>(14 + info.size());
    if (!spec.profile.empty()) {
        // The profile's position counts from the start of the info header, so the 14 bytes of the
        // file header stay out of it.
        const uint32_t profileAt = static_cast<uint32_t>(info.size() + spec.pixels.size());
        std::string at, size;
        Put32(at, profileAt);
        Put32(size, static_cast<uint32_t>(spec.profile.size()));
        // These two fields exist only in the 124-byte header, so a profile needs that size.
        info.replace(112, 4, at);
        info.replace(116, 4, size);
    }
    std::string file = "BM";
    Put32(file, static_cast<uint32_t>(offset + spec.pixels.size() + spec.profile.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + info + spec.pixels + spec.profile;
}

std::string StoredRows(const std::vector<std::string>& rows, bool topDown)
{
    std::string stored;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string row = rows[topDown ? i : rows.size() - 1 - i];
        row.resize((row.size() + 3) / 4 * 4, '\0');
        stored += row;
    }
    return stored;
}

std::string PackedIndices(const std::string& indices, int bits)
{
    std::string packed((indices.size() * bits + 7) / 8, '\0');
    for (size_t i = 0; i < indices.size(); ++i) {
        const size_t bit = i * bits;
        // The depths divide 8, so no index crosses a byte. At 4 bits index 0 is shifted by 4 and
        // index 1 by 0.
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        packed[bit / 8] = static_cast<char>(packed[bit / 8] | ((indices[i] & ((1 << bits) - 1)) << shift));
    }
    return packed;
}

std::string FakeIccProfile(const char* space, size_t size)
{
    std::string profile(size, '\0');
    // size must be at least 40, to hold the fields written here.
    PutBig32(profile, 0, static_cast<uint32_t>(size));
    profile.replace(12, 4, "mntr");
    profile.replace(16, 4, space);
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    return profile;
}
