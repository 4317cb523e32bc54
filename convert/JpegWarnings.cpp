// Which of libjpeg's messages refuse a picture, and where in the file they count.
#include "JpegWarnings.h"

#include <jerror.h>

namespace {

constexpr int kFirstRestartMarker = 0xD0;
constexpr int kLastRestartMarker = 0xD7;

bool IsRestartMarker(int marker)
{
    return marker >= kFirstRestartMarker && marker <= kLastRestartMarker;
}

}  // namespace

JpegVerdict VerdictOnWarning(const jpeg_decompress_struct& cinfo, bool dataEnded)
{
    switch (cinfo.err->msg_code) {
    case JWRN_JPEG_EOF:
        return cinfo.input_scan_number == 0 ? JpegVerdict::NoPictureData : JpegVerdict::Decoded;
    case JWRN_HIT_MARKER:
        return dataEnded ? JpegVerdict::Incomplete : JpegVerdict::Damaged;
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
        return JpegVerdict::Damaged;
    case JWRN_EXTRANEOUS_DATA:
        // The parameters: the count of stray bytes, then the marker they came before.
        return IsRestartMarker(cinfo.err->msg_parm.i[1]) ? JpegVerdict::Damaged : JpegVerdict::Decoded;
    default:
        return JpegVerdict::Decoded;
    }
}

// libjpeg records, for a progressive picture, the precision each coefficient of each component has
// reached: -1 before any scan held it, 0 once it is whole.
bool EveryCoefficientWhole(const jpeg_decompress_struct& cinfo)
{
    for (int component = 0; component < cinfo.num_components; ++component)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[component][k] != 0)
                return false;
    return true;
}

JpegVerdict VerdictAtEnd(const jpeg_decompress_struct& cinfo, bool dataEnded)
{
    if (!dataEnded || !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo)))
        return JpegVerdict::Decoded;
    if (cinfo.progressive_mode && EveryCoefficientWhole(cinfo))
        return JpegVerdict::Decoded;
    return JpegVerdict::Incomplete;
}

JpegVerdict VerdictOnError(int messageCode)
{
    switch (messageCode) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY:
        return JpegVerdict::NotJpeg;
    case JERR_NO_IMAGE:
        return JpegVerdict::NoPictureData;
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION:
    case JERR_ARITH_NOTIMPL:
    case JERR_CCIR601_NOTIMPL:
    case JERR_COMPONENT_COUNT:
    case JERR_NOTIMPL:
        return JpegVerdict::NotCarriable;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
    case JERR_NO_BACKING_STORE:  // what the decoder would need passes the memory bound
        return JpegVerdict::TooLarge;
    case JERR_OUT_OF_MEMORY:
        return JpegVerdict::OutOfMemory;
    default:
        return JpegVerdict::Damaged;
    }
}

bool ScanDataFollows(const unsigned char* next, size_t count)
{
    if (count == 0)
        return false;
    if (next[0] != 0xFF)
        return true;
    size_t at = 1;
    while (at < count && next[at] == 0xFF)  // fill bytes before a marker
        ++at;
    // After 0xFF comes a stuffed zero, which is data, or a marker's code.
    return at < count && next[at] == 0x00;
}
